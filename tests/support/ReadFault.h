#pragma once

#include <QSqlDatabase>
#include <QString>
#include <functional>

// Makes reads of one table fail part-way, as a damaged page in the middle of
// a table does: the table is put behind a view of the same name (writes still
// reach its rows) whose every delivered row passes a check. While a statement
// chosen by `armed` runs, the check raises an error once `rowsBefore` rows
// have passed; other statements are not disturbed. Works on both engines
// (an SQLite function registered on the connection, a PL/pgSQL function on
// the server). Uses BaseDao's statement hook; undone when destroyed.
class ReadFault
{
public:
    ReadFault(QSqlDatabase db, const QString &table, std::function<bool(const QString &sql)> armed,
              int rowsBefore);
    ~ReadFault();
    ReadFault(const ReadFault &) = delete;
    ReadFault &operator=(const ReadFault &) = delete;

    // Rows that passed the check while armed (SQLite only; -1 on PostgreSQL).
    int RowsPassed() const;

private:
    QSqlDatabase m_db;
};

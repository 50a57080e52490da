#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QVariant>

// The rows of one executed select, walked forward. next() throws DbError
// (the engine's message and the statement) when the database fails while
// delivering a row, so a damaged page or a failing function part-way through
// a result is never mistaken for the end of the rows: a list is either whole
// or an error.
class DbRows
{
public:
    DbRows(QSqlQuery query, QString sql, QSqlDatabase db);

    // Moves to the next row; false after the last one. Throws DbError when
    // the database reports an error instead of a row.
    bool next();

    QVariant value(int column) const { return m_query.value(column); }
    QVariant value(const QString &name) const { return m_query.value(name); }
    bool isNull(const QString &name) const { return m_query.isNull(name); }
    QSqlRecord record() const { return m_query.record(); }
    // Lets go of the result before the next statement (the rows are done).
    void finish() { m_query.finish(); }
    const QString &Statement() const { return m_sql; }

private:
    QSqlQuery m_query;
    QString m_sql;
    QSqlDatabase m_db;
};

#pragma once

#include <QSqlDatabase>

// A transaction that rolls back unless Commit() was called. Construction
// takes the write lock at once (SQLite BEGIN IMMEDIATE), so an operation that
// reads and then writes cannot lose another computer's update.
// Throws DbError when the transaction cannot be started or committed.
class DbTransaction
{
public:
    explicit DbTransaction(QSqlDatabase db);
    ~DbTransaction();
    DbTransaction(const DbTransaction &) = delete;
    DbTransaction &operator=(const DbTransaction &) = delete;

    void Commit();

private:
    QSqlDatabase m_db;
    bool m_open = false;
};

#pragma once

#include <QSqlDatabase>

// A transaction that rolls back unless Commit() was called. Construction
// takes the write lock at once (SQLite BEGIN IMMEDIATE), so an operation that
// reads and then writes cannot lose another computer's update.
//
// Opened while another transaction is open on the same connection, it joins
// that one (a batch of operations): its Commit writes nothing, and ending
// without Commit spoils the outer transaction, which then rolls back and
// throws on its own Commit, so no batch is ever stored half done.
// Throws DbError when the transaction cannot be started or committed.
class DbTransaction
{
public:
    explicit DbTransaction(QSqlDatabase db);
    ~DbTransaction();
    DbTransaction(const DbTransaction &) = delete;
    DbTransaction &operator=(const DbTransaction &) = delete;

    void Commit();
    // True when this transaction joined one already open.
    bool Joined() const { return m_joined; }

private:
    QSqlDatabase m_db;
    bool m_open = false;
    bool m_joined = false;
};

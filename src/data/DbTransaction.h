#pragma once

#include "OperationLog.h"

#include <QSqlDatabase>

// A transaction that rolls back unless Commit() was called. Construction
// takes the write lock at once (SQLite BEGIN IMMEDIATE), so an operation that
// reads and then writes cannot lose another computer's update.
//
// Opened while another transaction is open on the same connection, it joins
// that one (a batch of operations): its Commit writes nothing, and ending
// without Commit spoils the outer transaction, which then rolls back and
// throws on its own Commit, so no batch is ever stored half done.
//
// Every transaction names the operation it carries out. The outermost one
// writes one audit log row per named operation (its own and those of the
// transactions that joined it) just before it commits; a rollback leaves
// none. An operation dated on or before the period lock is refused before
// anything starts (PeriodLockedError), unless it carries the override.
// Books restored into another database (and marked so) refuse every
// transaction on them the same way (DbError, Kind::Replaced, naming the new
// books).
// Throws DbError when the transaction cannot be started or committed.
class DbTransaction
{
public:
    DbTransaction(QSqlDatabase db, Operation operation);
    ~DbTransaction();
    DbTransaction(const DbTransaction &) = delete;
    DbTransaction &operator=(const DbTransaction &) = delete;

    void Commit();
    // True when this transaction joined one already open.
    bool Joined() const { return m_joined; }

    // Completes this transaction's operation once its record or its changes
    // are known.
    void SetRecord(qint64 recordId);
    void SetDetail(const QString &detail);

    // Kept for BaseDao: whether an open operation on `db` still waits to
    // learn the Id of the row it inserts into `table`, and that Id once known.
    static bool WaitsForRecord(const QSqlDatabase &db, const QString &table);
    static void NoteRecord(const QSqlDatabase &db, const QString &table, qint64 id);

private:
    Operation &operation();

    QSqlDatabase m_db;
    int m_index = -1;
    bool m_open = false;
    bool m_joined = false;
};

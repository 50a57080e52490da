#pragma once

#include "DbError.h"

#include <QSqlDatabase>
#include <QString>

class QSqlError;

// Process-wide holder of the one shared connection. It owns the connection:
// replacing it or calling Reset closes the old one and removes it from Qt's
// registry. Before start-up has set a connection, GetConnection returns an
// invalid database on which every statement fails.
class DBMgr
{
public:
    static DBMgr &GetInstance();

    // Takes ownership of `db` (a named connection). Setting the connection
    // already held changes nothing; an invalid database changes nothing.
    void SetConnection(const QSqlDatabase &db);
    QSqlDatabase GetConnection() const;
    bool HasConnection() const;
    // Closes and releases the held connection.
    void Reset();

private:
    DBMgr() = default;
    ~DBMgr();
    DBMgr(const DBMgr &) = delete;
    DBMgr &operator=(const DBMgr &) = delete;

    QString m_connectionName;
};

// Closes `name` and removes it from Qt's registry once no copy is left here.
void ReleaseConnection(const QString &name);

// Every statement of the data layer passes through these two, so a server
// that dropped the connection (a restart, an administrator ending the
// session, a network cut) costs one failed action, never the rest of the
// session.

// Turns a statement the engine refused into the DbError to throw: another
// computer's lock held past the time-out becomes "另一台电脑正在保存，请稍后再试";
// a connection the server dropped is told as such and remembered, so the next
// action opens it again.
DbError StatementFailure(const QSqlDatabase &db, const QSqlError &error, const QString &sql);

// Called before a statement and at the start of a transaction: a connection
// found lost earlier is opened again, with the session settings. Inside an
// open transaction it is never reopened (the statements before would be lost
// without a word): that throws DbError, and the transaction rolls back.
// Throws DbError when the server does not answer again.
void EnsureConnected(QSqlDatabase db);

// Kept by DbTransaction: how many transactions are open on `db`, the one
// that began on the engine and those that joined it. The count back at 0
// also forgets a spoiled transaction.
void NoteTransaction(const QSqlDatabase &db, bool open);
int OpenTransactions(const QSqlDatabase &db);
// A joined transaction that ended without its Commit spoils the one it
// joined: that one can then only roll back.
void SpoilTransaction(const QSqlDatabase &db);
bool TransactionSpoiled(const QSqlDatabase &db);

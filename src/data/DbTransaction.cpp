#include "DbTransaction.h"

#include "DBMgr.h"
#include "DbConnector.h"
#include "DbError.h"
#include "DbLocation.h"
#include "SqlDialect.h"

#include <QDir>
#include <QHash>
#include <QList>
#include <QUrl>

namespace {
// The operations of each connection's open transaction, in the order they
// began.
QHash<QString, QList<Operation>> &pending()
{
    static QHash<QString, QList<Operation>> ops;
    return ops;
}

// The books of a connection as the user knows them.
QString shownLocation(const QSqlDatabase &db)
{
    if (db.driverName() == QLatin1String("QSQLITE"))
        return QDir::toNativeSeparators(QUrl(db.databaseName()).path());
    DbLocation location;
    location.kind = DbLocation::Kind::PostgreSQL;
    location.host = db.hostName();
    location.port = db.port();
    location.database = db.databaseName();
    location.user = db.userName();
    return location.ToString();
}

// Books restored into another database on some computer take no more
// bookings on any computer, even one that opened them before: the marker is
// read under the write lock, so the restore's marking and a save never cross.
void refuseIfReplaced(QSqlDatabase db)
{
    try {
        DbConnector::RefuseIfReplaced(db, shownLocation(db));
    } catch (const DbConnector::DbOpenError &e) {
        throw DbError(e.Message() + QStringLiteral("\n这次的修改没有保存。"), QString(), DbError::Kind::Replaced);
    }
}
} // namespace

DbTransaction::DbTransaction(QSqlDatabase db, Operation op) : m_db(db)
{
    if (op.Kind.isEmpty())
        throw DbError(QStringLiteral("保存操作没有名称，未能保存"));
    if (LockOverrideScope::Active())
        op.LockOverride = true;
    m_joined = OpenTransactions(m_db) > 0;
    if (!m_joined) {
        pending().remove(m_db.connectionName());
        SqlDialect::For(m_db).beginWrite(m_db);
    }
    // Checked under the write lock, so the lock cannot move between the
    // check and the booking.
    try {
        if (!m_joined && op.Logged && op.TablesExist)
            refuseIfReplaced(m_db);
        if (op.BookedOn.isValid() && !op.LockOverride)
            OperationLogDao(m_db).CheckOpen(op.BookedOn);
    } catch (...) {
        if (!m_joined)
            SqlDialect::For(m_db).rollback(m_db);
        throw;
    }
    QList<Operation> &ops = pending()[m_db.connectionName()];
    m_index = int(ops.size());
    ops << std::move(op);
    m_open = true;
    NoteTransaction(m_db, true);
}

DbTransaction::~DbTransaction()
{
    if (!m_open)
        return;
    if (m_joined) {
        SpoilTransaction(m_db);
        NoteTransaction(m_db, false);
        return;
    }
    pending().remove(m_db.connectionName());
    NoteTransaction(m_db, false);
    SqlDialect::For(m_db).rollback(m_db);
}

Operation &DbTransaction::operation()
{
    return pending()[m_db.connectionName()][m_index];
}

void DbTransaction::SetRecord(qint64 recordId)
{
    if (m_open)
        operation().RecordId = recordId;
}

void DbTransaction::SetDetail(const QString &detail)
{
    if (m_open)
        operation().Detail = detail;
}

bool DbTransaction::WaitsForRecord(const QSqlDatabase &db, const QString &table)
{
    const auto it = pending().constFind(db.connectionName());
    if (it == pending().constEnd())
        return false;
    for (const Operation &op : *it)
        if (op.RecordId < 0 && op.RecordTable == table)
            return true;
    return false;
}

void DbTransaction::NoteRecord(const QSqlDatabase &db, const QString &table, qint64 id)
{
    auto it = pending().find(db.connectionName());
    if (it == pending().end())
        return;
    // The latest operation that waits: an operation joined inside another
    // inserts its own rows.
    for (auto op = it->rbegin(); op != it->rend(); ++op) {
        if (op->RecordId < 0 && op->RecordTable == table) {
            op->RecordId = id;
            return;
        }
    }
}

void DbTransaction::Commit()
{
    if (!m_open)
        return;
    m_open = false;
    if (m_joined) {
        NoteTransaction(m_db, false);
        return;
    }
    if (TransactionSpoiled(m_db)) {
        pending().remove(m_db.connectionName());
        NoteTransaction(m_db, false);
        SqlDialect::For(m_db).rollback(m_db);
        throw DbError(QStringLiteral("批量保存中有一项未能保存，整批已撤销"), QStringLiteral("COMMIT"));
    }
    try {
        const QList<Operation> ops = pending().take(m_db.connectionName());
        OperationLogDao log(m_db);
        for (const Operation &op : ops)
            if (op.Logged)
                log.Write(op);
    } catch (...) {
        NoteTransaction(m_db, false);
        SqlDialect::For(m_db).rollback(m_db);
        throw;
    }
    NoteTransaction(m_db, false);
    try {
        SqlDialect::For(m_db).commit(m_db);
    } catch (...) {
        SqlDialect::For(m_db).rollback(m_db);
        throw;
    }
}

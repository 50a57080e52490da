#pragma once

#include "BaseDao.h"
#include "DbError.h"

#include <QDate>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

// One business operation as the audit trail records it. Every DbTransaction
// names the operation it carries out; the outermost transaction writes one
// log row per named operation when it commits, inside the same transaction,
// so an operation that rolls back leaves no row.
struct Operation
{
    Operation() = default;
    Operation(QString kind, QString recordTable, qint64 recordId = -1, QString detail = QString())
        : Kind(std::move(kind)), RecordTable(std::move(recordTable)), RecordId(recordId), Detail(std::move(detail))
    {
    }

    QString Kind;          // what was done: "销售", "进货", "修改客户", ...
    QString RecordTable;   // the table of the record it made or changed
    // The record's Id; -1 while unknown: the first row the operation inserts
    // into RecordTable then becomes its record.
    qint64 RecordId = -1;
    QString Detail;        // before/after of an edit; never a secret
    // The day the entry is booked on, for entries of the books: checked
    // against the period lock. Invalid for everything else.
    QDate BookedOn = QDate();
    // Books inside the locked period anyway (the user confirmed it); the log
    // row says so.
    bool LockOverride = false;
    // False only for work on a database other than the books (a scratch
    // list), which has no audit trail.
    bool Logged = true;
    // False only for the operation that creates the books' tables: until
    // it commits there is nothing in them to read.
    bool TablesExist = true;
};

// Thrown when an entry is dated on or before the period lock.
class PeriodLockedError : public DbError
{
public:
    PeriodLockedError(const QDate &lock, const QDate &date);
    QDate LockDate() const { return m_lock; }
    QDate EntryDate() const { return m_date; }

private:
    QDate m_lock;
    QDate m_date;
};

// While one lives, every entry booked on this thread may lie in the locked
// period: the user who may book there has confirmed it. The log row of such
// an entry says so.
class LockOverrideScope
{
public:
    LockOverrideScope();
    ~LockOverrideScope();
    LockOverrideScope(const LockOverrideScope &) = delete;
    LockOverrideScope &operator=(const LockOverrideScope &) = delete;
    static bool Active();
};

namespace OperationLog {

// Who is working on this computer: set by the session at login, written into
// every log row (id -1 and an empty name before anyone logged in).
void SetActor(int userId, const QString &userName, const QString &computer);
int ActorId();
QString ActorName();
QString ActorComputer();

// The text shown instead of a secret's values.
QString SecretChanged();

// "Field: before → after" for each field whose value differs; a secret
// field that changed shows only SecretChanged().
QString Changes(const QStringList &fields, const QStringList &before, const QStringList &after,
                const QStringList &secretFields = {});

// The setting holding the last locked day of the books.
QString LockSettingKey();

// Writes an operation that is an event on its own (a login, a failed login)
// in a transaction of its own.
void LogEvent(QSqlDatabase db, const Operation &op);

} // namespace OperationLog

// Reads and writes the audit trail and the period lock.
class OperationLogDao : public BaseDao
{
public:
    using BaseDao::BaseDao;

    // One log row for `op`, with the current actor and the database's clock.
    void Write(const Operation &op);

    // The last locked day; invalid when the books are not locked.
    QDate LockDate();
    void SaveLockDate(const QDate &date);
    // Throws PeriodLockedError when `date` lies on or before the lock.
    void CheckOpen(const QDate &date);

    // The log of a period, newest first: LoggedAt, UserName, Computer, Kind,
    // RecordCaption (what users call the record's table), RecordId, Detail,
    // Id, RecordTable. userId < 0 or an empty kind lists all.
    QString Query(const QDate &begin, const QDate &end, int userId = -1, const QString &kind = QString()) const;
    // Every kind the log holds, in order.
    QStringList Kinds();

    // The record a log row names, as it stands now: each column of its
    // table (in the users' words, Schema::ColumnCaption) with its value, in
    // the table's order; a secret's value shows as
    // RecordSecret(); an entry of the books that was reversed, or a reversal,
    // first names the other. Empty when the record no longer exists. Throws DbError
    // for a table that is not one of the books'.
    QList<QPair<QString, QString>> RecordFields(const QString &table, qint64 id);
    static QString RecordSecret();
};

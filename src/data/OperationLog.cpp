/*
 * Keeps a process-wide record of the acting user and writes each operation to the OperationLog
 * table with the server's time, noting bookings that were confirmed inside the locked period. The
 * lock date is a single SysSetting row, read fresh on every check; CheckOpen throws
 * PeriodLockedError for dates on or before it, and LockOverrideScope counts nested overrides per
 * thread. Query builds the SQL of the log view, translating table names to captions and old
 * reversal details. RecordFields reads one row of any schema table for display, hiding password
 * values and putting reversal links first.
 */
#include "OperationLog.h"

#include "DbTransaction.h"
#include "ReversalClauses.h"
#include "Schema.h"
#include "SqlDialect.h"
#include "SysDao.h"

#include <QDateTime>

namespace {
struct Actor
{
    int id = -1;
    QString name;
    QString computer;
};

// One actor for the whole process, set by SetActor and stamped on every log row Write inserts;
// until it is set the id is -1 and the names are empty.
Actor &actor()
{
    static Actor a;
    return a;
}

// The field order must match the value list InsertRow receives in Write.
const QString kLogFields = QStringLiteral("LoggedAt,UserId,UserName,Computer,Kind,RecordTable,RecordId,Detail");
// %1 and %2 bound the time range with the end excluded, %3 is the extra filter, and %4 and %5 are
// the caption and detail expressions.
const QString kLogQuery = QStringLiteral(
    "select LoggedAt, UserName, Computer, Kind, %4 as RecordCaption, RecordId, %5 as Detail, Id, RecordTable "
    "from OperationLog where LoggedAt >= %1 and LoggedAt < %2%3 order by LoggedAt desc, Id desc");

// The caption of the table a row names, as the statement's expression.
QString recordCaptionSql()
{
    QString cases;
    for (const Schema::Table &t : Schema::Tables()) {
        const QString name = QString::fromLatin1(t.name);
        const QString caption = Schema::TableCaption(name);
        // Tables whose caption equals their name get no case branch and fall through to the else
        // branch unchanged.
        if (caption != name)
            cases += QStringLiteral(" when %1 then %2").arg(SqlText::Quote(name), SqlText::Quote(caption));
    }
    return QStringLiteral("case RecordTable%1 else RecordTable end").arg(cases);
}

// A reversal's detail names the entry it took back; rows written before the
// detail used the users' words still name its table.
QString detailSql()
{
    QString detail = QStringLiteral("Detail");
    // Each entry kind wraps the expression in one more replace(), so the result is nested once per
    // kind from Purchase to Money.
    for (int k = int(EntryKind::Purchase); k <= int(EntryKind::Money); ++k) {
        const QString table = ReversalClauses::TableOf(EntryKind(k));
        detail = QStringLiteral("replace(%1, %2, %3)")
                     .arg(detail, SqlText::Quote(QStringLiteral("冲销 %1 #").arg(table)),
                          SqlText::Quote(QStringLiteral("冲销 %1 #").arg(Schema::TableCaption(table))));
    }
    return detail;
}
} // namespace

PeriodLockedError::PeriodLockedError(const QDate &lock, const QDate &date)
    : DbError(QStringLiteral("该日期在账期锁定日 %1 之前或当天,不能记账").arg(lock.toString(QStringLiteral("yyyy-MM-dd")))),
      m_lock(lock), m_date(date)
{
}

namespace OperationLog {

void SetActor(int userId, const QString &userName, const QString &computer)
{
    actor() = Actor{userId, userName, computer};
}

int ActorId() { return actor().id; }
QString ActorName() { return actor().name; }
QString ActorComputer() { return actor().computer; }

QString SecretChanged() { return QStringLiteral("已修改"); }

// Example: fields {Name, Pass}, before {"a", "x"}, after {"b", "y"}, secret {Pass} gives "Name: a
// → b; Pass: 已修改". A missing before or after entry reads as empty text.
QString Changes(const QStringList &fields, const QStringList &before, const QStringList &after,
                const QStringList &secretFields)
{
    QStringList parts;
    for (int i = 0; i < fields.size(); ++i) {
        const QString was = before.value(i);
        const QString now = after.value(i);
        if (was == now)
            continue;
        if (secretFields.contains(fields[i]))
            parts << fields[i] + QStringLiteral(": ") + SecretChanged();
        else
            parts << QStringLiteral("%1: %2 → %3").arg(fields[i], was, now);
    }
    return parts.join(QStringLiteral("; "));
}

QString LockSettingKey() { return QStringLiteral("账期锁定至"); }

void LogEvent(QSqlDatabase db, const Operation &op)
{
    DbTransaction tx(db, op);
    tx.Commit();
}

} // namespace OperationLog

void OperationLogDao::Write(const Operation &op)
{
    // The server's clock is used so rows written from different computers share one time source;
    // the local clock is used when the query returns no row or a value of zero or less, and
    // fractions of a second are dropped.
    DbRows clock = Select(Dialect().serverClockSql());
    const double seconds = clock.next() ? clock.value(0).toDouble() : 0;
    clock.finish();
    const QDateTime at = seconds > 0 ? QDateTime::fromSecsSinceEpoch(qint64(seconds)) : QDateTime::currentDateTime();
    QString detail = op.Detail;
    // The note is added only when the operation confirmed an override and its booking date falls
    // on or before the current lock date.
    if (op.LockOverride && op.BookedOn.isValid() && op.BookedOn <= LockDate()) {
        const QString note = QStringLiteral("账期锁定日 %1 之前或当天记账(已确认)")
                                 .arg(LockDate().toString(QStringLiteral("yyyy-MM-dd")));
        detail = detail.isEmpty() ? note : detail + QStringLiteral("; ") + note;
    }
    InsertRow(QStringLiteral("OperationLog"), kLogFields.split(QLatin1Char(',')),
              {at.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")), OperationLog::ActorId(), OperationLog::ActorName(),
               OperationLog::ActorComputer(), op.Kind, op.RecordTable, op.RecordId, detail});
}

QDate OperationLogDao::LockDate()
{
    // Read on every booking: the one setting, not all of them.
    const QList<QVariantList> rows = SelectBound(
        QStringLiteral("select SettingValue from SysSetting where SettingType = ?"), {OperationLog::LockSettingKey()});
    // A missing row or unparsable text gives an invalid date, which CheckOpen treats as no lock.
    return QDate::fromString(rows.value(0).value(0).toString().trimmed(), Qt::ISODate);
}

void OperationLogDao::SaveLockDate(const QDate &date)
{
    // An invalid date is saved as empty text, which LockDate reads back as invalid, removing the
    // lock.
    SysDao(m_db).SaveSetting(OperationLog::LockSettingKey(),
                             date.isValid() ? date.toString(Qt::ISODate) : QString());
}

void OperationLogDao::CheckOpen(const QDate &date)
{
    const QDate lock = LockDate();
    // The lock day itself is closed: a date equal to the lock date throws.
    if (lock.isValid() && date <= lock)
        throw PeriodLockedError(lock, date);
}

QStringList OperationLogDao::Kinds()
{
    QStringList kinds;
    DbRows q = Select(QStringLiteral("select distinct Kind from OperationLog order by Kind"));
    while (q.next())
        kinds << q.value(0).toString();
    return kinds;
}

QString OperationLogDao::Query(const QDate &begin, const QDate &end, int userId, const QString &kind) const
{
    QString filter;
    // A negative userId leaves out the user filter, and empty kind leaves out the kind filter.
    if (userId >= 0)
        filter += QStringLiteral(" and UserId = %1").arg(userId);
    if (!kind.isEmpty())
        filter += QStringLiteral(" and Kind = %1").arg(SqlText::Quote(kind));
    // The end date plus one day, compared with <, includes every time on the end day.
    return kLogQuery.arg(SqlText::Quote(begin.toString(Qt::ISODate)),
                         SqlText::Quote(end.addDays(1).toString(Qt::ISODate)), filter, recordCaptionSql(), detailSql());
}

namespace {
// A counter rather than a flag lets scopes nest; each thread has its own count.
thread_local int lockOverrides = 0;
} // namespace

LockOverrideScope::LockOverrideScope()
{
    ++lockOverrides;
}

LockOverrideScope::~LockOverrideScope()
{
    --lockOverrides;
}

bool LockOverrideScope::Active()
{
    return lockOverrides > 0;
}

QString OperationLogDao::RecordSecret()
{
    return QStringLiteral("(不显示)");
}

QList<QPair<QString, QString>> OperationLogDao::RecordFields(const QString &table, qint64 id)
{
    const Schema::Table *found = Schema::Find(table);
    const QStringList columns = found ? Schema::ColumnNames(*found) : QStringList();
    // Only tables in the schema with an Id column are read, and the table name in the statement
    // comes from the schema entry, not from the caller's text.
    if (!found || !columns.contains(QStringLiteral("Id")))
        throw DbError(QStringLiteral("记录表 %1 不是账套中的表，无法打开").arg(table));
    DbRows q = Select(QStringLiteral("select %1 from %2 where Id = %3")
                          .arg(columns.join(QLatin1Char(',')), QString::fromLatin1(found->name))
                          .arg(id));
    QList<QPair<QString, QString>> fields;
    // A missing row returns an empty list without an error.
    if (!q.next())
        return fields;
    for (int c = 0; c < columns.size(); ++c)
        fields.append({columns[c], q.value(c).isNull() ? QString() : q.value(c).toString()});
    q.finish();
    // A login keeps its password in a column; a setting such as the mail
    // password keeps it in its value.
    const bool secretSetting = QString::fromLatin1(found->name) == QStringLiteral("SysSetting")
        && fields.value(columns.indexOf(QStringLiteral("SettingType"))).second.contains(QStringLiteral("Pass"),
                                                                                           Qt::CaseInsensitive);
    for (auto &[column, value] : fields) {
        // Masking tests the raw column names, so it must run before the next line replaces each
        // name with its caption.
        if (column.contains(QStringLiteral("Pass"), Qt::CaseInsensitive)
            || (secretSetting && column == QStringLiteral("SettingValue")))
            value = RecordSecret();
        column = Schema::ColumnCaption(QString::fromLatin1(found->name), column);
    }
    // An entry of the books tells its reversal, and a reversal its original,
    // first.
    for (int k = int(EntryKind::Purchase); k <= int(EntryKind::Money); ++k) {
        // Only the entry kinds whose table matches this table query EntryReversal.
        if (ReversalClauses::TableOf(EntryKind(k)).compare(QString::fromLatin1(found->name), Qt::CaseInsensitive) != 0)
            continue;
        const QList<QVariantList> links = SelectBound(
            QStringLiteral("select OriginalId, ReversalId, ReversedOn, Reason from EntryReversal "
                           "where Kind = ? and (OriginalId = ? or ReversalId = ?)"),
            {k, id, id});
        for (const QVariantList &link : links) {
            // The row is the original when its id sits in OriginalId; the other id shown is then
            // the reversal's, and otherwise the original's.
            const bool original = link.value(0).toLongLong() == id;
            // Prepending puts the reversal links before the row's own fields; with several links
            // the last one read comes first.
            fields.prepend({original ? QStringLiteral("已冲销") : QStringLiteral("冲销单"),
                           QStringLiteral("%1 #%2，%3，原因：%4")
                               .arg(original ? QStringLiteral("冲销单") : QStringLiteral("冲销了"))
                               .arg(link.value(original ? 1 : 0).toLongLong())
                               .arg(link.value(2).toString().left(10), link.value(3).toString())});
        }
    }
    return fields;
}

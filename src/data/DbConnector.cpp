#include "DbConnector.h"

#include "BaseDao.h"
#include "DBMgr.h"
#include "DbError.h"
#include "OpenInProcess.h"
#include "OwnerOnlyFile.h"
#include "Schema.h"
#include "SysDao.h"
#include "UpgradeBackup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>
#include <QUuid>

#include <mutex>

namespace DbConnector {

namespace {

QString sqliteUri(const QString &path, const char *mode)
{
    const QString absolute = QFileInfo(path).absoluteFilePath();
    return QStringLiteral("file:") + QString::fromLatin1(QUrl::toPercentEncoding(absolute, "/"))
        + QStringLiteral("?mode=") + QLatin1String(mode);
}

int &busyTimeout()
{
    static int ms = 10000;
    return ms;
}

QString &upgradeBackupFolder()
{
    static QString folder;
    return folder;
}

QString &lastReplacement()
{
    static QString location;
    return location;
}

UpgradeNote &lastUpgrade()
{
    static UpgradeNote note;
    return note;
}

UpgradeConsent &upgradeConsent()
{
    static UpgradeConsent consent;
    return consent;
}

// One opening of an embedded file at a time in this process: a file found
// not open here is looked at and closed again before any connection of this
// process opens it (see checkFile).
std::mutex &fileOpening()
{
    static std::mutex m;
    return m;
}

QSqlDatabase addSqlite(const QString &path, const char *mode, const QString &name)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=%1").arg(busyTimeout()));
    db.setDatabaseName(sqliteUri(path, mode));
    return db;
}

QSqlDatabase addPostgres(const DbLocation &loc, const QString &password, const QString &database,
                         const QString &name)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
    db.setHostName(loc.host);
    db.setPort(loc.port);
    db.setDatabaseName(database);
    if (!loc.user.isEmpty())
        db.setUserName(loc.user);
    if (!password.isEmpty())
        db.setPassword(password);
    // The driver asks the server once, while it connects, whether a
    // backslash escapes in a quoted text, and doubles every backslash of a
    // bound value from then on if so; statements built as text never do. The
    // setting is therefore part of the connection itself, whatever the
    // database's own default: a backslash is stored as typed either way.
    db.setConnectOptions(QStringLiteral("connect_timeout=%1;options=-cstandard_conforming_strings=on")
                             .arg(ConnectTimeoutSeconds));
    return db;
}

[[noreturn]] void fail(const QString &name, const QString &message,
                       OpenProblem problem = OpenProblem::Other)
{
    ReleaseConnection(name);
    throw DbOpenError(problem, message);
}

QString serverDetail(const QSqlError &error)
{
    return (error.databaseText().isEmpty() ? error.text() : error.databaseText()).trimmed();
}

// What a server's refusal to connect says: a refused login (the server is up
// but the user, its password or its right to log in is wrong), a database
// that is not there (the only answer that means the books are not on this
// server), or no answer at all (down, refused, timed out, unknown host).
OpenProblem serverProblem(const QString &detail)
{
    if (detail.contains(QLatin1String("authentication failed")) || detail.contains(QLatin1String("no password supplied"))
        || detail.contains(QLatin1String("is not permitted to log in"))
        || detail.contains(QLatin1String("no pg_hba.conf entry"))
        || (detail.contains(QLatin1String("role \"")) && detail.contains(QLatin1String("does not exist"))))
        return OpenProblem::LoginRefused;
    if (detail.contains(QLatin1String("database \"")) && detail.contains(QLatin1String("does not exist")))
        return OpenProblem::Missing;
    return OpenProblem::Unreachable;
}

void openOrFail(QSqlDatabase &db, const QString &name, const QString &shown)
{
    if (db.open())
        return;
    const QSqlError error = db.lastError();
    const bool sqlite = db.driverName() == QLatin1String("QSQLITE");
    db = QSqlDatabase();
    if (sqlite)
        fail(name, QStringLiteral("无法打开 %1: %2").arg(shown, error.text()), OpenProblem::Unreadable);
    // The server's own words, told apart as start-up and the connection test
    // tell them.
    const QString detail = serverDetail(error);
    switch (serverProblem(detail)) {
    case OpenProblem::LoginRefused:
        fail(name, QStringLiteral("数据库服务器 %1 拒绝了登录: %2").arg(shown, detail), OpenProblem::LoginRefused);
    case OpenProblem::Missing:
        fail(name, QStringLiteral("服务器上没有数据库 %1: %2").arg(shown, detail), OpenProblem::Missing);
    default:
        break;
    }
    if (detail.contains(QLatin1String("timeout expired")))
        fail(name,
             QStringLiteral("数据库服务器 %1 在 %2 秒内没有应答。请检查网络和服务器是否开着，"
                            "或在“数据库设置”中改正服务器地址。(%3)")
                 .arg(shown)
                 .arg(ConnectTimeoutSeconds)
                 .arg(detail.trimmed()),
             OpenProblem::Unreachable);
    fail(name, QStringLiteral("无法连接数据库服务器 %1: %2").arg(shown, detail), OpenProblem::Unreachable);
}

// The statements that set up every session on the books.
QStringList sessionSettings(const QSqlDatabase &db, bool readOnly = false)
{
    if (db.driverName() == QLatin1String("QSQLITE")) {
        // A file opened read-only is read as it is: choosing the journal is a write.
        if (readOnly)
            return {};
        // WAL with full sync: a saved entry survives a crash or power loss.
        return {QStringLiteral("PRAGMA journal_mode=WAL"), QStringLiteral("PRAGMA synchronous=FULL")};
    }
    // A save that waits for another computer's lock, or a session left idle
    // inside a transaction, gives up after the busy time-out as on SQLite.
    QStringList settings{QStringLiteral("SET DateStyle = 'ISO, YMD'"),
                         QStringLiteral("SET standard_conforming_strings = on"),
                         QStringLiteral("SET lock_timeout = %1").arg(busyTimeout()),
                         QStringLiteral("SET idle_in_transaction_session_timeout = %1").arg(busyTimeout())};
    if (readOnly)
        settings << QStringLiteral("SET default_transaction_read_only = on");
    return settings;
}

// What an SQLite result code (primary or extended) says about the file.
OpenProblem sqliteProblem(const QSqlError &error)
{
    bool ok = false;
    const int code = error.nativeErrorCode().toInt(&ok) & 0xff;
    if (!ok)
        return OpenProblem::Other;
    switch (code) {
    case 5:  // SQLITE_BUSY
    case 6:  // SQLITE_LOCKED
        return OpenProblem::Busy;
    case 10: // SQLITE_IOERR
    case 11: // SQLITE_CORRUPT
    case 26: // SQLITE_NOTADB (the header was recognised before)
        return OpenProblem::Damaged;
    case 3:  // SQLITE_PERM
    case 8:  // SQLITE_READONLY
    case 14: // SQLITE_CANTOPEN
    case 23: // SQLITE_AUTH
        return OpenProblem::Unreadable;
    default:
        return OpenProblem::Other;
    }
}

QString sqliteDetail(const QSqlError &error)
{
    return error.databaseText().isEmpty() ? error.text() : error.databaseText();
}

quint32 bigEndian(const QByteArray &bytes, int offset, int size)
{
    quint32 v = 0;
    for (int i = 0; i < size; ++i)
        v = (v << 8) | quint8(bytes[offset + i]);
    return v;
}

// Looks at the file itself before SQLite does: whether it can be read at
// all, whether it is an SQLite file, and whether it is as long as its header
// says (a copy cut short looks whole to SQLite until the missing pages are
// read). Throws DbOpenError.
void checkFile(const QString &path)
{
    const QString shown = QDir::toNativeSeparators(path);
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists())
        throw DbOpenError(OpenProblem::Missing, QStringLiteral("数据库文件不存在: %1").arg(shown));
    if (!info.isFile())
        throw DbOpenError(OpenProblem::Unreadable, QStringLiteral("%1 不是一个普通文件").arg(shown));
    // Books this process has open already (a second connection for the daily
    // check, a window's reading connection, the connection test of the books
    // in use) were looked at when they were first opened. Opening and
    // closing the file again here would drop every lock SQLite holds on it
    // in this process, and another program could then take the books from
    // under the open connection.
    if (OpenInProcess::HoldsBooks(path))
        return;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw DbOpenError(OpenProblem::Unreadable,
                          QStringLiteral("无法读取 %1: %2").arg(shown, file.errorString()));
    const qint64 size = file.size();
    const QByteArray header = file.read(100);
    if (size == 0)
        throw DbOpenError(OpenProblem::Damaged, QStringLiteral("%1 是一个空文件").arg(shown));
    static const QByteArray magic("SQLite format 3", 16); // with its closing NUL
    if (!header.startsWith(magic) && !magic.startsWith(header))
        throw DbOpenError(OpenProblem::Foreign, QStringLiteral("%1 不是本系统的数据库").arg(shown));
    if (header.size() < 100)
        throw DbOpenError(OpenProblem::Damaged,
                          QStringLiteral("%1 不完整: 只有 %2 字节").arg(shown).arg(size));
    quint32 pageSize = bigEndian(header, 16, 2);
    if (pageSize == 1)
        pageSize = 65536;
    const quint32 pages = bigEndian(header, 28, 4);
    // The page count is valid when it was written by the same change as the
    // change counter (every SQLite since 3.7.0).
    const bool countValid = bigEndian(header, 92, 4) == bigEndian(header, 24, 4);
    // A writer stopped while copying its write-ahead log into the file (a
    // checkpoint) leaves the header ahead of the file's length; the log
    // beside it still holds those pages and completes the file when the
    // books are next opened.
    const bool logCompletes = QFileInfo(path + QStringLiteral("-wal")).size() > 0;
    if (countValid && pages > 0 && qint64(pages) * pageSize > size && !logCompletes)
        throw DbOpenError(OpenProblem::Damaged,
                          QStringLiteral("%1 不完整: 应有 %2 字节,只有 %3 字节")
                              .arg(shown)
                              .arg(qint64(pages) * pageSize)
                              .arg(size));
}

// Older books: a checked copy first, then the upgrade in one transaction. No
// copy, no upgrade (unless the user agrees for server books on a computer
// without the copy tools). Books left at their older version are not opened
// for work (see verifyAndConfigure): this program's statements need the
// tables and columns of its own version.
void upgradeIfOlder(QSqlDatabase db, int version, const DbLocation &location, const QString &password)
{
    UpgradeNote &note = lastUpgrade();
    if (version >= Schema::CurrentVersion)
        return;
    note.fromVersion = version;
    bool withoutCopy = false;
    try {
        note.backupFile = UpgradeBackup::Take(db, location, password, version, upgradeBackupFolder());
    } catch (const DbError &e) {
        note.result = UpgradeNote::Result::NotBackedUp;
        note.message = e.Message();
        withoutCopy = location.isServer() && !UpgradeBackup::ServerToolsInstalled() && upgradeConsent()
            && upgradeConsent()();
        if (!withoutCopy)
            return;
    }
    try {
        Schema::Upgrade(db, version);
        note.result = withoutCopy ? UpgradeNote::Result::UpgradedWithoutCopy : UpgradeNote::Result::Upgraded;
    } catch (const DbError &e) {
        // Read only or held by another program: tried again next time.
        note.result = UpgradeNote::Result::Failed;
        note.message = e.Message();
    }
}

QSqlDatabase verifyAndConfigure(QSqlDatabase &db, const QString &name, const DbLocation &location,
                                const QString &password, bool readOnly = false)
{
    const QString shown = location.isServer() ? location.ToString() : QDir::toNativeSeparators(location.path);
    lastUpgrade() = UpgradeNote();
    const bool sqlite = db.driverName() == QLatin1String("QSQLITE");
    const auto refuse = [&](const QSqlError &error) {
        const QString detail = sqlite ? sqliteDetail(error) : error.text();
        const OpenProblem problem = sqlite ? sqliteProblem(error) : OpenProblem::Other;
        db = QSqlDatabase();
        switch (problem) {
        case OpenProblem::Busy:
            fail(name, QStringLiteral("%1 正被另一个程序使用: %2").arg(shown, detail), problem);
        case OpenProblem::Damaged:
            fail(name, QStringLiteral("%1 已损坏: %2").arg(shown, detail), problem);
        case OpenProblem::Unreadable:
            fail(name, QStringLiteral("无法读写 %1: %2").arg(shown, detail), problem);
        default:
            fail(name, QStringLiteral("无法打开 %1: %2").arg(shown, detail), problem);
        }
    };
    {
        // Reads the whole schema: a broken page there, a lock held by another
        // program or a file SQLite cannot read shows itself here.
        QSqlQuery probe(db);
        probe.setForwardOnly(true);
        const QString sql = sqlite ? QStringLiteral("select count(*) from sqlite_master")
                                   : QStringLiteral("select count(*) from information_schema.tables");
        if (!probe.exec(sql) || !probe.next())
            refuse(probe.lastError());
    }
    int version = 0;
    {
        QSqlQuery q(db);
        q.setForwardOnly(true);
        const bool read = q.exec(QStringLiteral("select Version from SchemaVersion order by Id desc"));
        if (!read) {
            const QSqlError error = q.lastError();
            // A missing table is the only sign of a foreign database; any
            // other failure is told as what it is.
            const OpenProblem problem = sqlite ? sqliteProblem(error) : OpenProblem::Other;
            if (problem != OpenProblem::Other)
                refuse(error);
        }
        const bool hasRow = read && q.next();
        if (read && !hasRow && q.lastError().isValid())
            refuse(q.lastError());
        version = hasRow ? q.value(0).toInt() : 0;
        q.finish();
        if (version == 0) {
            q = QSqlQuery();
            db = QSqlDatabase();
            fail(name, QStringLiteral("%1 不是本系统的数据库").arg(shown), OpenProblem::Foreign);
        }
        if (version > Schema::CurrentVersion) {
            q = QSqlQuery();
            db = QSqlDatabase();
            fail(name, QStringLiteral("%1 由较新版本的程序创建,请升级本程序").arg(shown), OpenProblem::Newer);
        }
    }
    if (!readOnly) {
        try {
            RefuseIfReplaced(db, shown);
        } catch (const DbOpenError &e) {
            db = QSqlDatabase();
            fail(name, e.Message(), e.Problem());
        } catch (const DbError &) {
            // Settings that cannot be read hold no marker; what is wrong
            // with them shows where they are used.
        }
    }
    for (const QString &sql : sessionSettings(db, readOnly)) {
        QSqlQuery q(db);
        if (!q.exec(sql))
            refuse(q.lastError());
    }
    if (!readOnly) {
        upgradeIfOlder(db, version, location, password);
        const UpgradeNote &note = lastUpgrade();
        if (note.result == UpgradeNote::Result::NotBackedUp || note.result == UpgradeNote::Result::Failed) {
            db = QSqlDatabase();
            fail(name,
                 QStringLiteral("%1 是本程序的旧版本,需要升级后才能使用,这次没有升级: %2").arg(shown, note.message),
                 OpenProblem::NotUpgraded);
        }
    }
    return db;
}

} // namespace

QString ReplacedBySetting()
{
    return QStringLiteral("ReplacedBy");
}

QString LastReplacement()
{
    return lastReplacement();
}

void RefuseIfReplaced(QSqlDatabase db, const QString &shownLocation)
{
    const QString replacedBy = SysDao(db).LoadSetting(ReplacedBySetting()).trimmed();
    if (replacedBy.isEmpty())
        return;
    lastReplacement() = replacedBy;
    throw DbOpenError(OpenProblem::Replaced,
                      QStringLiteral("账本 %1 已从备份恢复到新的数据库 %2,不能再在这里记账。"
                                     "请在“数据库设置”中选择新的数据库 %2。")
                          .arg(shownLocation, replacedBy));
}

void SetUpgradeBackupFolder(const QString &folder)
{
    upgradeBackupFolder() = folder;
}

void SetUpgradeWithoutCopyConsent(UpgradeConsent consent)
{
    upgradeConsent() = std::move(consent);
}

UpgradeNote LastUpgrade()
{
    return lastUpgrade();
}

void SetBusyTimeout(int milliseconds)
{
    busyTimeout() = milliseconds;
}

int BusyTimeout()
{
    return busyTimeout();
}

namespace {
// Opens existing books, for writing or (`readOnly`) only for reading; a
// `copy` no program writes is read as unchangeable, so that reading it leaves
// no journal files beside it.
QSqlDatabase openBooks(const DbLocation &location, const QString &password, const QString &connectionName,
                       bool readOnly, bool copy = false)
{
    ReleaseConnection(connectionName);
    if (location.isServer()) {
        QSqlDatabase db = addPostgres(location, password, location.database, connectionName);
        openOrFail(db, connectionName, location.ToString());
        return verifyAndConfigure(db, connectionName, location, password, readOnly);
    }
    QSqlDatabase db;
    {
        const std::lock_guard<std::mutex> opening(fileOpening());
        if (copy && OpenInProcess::HoldsBooks(location.path))
            throw DbOpenError(OpenProblem::Busy, QStringLiteral("%1 是正在使用的账本,不是备份")
                                                     .arg(QDir::toNativeSeparators(location.path)));
        checkFile(location.path);
        db = addSqlite(location.path, copy ? "ro&immutable=1" : readOnly ? "ro" : "rw", connectionName);
        openOrFail(db, connectionName, QDir::toNativeSeparators(location.path));
    }
    return verifyAndConfigure(db, connectionName, location, password, readOnly || copy);
}
} // namespace

QSqlDatabase OpenExisting(const DbLocation &location, const QString &password,
                          const QString &connectionName)
{
    return openBooks(location, password, connectionName, false);
}

QSqlDatabase OpenForReading(const DbLocation &location, const QString &password,
                            const QString &connectionName)
{
    return openBooks(location, password, connectionName, true);
}

QSqlDatabase OpenCopy(const QString &file, const QString &connectionName)
{
    return openBooks(DbLocation::File(file), QString(), connectionName, true, true);
}

QSqlDatabase CreateNew(const DbLocation &location, const QString &password,
                       const QString &connectionName)
{
    ReleaseConnection(connectionName);
    if (location.isServer()) {
        QSqlDatabase db = addPostgres(location, password, location.database, connectionName);
        openOrFail(db, connectionName, location.ToString());
        if (Schema::VersionOf(db) != 0) {
            db = QSqlDatabase();
            fail(connectionName, QStringLiteral("数据库 %1 中已经有本系统的数据").arg(location.ToString()));
        }
        try {
            Schema::Create(db);
        } catch (const DbError &e) {
            db = QSqlDatabase();
            fail(connectionName, e.Message());
        }
        db = QSqlDatabase();
        return OpenExisting(location, password, connectionName);
    }

    const QString path = QFileInfo(location.path).absoluteFilePath();
    if (QFileInfo::exists(path))
        throw DbError(QStringLiteral("文件已存在: %1").arg(QDir::toNativeSeparators(path)));
    if (!OwnerOnlyFile::MakeFolder(QFileInfo(path).absolutePath()))
        throw DbError(QStringLiteral("无法创建文件夹: %1")
                          .arg(QDir::toNativeSeparators(QFileInfo(path).absolutePath())));
    const QString temp = path + QStringLiteral(".creating");
    QFile::remove(temp);
    const QString tempName = QStringLiteral("lumora-create-") + QUuid::createUuid().toString(QUuid::Id128);
    QString error;
    // The books are the user's alone: the file exists with mode 0600 before
    // SQLite writes a page, and its journal files take that mode from it.
    if (!OwnerOnlyFile::CreateEmpty(temp))
        throw DbError(QStringLiteral("无法写入数据库文件: %1").arg(QDir::toNativeSeparators(temp)));
    {
        QSqlDatabase db = addSqlite(temp, "rwc", tempName);
        if (!db.open()) {
            error = db.lastError().text();
        } else {
            try {
                Schema::Create(db);
            } catch (const DbError &e) {
                error = e.Message();
            }
            db.close();
        }
    }
    ForgetBoundStatements(tempName);
    QSqlDatabase::removeDatabase(tempName);
    if (error.isEmpty() && !QFile::rename(temp, path))
        error = QStringLiteral("无法写入数据库文件: %1").arg(QDir::toNativeSeparators(path));
    if (!error.isEmpty()) {
        QFile::remove(temp);
        throw DbError(error);
    }
    return OpenExisting(DbLocation::File(path), password, connectionName);
}

void Reopen(QSqlDatabase &db)
{
    const auto lost = [](const QString &detail) {
        return DbError(QStringLiteral("与数据库服务器的连接已断开，重新连接没有成功。请检查网络和服务器后再试，"
                                      "或在“数据库设置”中检查服务器地址。\n(%1)")
                           .arg(detail.trimmed()),
                       QString(), DbError::Kind::ConnectionLost);
    };
    ForgetBoundStatements(db.connectionName());
    db.close();
    if (!db.open())
        throw lost(db.lastError().text());
    for (const QString &sql : sessionSettings(db)) {
        QSqlQuery q(db);
        if (!q.exec(sql)) {
            const QString detail = q.lastError().text();
            q = QSqlQuery();
            db.close();
            throw lost(detail);
        }
    }
}

namespace {
void runOnServer(const DbLocation &location, const QString &password,
                 const QString &maintenanceDatabase, const QString &sql)
{
    const QString name = QStringLiteral("lumora-admin-") + QUuid::createUuid().toString(QUuid::Id128);
    QString error;
    QString state;
    {
        QSqlDatabase db = addPostgres(location, password, maintenanceDatabase, name);
        if (!db.open()) {
            error = db.lastError().text();
        } else {
            QSqlQuery q(db);
            if (!q.exec(sql)) {
                error = q.lastError().text();
                state = q.lastError().nativeErrorCode();
            }
        }
        db.close();
    }
    ForgetBoundStatements(name);
    QSqlDatabase::removeDatabase(name);
    // SQLSTATE 42501: the login lacks the right (here: to create databases).
    if (state == QLatin1String("42501"))
        throw NotPermittedError(error, sql);
    if (!error.isEmpty())
        throw DbError(error, sql);
}

QString quotedIdentifier(const QString &name)
{
    QString doubled = name;
    doubled.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + doubled + QLatin1Char('"');
}
} // namespace

void CreateServerDatabase(const DbLocation &location, const QString &password,
                          const QString &maintenanceDatabase)
{
    runOnServer(location, password, maintenanceDatabase,
                QStringLiteral("CREATE DATABASE %1 ENCODING 'UTF8' LC_COLLATE 'C' LC_CTYPE 'C' "
                               "TEMPLATE template0")
                    .arg(quotedIdentifier(location.database)));
}

void DropServerDatabase(const DbLocation &location, const QString &password,
                        const QString &maintenanceDatabase)
{
    runOnServer(location, password, maintenanceDatabase,
                QStringLiteral("DROP DATABASE IF EXISTS %1").arg(quotedIdentifier(location.database)));
}

namespace {
// Reads, and only reads, what the books at an open connection are: empty,
// foreign or ours of some version.
ProbeAnswer lookInside(QSqlDatabase db)
{
    ProbeAnswer answer;
    const bool sqlite = db.driverName() == QLatin1String("QSQLITE");
    QSqlQuery q(db);
    q.setForwardOnly(true);
    const QString tables = sqlite
        ? QStringLiteral("select count(*), sum(case when lower(name) = 'schemaversion' then 1 else 0 end) "
                         "from sqlite_master where type = 'table' and name not like 'sqlite_%'")
        : QStringLiteral("select count(*), sum(case when lower(table_name) = 'schemaversion' "
                         "and table_schema = current_schema() then 1 else 0 end) "
                         "from information_schema.tables "
                         "where table_schema not in ('pg_catalog', 'information_schema')");
    if (!q.exec(tables) || !q.next()) {
        answer.kind = ProbeAnswer::Kind::Failed;
        answer.detail = sqlite ? sqliteDetail(q.lastError()) : serverDetail(q.lastError());
        return answer;
    }
    const int count = q.value(0).toInt();
    const bool hasVersionTable = q.value(1).toInt() > 0;
    q.finish();
    if (count == 0) {
        answer.kind = ProbeAnswer::Kind::Empty;
        return answer;
    }
    answer.version = hasVersionTable ? Schema::VersionOf(db) : 0;
    answer.kind = answer.version > 0 ? ProbeAnswer::Kind::Ours : ProbeAnswer::Kind::Foreign;
    return answer;
}
} // namespace

ProbeAnswer Probe(const DbLocation &location, const QString &password)
{
    const QString name = QStringLiteral("lumora-probe-") + QUuid::createUuid().toString(QUuid::Id128);
    ProbeAnswer answer;
    std::unique_lock<std::mutex> opening(fileOpening(), std::defer_lock);
    if (!location.isServer()) {
        opening.lock();
        try {
            checkFile(location.path);
        } catch (const DbOpenError &e) {
            answer.kind = e.Problem() == OpenProblem::Missing   ? ProbeAnswer::Kind::NoDatabase
                : e.Problem() == OpenProblem::Foreign               ? ProbeAnswer::Kind::Foreign
                                                                    : ProbeAnswer::Kind::Failed;
            answer.detail = e.Message();
            return answer;
        }
    }
    {
        QSqlDatabase db = location.isServer() ? addPostgres(location, password, location.database, name)
                                              // Only read; opened for writing as the program opens it,
                                              // since a reader of a file in WAL mode opened read-only
                                              // leaves SQLite's side files behind.
                                              : addSqlite(location.path, "rw", name);
        if (!db.open()) {
            const QSqlError error = db.lastError();
            if (location.isServer()) {
                answer.detail = serverDetail(error);
                switch (serverProblem(answer.detail)) {
                case OpenProblem::LoginRefused:
                    answer.kind = ProbeAnswer::Kind::LoginRefused;
                    break;
                case OpenProblem::Missing:
                    answer.kind = ProbeAnswer::Kind::NoDatabase;
                    break;
                default:
                    answer.kind = ProbeAnswer::Kind::NoAnswer;
                    break;
                }
            } else {
                answer.kind = ProbeAnswer::Kind::Failed;
                answer.detail = sqliteDetail(error);
            }
        } else {
            if (opening.owns_lock())
                opening.unlock();
            answer = lookInside(db);
        }
        db.close();
    }
    ForgetBoundStatements(name);
    QSqlDatabase::removeDatabase(name);
    return answer;
}

QString CreatedbCommand(const DbLocation &location)
{
    // Quoted for a POSIX shell where a name needs it.
    const auto shell = [](const QString &word) {
        static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_.@:/-]+$"));
        if (plain.match(word).hasMatch())
            return word;
        QString quoted = word;
        quoted.replace(QLatin1Char('\''), QLatin1String("'\\''"));
        return QLatin1Char('\'') + quoted + QLatin1Char('\'');
    };
    QStringList words{QStringLiteral("createdb"), QStringLiteral("-h"), shell(location.host), QStringLiteral("-p"),
                      QString::number(location.port), QStringLiteral("-U"), QStringLiteral("postgres")};
    if (!location.user.isEmpty())
        words << QStringLiteral("-O") << shell(location.user);
    words << QStringLiteral("-E") << QStringLiteral("UTF8") << QStringLiteral("--locale=C") << QStringLiteral("-T")
          << QStringLiteral("template0") << shell(location.database);
    return words.join(QLatin1Char(' '));
}

QSqlDatabase CreateServerBooks(const DbLocation &location, const QString &password, const QString &connectionName)
{
    const QString shown = location.ToString();
    const ProbeAnswer found = Probe(location, password);
    using K = ProbeAnswer::Kind;
    switch (found.kind) {
    case K::NoAnswer:
        throw DbOpenError(OpenProblem::Unreachable,
                          QStringLiteral("无法连接数据库服务器 %1: %2").arg(shown, found.detail));
    case K::LoginRefused:
        throw DbOpenError(OpenProblem::LoginRefused,
                          QStringLiteral("数据库服务器 %1 拒绝了登录: %2").arg(shown, found.detail));
    case K::Failed:
        throw DbError(QStringLiteral("无法检查数据库 %1: %2").arg(shown, found.detail));
    case K::Ours:
        throw DbOpenError(OpenProblem::Other,
                          QStringLiteral("服务器上的数据库“%1”中已经有本系统的账套(版本 %2),没有做任何改动。"
                                         "要使用它,请选择它后点击“确定”。")
                              .arg(location.database)
                              .arg(found.version));
    case K::Foreign:
        throw DbOpenError(OpenProblem::Foreign,
                          QStringLiteral("服务器上的数据库“%1”已经存在,其中有别的数据,不是本系统的数据库,"
                                         "没有做任何改动。请换一个数据库名。")
                              .arg(location.database));
    case K::NoDatabase:
        CreateServerDatabase(location, password);
        break;
    case K::Empty:
        break;
    }
    return CreateNew(location, password, connectionName);
}

QSqlDatabase CreateBooks(const DbLocation &location, const QString &password, const QString &connectionName)
{
    return location.isServer() ? CreateServerBooks(location, password, connectionName)
                               : CreateNew(location, password, connectionName);
}

} // namespace DbConnector

#include "BackupShelf.h"

#include "BackupDao.h"
#include "DBMgr.h"
#include "DbConnector.h"
#include "DbError.h"
#include "DbTransaction.h"
#include "OpenInProcess.h"
#include "OperationLog.h"
#include "OwnerOnlyFile.h"
#include "Schema.h"
#include "SysDao.h"
#include "UpgradeBackup.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QDebug>
#include <QUuid>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <tuple>

namespace BackupShelf {

namespace {

const QString kKeepKey = QStringLiteral("BackupKeepCount");
const QString kStampFormat = QStringLiteral("yyyyMMdd_HHmmss");

QString shown(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

QString suffix(bool server)
{
    return server ? QStringLiteral("dump") : QStringLiteral("data");
}

// "数据备份_20261213_091500.data", or with "_2" and up when two copies are
// taken within one second.
const QRegularExpression &timestampedName(bool server)
{
    static const QRegularExpression data(QStringLiteral("^数据备份_(\\d{8}_\\d{6})(_\\d+)?\\.data$"));
    static const QRegularExpression dump(QStringLiteral("^数据备份_(\\d{8}_\\d{6})(_\\d+)?\\.dump$"));
    return server ? dump : data;
}

// When a copy was taken: from a timestamped name, else the file's time.
QDateTime takenAt(const QFileInfo &info, bool server, bool *timestamped = nullptr)
{
    const QRegularExpressionMatch stamp = timestampedName(server).match(info.fileName());
    if (timestamped)
        *timestamped = stamp.hasMatch();
    return stamp.hasMatch() ? QDateTime::fromString(stamp.captured(1), kStampFormat) : info.lastModified();
}

// The hidden files of a restore beside the books, each restore with its own
// tag: the copy prepared to replace the books, and the replaced books kept
// reachable until the restored ones open.
const QString kPreparedPrefix = QStringLiteral(".恢复中_");
const QString kAsidePrefix = QStringLiteral(".恢复前_");

QString freePath(const QDir &dir, const QString &name)
{
    QString path = dir.filePath(name);
    const QFileInfo info(name);
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = dir.filePath(QStringLiteral("%1_%2.%3").arg(info.completeBaseName()).arg(n).arg(info.suffix()));
    return path;
}

QByteArray sha256Of(const QString &file, bool *ok)
{
    QFile f(file);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    *ok = f.open(QIODevice::ReadOnly) && hash.addData(&f);
    return hash.result().toHex();
}

void makeFolder(const QString &folder)
{
    if (folder.trimmed().isEmpty())
        throw DbError(QStringLiteral("没有设置备份文件夹,请在“数据库设置”中选择。"));
    if (!QFileInfo(folder).isDir() && !OwnerOnlyFile::MakeFolder(folder))
        throw DbError(QStringLiteral("无法创建备份文件夹 %1").arg(shown(folder)));
}

// Writes the file's data to the disk before it is trusted.
bool flushToDisk(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

// Runs `check` on the books at `where` opened for reading on a connection
// of its own; an embedded `copy` is read as a file nobody changes (see
// DbConnector::OpenCopy).
template <typename Check>
void withBooks(const DbLocation &where, const QString &password, Check check, bool copy = false)
{
    const QString name = QStringLiteral("lumora-shelf-") + QUuid::createUuid().toString(QUuid::Id128);
    {
        QSqlDatabase db = copy ? DbConnector::OpenCopy(where.path, name)
                               : DbConnector::OpenForReading(where, password, name);
        try {
            check(db);
        } catch (...) {
            db.close();
            ReleaseConnection(name);
            throw;
        }
        db.close();
    }
    ReleaseConnection(name);
}

// The same for the embedded copy `file`.
template <typename Check>
void withCopy(const QString &file, Check check)
{
    withBooks(DbLocation::File(file), QString(), check, true);
}

// Why a copy cannot be used, the reason first and without the copy's path:
// the list shows the file's name in a column of its own, and a path in
// front would push the reason out of sight.
QString reasonOf(const DbError &e, const QString &file)
{
    QString detail = e.Message();
    detail.remove(shown(file));
    detail = detail.trimmed();
    const auto *open = dynamic_cast<const DbConnector::DbOpenError *>(&e);
    if (!open)
        return detail;
    using P = DbConnector::OpenProblem;
    QString reason;
    switch (open->Problem()) {
    case P::Missing:
        reason = QStringLiteral("文件不见了");
        break;
    case P::Busy:
        reason = QStringLiteral("正被使用");
        break;
    case P::Damaged:
        reason = QStringLiteral("文件已损坏或不完整");
        break;
    case P::Unreadable:
        reason = QStringLiteral("无法读取");
        break;
    case P::Foreign:
        reason = QStringLiteral("不是本程序的账本");
        break;
    case P::Newer:
        reason = QStringLiteral("由较新版本的程序创建");
        break;
    default:
        reason = QStringLiteral("无法打开");
        break;
    }
    return reason + QStringLiteral("(") + detail + QStringLiteral(")");
}

// The books this program has open are no copy: they are neither read nor
// checksummed here (opening and closing them would drop the engine's locks).
QString inUse()
{
    return QStringLiteral("这是正在使用的账本,不是备份");
}

void reopenLive(const QString &liveFile, const QString &connectionName)
{
    DBMgr::GetInstance().SetConnection(
        DbConnector::OpenExisting(DbLocation::File(liveFile), QString(), connectionName));
}

} // namespace

QString FileName(const QDateTime &when, bool server)
{
    return QStringLiteral("数据备份_%1.%2").arg(when.toString(kStampFormat), suffix(server));
}

QString SafetyFileName(const QDateTime &when)
{
    return QStringLiteral("恢复前备份_%1.data").arg(when.toString(kStampFormat));
}

QString ChecksumPath(const QString &copy)
{
    return copy + QStringLiteral(".sha256");
}

void WriteChecksum(const QString &copy)
{
    bool ok = false;
    const QByteArray sum = sha256Of(copy, &ok);
    QFile f(ChecksumPath(copy));
    // The owner's alone, as the copy it vouches for.
    if (!ok || !f.open(QIODevice::WriteOnly | QIODevice::Truncate, OwnerOnlyFile::Permissions)
        || !OwnerOnlyFile::Restrict(f.fileName())
        || f.write(sum + "  " + QFileInfo(copy).fileName().toUtf8() + "\n") < 0 || !f.flush())
        throw DbError(QStringLiteral("无法写入校验文件 %1").arg(shown(ChecksumPath(copy))));
}

Checksum CompareChecksum(const QString &copy)
{
    QFile f(ChecksumPath(copy));
    if (!f.exists())
        return Checksum::Missing;
    if (!f.open(QIODevice::ReadOnly))
        return Checksum::Differs;
    const QByteArray kept = f.readAll().trimmed().split(' ').value(0).toLower();
    bool ok = false;
    const QByteArray sum = sha256Of(copy, &ok);
    return ok && kept == sum ? Checksum::Matches : Checksum::Differs;
}

QList<Copy> List(const QString &folder, bool server)
{
    QList<Copy> copies;
    const QFileInfoList files =
        QDir(folder).entryInfoList({QStringLiteral("*.") + suffix(server)}, QDir::Files, QDir::Name);
    for (const QFileInfo &info : files) {
        Copy c;
        c.path = info.absoluteFilePath();
        c.name = info.fileName();
        c.size = info.size();
        c.when = takenAt(info, server, &c.timestamped);
        if (!server && OpenInProcess::HoldsBooks(c.path)) {
            c.problem = inUse();
            copies << c;
            continue;
        }
        c.checksum = CompareChecksum(c.path);
        if (c.checksum == Checksum::Differs)
            c.problem = QStringLiteral("校验值不符:文件在备份后被改动或已损坏");
        else if (server)
            c.problem = UpgradeBackup::CheckDump(c.path).replace(shown(c.path), c.name);
        else {
            try {
                withCopy(c.path, [&c](QSqlDatabase db) {
                    c.version = Schema::VersionOf(db);
                    if (!BackupDao(db).IsWhole())
                        c.problem = QStringLiteral("数据库文件不完整");
                });
            } catch (const DbError &e) {
                c.problem = reasonOf(e, c.path);
            }
        }
        copies << c;
    }
    std::stable_sort(copies.begin(), copies.end(), [](const Copy &a, const Copy &b) { return a.when > b.when; });
    return copies;
}

int KeepCount(QSqlDatabase db)
{
    bool ok = false;
    const int keep = SysDao(db).LoadSetting(kKeepKey).toInt(&ok);
    return ok && keep > 0 ? keep : DefaultKeepCount;
}

void SetKeepCount(QSqlDatabase db, int count)
{
    if (count < 1)
        throw DbError(QStringLiteral("保留的备份份数至少为 1"));
    SysDao(db).SaveSetting(kKeepKey, QString::number(count));
}

QStringList Rotate(const QString &folder, bool server, int keep)
{
    QStringList stamped;
    for (const QString &name : QDir(folder).entryList(QDir::Files))
        if (timestampedName(server).match(name).hasMatch())
            stamped << name;
    // Names sort by their time; a copy with "_2" comes after its twin.
    std::sort(stamped.begin(), stamped.end(), [server](const QString &a, const QString &b) {
        const auto ma = timestampedName(server).match(a);
        const auto mb = timestampedName(server).match(b);
        const int na = ma.captured(2).mid(1).toInt();
        const int nb = mb.captured(2).mid(1).toInt();
        return std::make_tuple(ma.captured(1), na) > std::make_tuple(mb.captured(1), nb);
    });
    QStringList removed;
    for (int i = std::max(keep, 0); i < stamped.size(); ++i) {
        const QString path = QDir(folder).filePath(stamped[i]);
        // Books opened from the backup folder are no copy to rotate away.
        if (!server && OpenInProcess::HoldsBooks(path))
            continue;
        if (QFile::remove(path)) {
            QFile::remove(ChecksumPath(path));
            removed << path;
        }
    }
    return removed;
}

QString TakeNow(QSqlDatabase db, const DbLocation &location, const QString &password, const QString &folder)
{
    makeFolder(folder);
    const bool server = location.isServer();
    if (server && !UpgradeBackup::ServerToolsInstalled())
        throw DbError(QStringLiteral("本机没有安装 PostgreSQL 客户端工具 (pg_dump 和 pg_restore),无法备份服务器上的账本。"
                                     "请安装 postgresql-client 后再试。"));
    const QString target = freePath(QDir(folder), FileName(QDateTime::currentDateTime(), server));
    if (server)
        UpgradeBackup::DumpServer(location, password, target);
    else
        UpgradeBackup::CopyFile(db, target, Schema::VersionOf(db));
    try {
        WriteChecksum(target);
    } catch (const DbError &) {
        QFile::remove(target);
        QFile::remove(ChecksumPath(target));
        throw;
    }
    Rotate(folder, server, KeepCount(db));
    return target;
}

Verdict Examine(const QString &copy)
{
    Verdict v;
    if (!QFileInfo(copy).isFile()) {
        v.refusal = QStringLiteral("找不到备份 %1").arg(shown(copy));
        return v;
    }
    if (!copy.endsWith(QStringLiteral(".dump")) && OpenInProcess::HoldsBooks(copy)) {
        v.refusal = QStringLiteral("%1:%2").arg(inUse(), shown(copy));
        return v;
    }
    const Checksum sum = CompareChecksum(copy);
    if (sum == Checksum::Differs) {
        v.refusal = QStringLiteral("备份 %1 的校验值不符:文件在备份后被改动或已损坏").arg(shown(copy));
        return v;
    }
    v.unverifiable = sum == Checksum::Missing;
    if (copy.endsWith(QStringLiteral(".dump"))) {
        v.refusal = UpgradeBackup::CheckDump(copy);
        return v;
    }
    try {
        withCopy(copy, [&v, &copy](QSqlDatabase db) {
            v.version = Schema::VersionOf(db);
            if (v.version <= 0)
                v.refusal = QStringLiteral("%1 不是本程序的账本").arg(shown(copy));
            else if (v.version > Schema::CurrentVersion)
                v.refusal = QStringLiteral("%1 由较新版本的程序创建,不能用本程序恢复").arg(shown(copy));
            else if (!BackupDao(db).IsWhole())
                v.refusal = QStringLiteral("备份 %1 不完整").arg(shown(copy));
            else
                v.findings = BooksCheck::Run(db);
        });
    } catch (const DbError &e) {
        v.refusal = e.Message();
    }
    for (const BooksFinding &f : v.findings)
        if (v.refusal.isEmpty() && f.kind == BooksFinding::Kind::Integrity)
            v.refusal = QStringLiteral("备份 %1 已损坏:%2").arg(shown(copy), f.meaning);
    return v;
}

bool HeldElsewhere(const QString &file)
{
    // SQLite's unix locking: byte 128 of "-shm" is read-locked by every open
    // connection in WAL mode. A file this process holds itself is never
    // opened here: closing the descriptor would drop this process's locks.
    if (OpenInProcess::HoldsBooks(file))
        return true;
    const QByteArray shm = QFile::encodeName(file + QStringLiteral("-shm"));
    const int fd = ::open(shm.constData(), O_RDONLY);
    if (fd < 0)
        return false;
    struct flock probe = {};
    probe.l_type = F_WRLCK;
    probe.l_whence = SEEK_SET;
    probe.l_start = 128;
    probe.l_len = 1;
    const bool held = ::fcntl(fd, F_GETLK, &probe) != 0 || probe.l_type != F_UNLCK;
    ::close(fd);
    return held;
}

QString Restore(const QString &copy, const QString &liveFile, const QString &folder)
{
    const Verdict verdict = Examine(copy);
    if (!verdict.refusal.isEmpty())
        throw DbError(QStringLiteral("备份没有通过检查,账本没有改动。\n%1").arg(verdict.refusal));
    makeFolder(folder);
    const QString live = QFileInfo(liveFile).canonicalFilePath();
    if (live.isEmpty())
        throw DbError(QStringLiteral("找不到当前的账本文件 %1").arg(shown(liveFile)));
    const QDir liveDir = QFileInfo(live).absoluteDir();
    const QString tag = QUuid::createUuid().toString(QUuid::Id128).left(12);
    const QString prepared = liveDir.filePath(kPreparedPrefix + tag + QStringLiteral(".tmp"));
    const QString aside = liveDir.filePath(kAsidePrefix + tag + QStringLiteral(".tmp"));

    // 1. The copy, prepared beside the live books and checked there.
    if (!QFile::copy(copy, prepared) || !flushToDisk(prepared)) {
        QFile::remove(prepared);
        throw DbError(QStringLiteral("无法在账本所在的文件夹 %1 写入文件,账本没有改动。").arg(shown(liveDir.path())));
    }
    OwnerOnlyFile::Restrict(prepared);
    const QString preparedProblem = BackupDao::CheckCopy(prepared, verdict.version);
    if (!preparedProblem.isEmpty()) {
        QFile::remove(prepared);
        throw DbError(QStringLiteral("复制的备份没有通过检查,账本没有改动。\n%1").arg(preparedProblem));
    }

    // 2. The live books alone in their file, nobody else holding them.
    QSqlDatabase db = DBMgr::GetInstance().GetConnection();
    const QString connectionName = db.connectionName();
    try {
        BackupDao(db).Checkpoint();
    } catch (const DbError &e) {
        QFile::remove(prepared);
        throw DbError(QStringLiteral("无法整理当前的账本,账本没有改动。\n%1").arg(e.Message()));
    }
    db = QSqlDatabase();
    DBMgr::GetInstance().Reset();
    const auto giveUp = [&](const QString &why) {
        QFile::remove(prepared);
        reopenLive(live, connectionName);
        throw DbError(why);
    };
    // Another connection of this program (the daily check still reading the
    // books) would lose its locks and its file at the steps below.
    if (OpenInProcess::HoldsBooks(live))
        giveUp(QStringLiteral("本程序还在读取账本 %1(例如每天的账务自检还没有结束),不能恢复。"
                              "请稍等片刻后再试。账本没有改动。")
                   .arg(shown(live)));
    if (HeldElsewhere(live))
        giveUp(QStringLiteral("另一个程序(或另一台电脑上的本程序)正在使用账本 %1,不能恢复。"
                              "请先关闭其他使用这个账本的程序后再试。账本没有改动。")
                   .arg(shown(live)));
    if (QFileInfo(live + QStringLiteral("-wal")).size() > 0)
        giveUp(QStringLiteral("账本的日志文件 %1 还没有合并,不能恢复。请重新启动本程序后再试。账本没有改动。")
                   .arg(shown(live + QStringLiteral("-wal"))));

    // 3. The safety copy of the live books, written by the engine (a copy
    // that reads back without journal files) and checked.
    const QString safety = freePath(QDir(folder), SafetyFileName(QDateTime::currentDateTime()));
    QString safetyProblem;
    try {
        withBooks(DbLocation::File(live), QString(), [&safety](QSqlDatabase liveDb) {
            UpgradeBackup::CopyFile(liveDb, safety, Schema::VersionOf(liveDb));
        });
    } catch (const DbError &e) {
        safetyProblem = e.Message();
    }
    if (safetyProblem.isEmpty() && !flushToDisk(safety))
        safetyProblem = QStringLiteral("无法写入 %1").arg(shown(safety));
    if (safetyProblem.isEmpty()) {
        try {
            WriteChecksum(safety);
        } catch (const DbError &e) {
            safetyProblem = e.Message();
        }
    }
    if (!safetyProblem.isEmpty()) {
        QFile::remove(safety);
        QFile::remove(ChecksumPath(safety));
        giveUp(QStringLiteral("无法备份当前的账本,没有恢复。\n%1").arg(safetyProblem));
    }

    // 4. The prepared copy renamed over the live file; the old file stays
    // reachable under another name until the new books open.
    std::error_code ec;
    const std::filesystem::path livePath(QFile::encodeName(live).toStdString());
    const std::filesystem::path asidePath(QFile::encodeName(aside).toStdString());
    std::filesystem::create_hard_link(livePath, asidePath, ec);
    if (ec && !QFile::copy(live, aside))
        giveUp(QStringLiteral("无法在账本所在的文件夹 %1 写入文件,没有恢复。").arg(shown(liveDir.path())));
    std::filesystem::rename(std::filesystem::path(QFile::encodeName(prepared).toStdString()), livePath, ec);
    if (ec) {
        QFile::remove(aside);
        giveUp(QStringLiteral("无法替换账本文件 %1,没有恢复。(%2)")
                   .arg(shown(live), QString::fromLocal8Bit(ec.message().c_str())));
    }
    flushToDisk(liveDir.path());
    QFile::remove(live + QStringLiteral("-shm"));
    try {
        reopenLive(live, connectionName);
    } catch (const DbError &e) {
        DBMgr::GetInstance().Reset();
        std::filesystem::rename(asidePath, livePath, ec);
        QFile::remove(live + QStringLiteral("-wal"));
        QFile::remove(live + QStringLiteral("-shm"));
        reopenLive(live, connectionName);
        throw DbError(QStringLiteral("恢复的账本无法打开,已换回原来的账本。\n%1").arg(e.Message()));
    }
    QFile::remove(aside);
    // The restored books say in their log which copy replaced them (the
    // log row carries the time of the restore).
    try {
        OperationLog::LogEvent(
            DBMgr::GetInstance().GetConnection(),
            Operation(QStringLiteral("恢复账本"), QString(), -1,
                      QStringLiteral("账本 %1 已用备份 %2(备份于 %3)替换;替换前的账本另存为 %4")
                          .arg(shown(live), shown(copy),
                               takenAt(QFileInfo(copy), false).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
                               shown(safety))));
    } catch (const DbError &e) {
        // The books are restored and the user is told so; only the log row is missing.
        qWarning().noquote() << "the restore could not be written to the log:" << e.Message();
    }
    return safety;
}

QString FinishInterruptedRestore(const QString &liveFile)
{
    const QDir dir = QFileInfo(liveFile).absoluteDir();
    const QDir::Filters hidden = QDir::Files | QDir::Hidden | QDir::System;
    static const QRegularExpression tagged(QStringLiteral("^\\.恢复(中|前)_([0-9a-f]+)\\.tmp(-wal|-shm|-journal)?$"));
    QSet<QString> tags;
    for (const QString &name : dir.entryList(hidden)) {
        const QRegularExpressionMatch m = tagged.match(name);
        if (m.hasMatch())
            tags.insert(m.captured(2));
    }
    if (tags.isEmpty())
        return QString();
    bool replaced = false;
    bool notReplaced = false;
    QStringList left;
    for (const QString &tag : std::as_const(tags)) {
        const QString prepared = dir.filePath(kPreparedPrefix + tag + QStringLiteral(".tmp"));
        const QString aside = dir.filePath(kAsidePrefix + tag + QStringLiteral(".tmp"));
        // The prepared copy still there: the books were never replaced.
        // Only the replaced books left: the copy had replaced them, and the
        // safety copy of the old books was written before that.
        if (QFileInfo::exists(prepared))
            notReplaced = true;
        else if (QFileInfo::exists(aside))
            replaced = true;
        for (const QString &base : {prepared, aside})
            for (const char *end : {"", "-wal", "-shm", "-journal"}) {
                const QString file = base + QLatin1String(end);
                if (QFileInfo::exists(file) && !QFile::remove(file))
                    left << shown(file);
            }
    }
    QStringList said;
    if (notReplaced)
        said << QStringLiteral("上次从备份恢复账本没有完成(程序在恢复途中被关闭),账本没有被替换,仍是恢复前的样子。"
                               "需要时请重新恢复。");
    if (replaced)
        said << QStringLiteral("上次从备份恢复账本时,账本已经换成了备份,但程序在完成前被关闭。现在打开的是恢复后的账本;"
                               "恢复前的账本在备份文件夹中,名为“恢复前备份_日期_时间.data”。");
    said << (left.isEmpty() ? QStringLiteral("恢复途中留在账本旁的临时文件已删除。")
                            : QStringLiteral("恢复途中留在账本旁的临时文件无法删除,请关闭程序后手动删除:%1")
                                  .arg(left.join(QStringLiteral("、"))));
    return said.join(QLatin1Char('\n'));
}

QString ProposedDatabaseName(const DbLocation &live, const QDateTime &when)
{
    return QStringLiteral("%1_restored_%2").arg(live.database, when.toString(kStampFormat));
}

QList<BooksFinding> RestoreServerCopy(const QString &copy, const DbLocation &target, const QString &password)
{
    const Verdict verdict = Examine(copy);
    if (!verdict.refusal.isEmpty())
        throw DbError(QStringLiteral("备份没有通过检查,没有恢复。\n%1").arg(verdict.refusal));
    try {
        DbConnector::CreateServerDatabase(target, password);
    } catch (const DbError &e) {
        throw DbError(QStringLiteral("无法在服务器上新建数据库 %1,没有恢复。\n%2").arg(target.database, e.Message()));
    }
    QList<BooksFinding> findings;
    try {
        UpgradeBackup::RestoreDump(copy, target, password);
        int version = 0;
        withBooks(target, password, [&](QSqlDatabase db) {
            findings = BooksCheck::Run(db);
            version = Schema::VersionOf(db);
        });
        // The restored books say in their log which copy they came from
        // (books of an older version are upgraded, and logged, at their
        // first opening).
        if (version == Schema::CurrentVersion) {
            const QString name = QStringLiteral("lumora-restored-") + QUuid::createUuid().toString(QUuid::Id128);
            try {
                OperationLog::LogEvent(
                    DbConnector::OpenExisting(target, password, name),
                    Operation(QStringLiteral("恢复账本"), QString(), -1,
                              QStringLiteral("账本已用备份 %1(备份于 %2)恢复到新的数据库 %3")
                                  .arg(shown(copy),
                                       takenAt(QFileInfo(copy), true).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
                                       target.database)));
            } catch (...) {
                ReleaseConnection(name);
                throw;
            }
            ReleaseConnection(name);
        }
    } catch (const DbError &e) {
        try {
            DbConnector::DropServerDatabase(target, password);
        } catch (const DbError &) {
            // The message below says the restore failed; an empty leftover
            // database harms nothing.
        }
        throw DbError(QStringLiteral("恢复到新数据库 %1 失败,当前的账本没有改动。\n%2").arg(target.database, e.Message()));
    }
    return findings;
}

void DiscardServerCopy(const DbLocation &target, const QString &password)
{
    DbConnector::DropServerDatabase(target, password);
}

void MarkReplaced(QSqlDatabase live, const DbLocation &target)
{
    // The marker refuses every later transaction on these books, so the log
    // row that says where the books went is written in the same one.
    DbTransaction tx(live, Operation(QStringLiteral("恢复账本"), QString(), -1,
                                     QStringLiteral("账本已从备份恢复到新的数据库 %1,这里不再记账")
                                         .arg(target.ToString())));
    SysDao(live).SaveSetting(DbConnector::ReplacedBySetting(), target.ToString());
    tx.Commit();
}

} // namespace BackupShelf

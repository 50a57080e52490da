/*
 * Takes the copy of a ledger database before its upgrade and checks that copy before it counts.
 * Take picks the folder and a free file name, then passes an embedded file to CopyFile or a server
 * database to DumpServer. Both of these write under target + ".tmp", created empty by
 * OwnerOnlyFile, check the result, and only then rename it to the target. On any failure they
 * remove the temporary file and throw DbError. The server tools run through runTool, which hands
 * over the password in the environment; RestoreDump feeds a dump back with pg_restore.
 */
#include "UpgradeBackup.h"

#include "BackupDao.h"
#include "DBMgr.h"
#include "DbError.h"
#include "OwnerOnlyFile.h"
#include "Schema.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QUuid>

namespace UpgradeBackup {

namespace {

// How long pg_dump or pg_restore may take before the copy counts as failed.
constexpr int kToolMilliseconds = 10 * 60 * 1000;

QString shown(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

// An explicit folder wins. An embedded file's copy goes beside the file, and a server's copy goes
// to AppLocalDataLocation, which may be empty; Take then throws.
QString chooseFolder(const DbLocation &location, const QString &folder)
{
    if (!folder.isEmpty())
        return folder;
    if (!location.isServer())
        return QFileInfo(location.path).absolutePath();
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
}

// A name not taken yet in `dir`.
QString freeName(const QDir &dir, int fromVersion, bool server)
{
    const QString name = FileName(fromVersion, server);
    QString path = dir.filePath(name);
    // When "x.data" is taken, the names tried are "x_2.data", then "x_3.data", and so on.
    // completeBaseName keeps everything before the last dot.
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = dir.filePath(QFileInfo(name).completeBaseName() + QStringLiteral("_%1.").arg(n)
                            + QFileInfo(name).suffix());
    return path;
}

} // namespace

QString CopyFile(QSqlDatabase db, const QString &target, int fromVersion)
{
    const QString temp = target + QStringLiteral(".tmp");
    // Removes a temporary file left by an earlier failed run, so CreateEmpty starts from nothing.
    QFile::remove(temp);
    // The copy is born with mode 0600 (SQLite copies into an empty file).
    if (!OwnerOnlyFile::CreateEmpty(temp))
        throw DbError(QStringLiteral("无法写入备份文件 %1").arg(shown(temp)));
    QString problem;
    try {
        // Copy errors and check failures both end up in problem, so a single branch below cleans
        // up for either.
        BackupDao(db).CopyInto(temp);
        problem = BackupDao::CheckCopy(temp, fromVersion);
    } catch (const DbError &e) {
        problem = e.Message();
    }
    // The rename happens only after a clean check. QFile::rename does not overwrite an existing
    // file; freeName has already picked an unused target.
    if (problem.isEmpty() && !QFile::rename(temp, target))
        problem = QStringLiteral("无法写入备份文件 %1").arg(shown(target));
    if (!problem.isEmpty()) {
        QFile::remove(temp);
        throw DbError(problem);
    }
    return target;
}

namespace {

// Runs one of the server's client tools; returns its standard output, or
// throws DbError with its own words.
QByteArray runTool(const QString &program, const QStringList &arguments, const QString &password)
{
    QProcess tool;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // With an empty password, PGPASSWORD is not set here, and any value inherited from the
    // environment stays in place.
    if (!password.isEmpty())
        env.insert(QStringLiteral("PGPASSWORD"), password);
    // A 5-second connect timeout makes an unreachable server fail quickly instead of using up the
    // 10-minute limit.
    env.insert(QStringLiteral("PGCONNECT_TIMEOUT"), QStringLiteral("5"));
    tool.setProcessEnvironment(env);
    tool.start(program, arguments);
    // After a timeout the tool is killed and then waited for, so the process is gone before the
    // error is thrown.
    if (!tool.waitForFinished(kToolMilliseconds)) {
        tool.kill();
        tool.waitForFinished();
        throw DbError(QStringLiteral("%1 没有完成").arg(QFileInfo(program).fileName()));
    }
    // A crash or a nonzero exit code both count as failure; the tool's standard error becomes the
    // message.
    if (tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0)
        throw DbError(QStringLiteral("%1 失败: %2")
                          .arg(QFileInfo(program).fileName(),
                               QString::fromLocal8Bit(tool.readAllStandardError()).trimmed()));
    return tool.readAllStandardOutput();
}

} // namespace

QString CheckDump(const QString &file)
{
    if (!ServerToolsInstalled())
        return QStringLiteral("本机没有安装 PostgreSQL 客户端工具 (pg_restore),无法检查备份 %1。").arg(shown(file));
    try {
        const QString restore = QStandardPaths::findExecutable(QStringLiteral("pg_restore"));
        // --list prints the dump's table of contents without touching any database, so no password
        // is needed.
        const QString contents = QString::fromUtf8(runTool(restore, {QStringLiteral("--list"), file}, QString()));
        // Both markers must appear, compared case-insensitively. A listing without table data or
        // without the schema version table counts as incomplete.
        if (!contents.contains(QLatin1String("TABLE DATA"), Qt::CaseInsensitive)
            || !contents.contains(QLatin1String("schemaversion"), Qt::CaseInsensitive))
            return QStringLiteral("备份 %1 不完整").arg(shown(file));
    } catch (const DbError &e) {
        return e.Message();
    }
    return QString();
}

QString DumpServer(const DbLocation &location, const QString &password, const QString &target)
{
    // The path is looked up before the check. It is empty when pg_dump is missing, and the check
    // then throws before it is used.
    const QString dump = QStandardPaths::findExecutable(QStringLiteral("pg_dump"));
    if (!ServerToolsInstalled())
        throw DbError(QStringLiteral("本机没有安装 PostgreSQL 客户端工具 (pg_dump),无法在升级前备份服务器上的数据库。"
                                     "请安装 postgresql-client 后再打开账套。"));
    const QString temp = target + QStringLiteral(".tmp");
    QFile::remove(temp);
    if (!OwnerOnlyFile::CreateEmpty(temp))
        throw DbError(QStringLiteral("无法写入备份文件 %1").arg(shown(temp)));
    QStringList args{QStringLiteral("--format=custom"), QStringLiteral("--file=") + temp,
                     QStringLiteral("--host=") + location.host, QStringLiteral("--port=%1").arg(location.port)};
    if (!location.user.isEmpty())
        args << QStringLiteral("--username=") + location.user;
    // --no-password stops pg_dump from ever prompting, so the password can only arrive through
    // PGPASSWORD from runTool.
    args << QStringLiteral("--no-password") << QStringLiteral("--dbname=") + location.database;
    try {
        runTool(dump, args, password);
        // The dump counts when pg_restore can read its table of contents
        // and the schema version table is in it.
        const QString problem = CheckDump(temp);
        if (!problem.isEmpty())
            throw DbError(problem);
        if (!QFile::rename(temp, target))
            throw DbError(QStringLiteral("无法写入备份文件 %1").arg(shown(target)));
    } catch (const DbError &) {
        QFile::remove(temp);
        throw;
    }
    return target;
}

void RestoreDump(const QString &file, const DbLocation &location, const QString &password)
{
    if (!ServerToolsInstalled())
        throw DbError(QStringLiteral("本机没有安装 PostgreSQL 客户端工具 (pg_restore),无法恢复服务器上的账本。"
                                     "请安装 postgresql-client 后再试。"));
    QStringList args{QStringLiteral("--no-owner"), QStringLiteral("--no-privileges"),
                     QStringLiteral("--single-transaction"), QStringLiteral("--exit-on-error"),
                     QStringLiteral("--host=") + location.host, QStringLiteral("--port=%1").arg(location.port)};
    if (!location.user.isEmpty())
        args << QStringLiteral("--username=") + location.user;
    args << QStringLiteral("--no-password") << QStringLiteral("--dbname=") + location.database << file;
    runTool(QStandardPaths::findExecutable(QStringLiteral("pg_restore")), args, password);
}

QString FileName(int fromVersion, bool server)
{
    // The timestamp goes down to the second; the suffix tells a server dump from an embedded copy.
    return QStringLiteral("升级前备份_v%1_%2.%3")
        .arg(fromVersion)
        .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_HHmmss")))
        .arg(server ? QStringLiteral("dump") : QStringLiteral("data"));
}

QString Take(QSqlDatabase db, const DbLocation &location, const QString &password, int fromVersion,
             const QString &folder)
{
    const QString where = chooseFolder(location, folder);
    // The folder is created only when it is missing. A failure to create it shows up in the isDir
    // test that follows.
    if (!where.isEmpty() && !QFileInfo::exists(where))
        OwnerOnlyFile::MakeFolder(where);
    if (where.isEmpty() || !QFileInfo(where).isDir())
        throw DbError(QStringLiteral("无法创建备份文件夹 %1").arg(shown(where)));
    // The server flag both picks the suffix and, below, picks DumpServer over CopyFile.
    const QString target = freeName(QDir(where), fromVersion, location.isServer());
    if (location.isServer())
        return DumpServer(location, password, target);
    return CopyFile(db, target, fromVersion);
}

bool ServerToolsInstalled()
{
    // Both tools must be found on the search path; one alone is not enough.
    return !QStandardPaths::findExecutable(QStringLiteral("pg_dump")).isEmpty()
        && !QStandardPaths::findExecutable(QStringLiteral("pg_restore")).isEmpty();
}

} // namespace UpgradeBackup

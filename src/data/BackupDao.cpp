#include "BackupDao.h"

#include "DBMgr.h"
#include "DbError.h"
#include "Schema.h"
#include "SqlDialect.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QUrl>
#include <QUuid>

namespace {
const QString kDatabaseList = QStringLiteral("pragma database_list");
const QString kCopyInto = QStringLiteral("VACUUM INTO %1");
const QString kCheckpoint = QStringLiteral("pragma wal_checkpoint(TRUNCATE)");
const QString kQuickCheck = QStringLiteral("pragma quick_check");
} // namespace

bool BackupDao::IsCopiedHere() const
{
    return Dialect().isSQLite();
}

QString BackupDao::LiveFile()
{
    QString live;
    DbRows files = Select(kDatabaseList);
    while (files.next())
        if (files.value(1).toString() == QLatin1String("main"))
            live = QFileInfo(files.value(2).toString()).canonicalFilePath();
    return live;
}

void BackupDao::CopyInto(const QString &file)
{
    // The target name goes in as a quoted SQL literal, since VACUUM INTO takes no bound value
    // here.
    ExecSql(kCopyInto.arg(SqlText::Quote(file)));
}

void BackupDao::Checkpoint()
{
    DbRows rows = Select(kCheckpoint);
    // The first column is 1 when another connection kept the log busy.
    if (rows.next() && rows.value(0).toInt() != 0)
        throw DbError(QStringLiteral("另一个程序正在使用账本,无法整理日志文件"));
}

bool BackupDao::IsWhole()
{
    DbRows rows = Select(kQuickCheck);
    // quick_check returns the single row "ok" when nothing is wrong and one row per problem
    // otherwise, so exactly one row reading "ok" is required.
    return rows.next() && rows.value(0).toString() == QLatin1String("ok") && !rows.next();
}

QString BackupDao::CheckCopy(const QString &file, int version)
{
    // A fresh name on each call keeps this connection apart from the application's connection and
    // from any other check running at the same time.
    const QString name = QStringLiteral("lumora-copy-check-") + QUuid::createUuid().toString(QUuid::Id128);
    QString problem;
    {
        QSqlDatabase copy = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        // Read as a file nobody changes: a copy of books in WAL mode opened
        // only read-only would leave journal files beside it.
        copy.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_OPEN_URI"));
        // The absolute path is percent-encoded with "/" left as is, so spaces or '?' in a folder
        // name cannot break the URI. immutable=1 tells SQLite the file will not change.
        copy.setDatabaseName(QStringLiteral("file:")
                             + QString::fromLatin1(QUrl::toPercentEncoding(QFileInfo(file).absoluteFilePath(), "/"))
                             + QStringLiteral("?mode=ro&immutable=1"));
        if (!copy.open()) {
            problem = QStringLiteral("无法打开备份 %1").arg(QDir::toNativeSeparators(file));
        } else {
            try {
                if (!BackupDao(copy).IsWhole())
                    problem = QStringLiteral("备份 %1 不完整").arg(QDir::toNativeSeparators(file));
                else if (Schema::VersionOf(copy) != version)
                    problem = QStringLiteral("备份 %1 的版本不对").arg(QDir::toNativeSeparators(file));
            } catch (const DbError &e) {
                // A failure inside the checks also ends as problem text, so callers get a message
                // and never an exception.
                problem = QStringLiteral("无法检查备份 %1: %2").arg(QDir::toNativeSeparators(file), e.Message());
            }
            // The QSqlDatabase handle ends with this block, so no copy of it is still held when
            // the named connection is released.
            copy.close();
        }
    }
    ReleaseConnection(name);
    return problem;
}

#include "BackupDao.h"

#include "SqlDialect.h"

#include <QFileInfo>

namespace {
const QString kDatabaseList = QStringLiteral("pragma database_list");
const QString kCopyInto = QStringLiteral("VACUUM INTO %1");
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
    ExecSql(kCopyInto.arg(SqlText::Quote(file)));
}

bool BackupDao::IsWhole()
{
    DbRows rows = Select(kQuickCheck);
    return rows.next() && rows.value(0).toString() == QLatin1String("ok") && !rows.next();
}

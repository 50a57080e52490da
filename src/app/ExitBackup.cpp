#include "ExitBackup.h"

#include "BaseDao.h"
#include "DbError.h"
#include "SqlDialect.h"

#include <QDir>
#include <QFile>

namespace ExitBackup {

QString FileName()
{
    return QStringLiteral("数据库备份_运行后.data");
}

QString PreviousFileName()
{
    return QStringLiteral("数据库备份_运行后_上次.data");
}

QString Write(QSqlDatabase db, const QString &folder)
{
    try {
        BaseDao dao(db);
        if (!dao.Dialect().isSQLite())
            return QString();
        QDir dir(folder);
        if (!dir.exists() && !QDir().mkpath(folder))
            return QStringLiteral("无法创建备份文件夹 %1").arg(QDir::toNativeSeparators(folder));
        const QString target = dir.filePath(FileName());
        const QString temp = target + QStringLiteral(".tmp");
        const QString previous = dir.filePath(PreviousFileName());
        QFile::remove(temp);
        dao.ExecSql(QStringLiteral("VACUUM INTO ") + SqlText::Quote(temp));
        if (QFile::exists(target)) {
            QFile::remove(previous);
            if (!QFile::rename(target, previous)) {
                QFile::remove(temp);
                return QStringLiteral("无法替换备份文件 %1").arg(QDir::toNativeSeparators(target));
            }
        }
        if (!QFile::rename(temp, target))
            return QStringLiteral("无法写入备份文件 %1").arg(QDir::toNativeSeparators(target));
        return QString();
    } catch (const DbError &e) {
        return e.Message();
    }
}

} // namespace ExitBackup

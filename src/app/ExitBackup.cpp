#include "ExitBackup.h"

#include "BackupDao.h"
#include "DbError.h"
#include "OwnerOnlyFile.h"
#include "Schema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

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
        BackupDao dao(db);
        if (!dao.IsCopiedHere())
            return QString();
        QDir dir(folder);
        if (!dir.exists() && !OwnerOnlyFile::MakeFolder(folder))
            return QStringLiteral("无法创建备份文件夹 %1").arg(QDir::toNativeSeparators(folder));
        const QString target = dir.filePath(FileName());
        const QString temp = target + QStringLiteral(".tmp");
        const QString previous = dir.filePath(PreviousFileName());
        // Books opened from a backup copy: rotating the copies would replace
        // the very file in use (and strand its journal).
        const QString live = dao.LiveFile();
        for (const QString &copy : {target, previous}) {
            if (!live.isEmpty() && QFileInfo(copy).canonicalFilePath() == live)
                return QStringLiteral("当前使用的数据库就是备份文件 %1,为了不覆盖它,本次没有备份。"
                                      "请把它复制到备份文件夹以外的位置后再使用。")
                    .arg(QDir::toNativeSeparators(copy));
        }
        QFile::remove(temp);
        // The copy is born with mode 0600 (SQLite copies into an empty file).
        if (!OwnerOnlyFile::CreateEmpty(temp))
            return QStringLiteral("无法写入备份文件 %1").arg(QDir::toNativeSeparators(temp));
        dao.CopyInto(temp);
        // A copy that does not read back whole never replaces a good one.
        const QString problem = BackupDao::CheckCopy(temp, Schema::VersionOf(db));
        if (!problem.isEmpty()) {
            QFile::remove(temp);
            return problem;
        }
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

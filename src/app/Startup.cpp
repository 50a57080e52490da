#include "Startup.h"

#include "AppPaths.h"
#include "CommonInfo.h"
#include "DBMgr.h"
#include "DbConnector.h"
#include "DbError.h"
#include "ExitBackup.h"
#include "LumoraIni.h"
#include "TextCipher.h"

#include <QDir>
#include <QFileInfo>

namespace Startup {

namespace {
void adopt(const QSqlDatabase &db, const QString &dataPath, const QString &iniBackup)
{
    const QString backup = iniBackup.isEmpty() ? AppPaths::DefaultBackupDir() : iniBackup;
    WriteIniInfo(dataPath, backup);
    CommonInfo &info = CommonInfo::GetInstance();
    info.DataPath = dataPath;
    info.BakDataPath = backup;
    DBMgr::GetInstance().SetConnection(db);
}

QString databasePassword()
{
    return TextCipher::DecryptText(ReadDatabasePassword(), CommonInfo::GetInstance().CipherKey());
}
} // namespace

QString ConnectionName()
{
    return QStringLiteral("lumora");
}

Outcome OpenBooks()
{
    CommonInfo &common = CommonInfo::GetInstance();
    common.IsClientInstallation = ReadIsClientInstallation();
    common.SharedDataFolder = ReadSharedDataFolder();

    const IniInfo ini = ReadIniInfo();
    Outcome outcome;
    const bool useDefault = ini.DataPath.trimmed().isEmpty();
    const DbLocation location = useDefault ? DbLocation::File(AppPaths::DefaultDatabasePath())
                                           : DbLocation::Parse(ini.DataPath);
    outcome.location = location.ToString();
    QSqlDatabase db;
    try {
        if (useDefault && !QFileInfo::exists(location.path)) {
            db = DbConnector::CreateNew(location, databasePassword(), ConnectionName());
            outcome.created = true;
        } else {
            db = DbConnector::OpenExisting(location, databasePassword(), ConnectionName());
        }
    } catch (const DbConnector::DbOpenError &e) {
        outcome.error = e.Message();
        outcome.problem = e.Problem();
        return outcome;
    } catch (const DbError &e) {
        outcome.error = e.Message();
        return outcome;
    }
    adopt(db, location.ToString(), ini.BakDataPath);
    outcome.opened = true;
    return outcome;
}

void AdoptChosenDatabase(const QString &dataPath, bool create)
{
    const DbLocation location = DbLocation::Parse(dataPath);
    QSqlDatabase db = create
        ? DbConnector::CreateNew(location, databasePassword(), ConnectionName())
        : DbConnector::OpenExisting(location, databasePassword(), ConnectionName());
    adopt(db, location.ToString(), ReadIniInfo().BakDataPath);
}

Notice Explain(DbConnector::OpenProblem problem, const QString &location)
{
    using P = DbConnector::OpenProblem;
    const QString shown = DbLocation::Parse(location).isServer() ? location : QDir::toNativeSeparators(location);
    switch (problem) {
    case P::Missing:
        return {QStringLiteral("找不到数据库 %1,它可能已被移动、改名或删除。").arg(shown),
                QStringLiteral("请点击“浏览”选择数据库文件所在的位置。")};
    case P::Busy:
        return {QStringLiteral("数据库 %1 正被另一个程序使用,暂时无法打开。").arg(shown),
                QStringLiteral("账本没有损坏,请不要新建数据库。请关闭正在使用它的程序"
                               "(例如另一个正在运行的本程序或数据库工具),然后点击“重试”。")};
    case P::Damaged: {
        const QString folder = ReadIniInfo().BakDataPath.isEmpty() ? AppPaths::DefaultBackupDir()
                                                                   : ReadIniInfo().BakDataPath;
        return {QStringLiteral("数据库文件 %1 已损坏(文件不完整或内容出错),不能再使用。").arg(shown),
                QStringLiteral("请不要在它上面继续记账。请打开备份文件夹“数据库备份”(%1),"
                               "把最近的备份“%2”复制到备份文件夹以外的位置,再点击“浏览”选择它。")
                    .arg(QDir::toNativeSeparators(folder), ExitBackup::FileName())};
    }
    case P::Unreadable:
        return {QStringLiteral("没有权限读写数据库文件 %1,或它不是一个普通文件。").arg(shown),
                QStringLiteral("请检查这个文件和它所在文件夹的权限,确保当前用户可以读写它,"
                               "然后点击“重试”。")};
    case P::Foreign:
        return {QStringLiteral("%1 不是本系统的数据库。").arg(shown),
                QStringLiteral("请点击“浏览”选择本系统的数据库文件。")};
    case P::Newer:
        return {QStringLiteral("数据库 %1 由较新版本的程序创建。").arg(shown),
                QStringLiteral("请升级本程序后再打开它。")};
    case P::Unreachable:
        return {QStringLiteral("无法连接数据库服务器 %1。").arg(shown),
                QStringLiteral("账本仍保存在服务器上,并没有丢失。请确认服务器已开启、网络畅通、"
                               "用户名和密码正确,然后点击“重试”。")};
    case P::Other:
        break;
    }
    return {QStringLiteral("无法打开数据库 %1。").arg(shown),
            QStringLiteral("请点击“浏览”重新选择有效的数据库文件。")};
}

bool MayOfferNewBooks(DbConnector::OpenProblem problem)
{
    return problem != DbConnector::OpenProblem::Busy && problem != DbConnector::OpenProblem::Unreachable;
}

bool MayRetry(DbConnector::OpenProblem problem)
{
    using P = DbConnector::OpenProblem;
    return problem == P::Busy || problem == P::Unreadable || problem == P::Unreachable;
}

} // namespace Startup

#include "Startup.h"

#include "AppPaths.h"
#include "CommonInfo.h"
#include "DBMgr.h"
#include "DbConnector.h"
#include "DbError.h"
#include "LumoraIni.h"
#include "TextCipher.h"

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

} // namespace Startup

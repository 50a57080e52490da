/*
 * Keeps this computer's settings in the program's ini file, one key per call through IniFile, at
 * the path AppPaths gives. Two file-local helpers add that path and default to section "Infos".
 * The public functions pair keys into structs or convert them. The network-share warnings live as
 * one '|'-joined list in a single key.
 */
#include "LumoraIni.h"

#include "AppPaths.h"
#include "IniFile.h"

#include <QStringList>

namespace {
const QString kInfos = QStringLiteral("Infos");

// The ini path is fetched again on every call; no file handle or value is kept between calls.
QString read(const QString &key, const QString &section = kInfos)
{
    return IniFile::Read(AppPaths::IniPath(), section, key);
}

void write(const QString &key, const QString &value, const QString &section = kInfos)
{
    IniFile::Write(AppPaths::IniPath(), section, key, value);
}
} // namespace

IniInfo ReadIniInfo()
{
    return {read(QStringLiteral("DataPath")), read(QStringLiteral("BakDataPath"))};
}

void WriteIniInfo(const QString &dataPath, const QString &bakDataPath)
{
    write(QStringLiteral("DataPath"), dataPath);
    write(QStringLiteral("BakDataPath"), bakDataPath);
}

LastLoginInfo ReadLastLogin()
{
    return {read(QStringLiteral("LastLoginUser")), read(QStringLiteral("RememberLastLogin"))};
}

void WriteLastLogin(const QString &user, const QString &remember)
{
    write(QStringLiteral("LastLoginUser"), user);
    write(QStringLiteral("RememberLastLogin"), remember);
    // Earlier versions kept the password here in a form that reads back.
    IniFile::Remove(AppPaths::IniPath(), kInfos, QStringLiteral("LastLoginPass"));
}

int ReadMainModuleId()
{
    bool ok = false;
    const int id = read(QStringLiteral("MainModuleId")).toInt(&ok);
    // Anything but a whole number from 0 to 9 falls back to module 0: "abc", an empty value and
    // "12" all read as 0. So the help module (10) is never restored from here.
    return ok && id >= 0 && id <= 9 ? id : 0;
}

void WriteMainModuleId(int moduleId)
{
    // The id is written unchecked; ReadMainModuleId does the range check when it is read back.
    write(QStringLiteral("MainModuleId"), QString::number(moduleId));
}

QString ReadDatabasePassword()
{
    return read(QStringLiteral("DataPass"), QStringLiteral("Server"));
}

void WriteDatabasePassword(const QString &enciphered)
{
    write(QStringLiteral("DataPass"), enciphered, QStringLiteral("Server"));
}

bool ReadIsClientInstallation()
{
    // The compare ignores case, so "Client" counts too; a missing key reads as empty and so as the
    // host.
    return read(QStringLiteral("Role"), QStringLiteral("Installation")).compare(
               QLatin1String("client"), Qt::CaseInsensitive)
        == 0;
}

QString ReadSharedDataFolder()
{
    return read(QStringLiteral("SharedDataFolder"), QStringLiteral("Installation"));
}

void WriteInstallationRole(bool isClient, const QString &sharedDataFolder)
{
    write(QStringLiteral("Role"), isClient ? QStringLiteral("client") : QStringLiteral("host"),
          QStringLiteral("Installation"));
    // The shared folder is written for a host as well, replacing any earlier value with what the
    // caller passes.
    write(QStringLiteral("SharedDataFolder"), sharedDataFolder, QStringLiteral("Installation"));
}

namespace {
// Paths are kept on one line, separated by '|'.
QStringList networkShareWarnings()
{
    // SkipEmptyParts makes a missing or empty key an empty list, not a list holding one empty
    // path.
    return read(QStringLiteral("NetworkShare"), QStringLiteral("Warnings")).split(QLatin1Char('|'), Qt::SkipEmptyParts);
}
} // namespace

bool WasWarnedAboutNetworkShare(const QString &dataPath)
{
    // The match is exact and case-sensitive: "/data/a.db" and "/data/A.db" are separate entries.
    return networkShareWarnings().contains(dataPath);
}

void RememberNetworkShareWarning(const QString &dataPath)
{
    QStringList paths = networkShareWarnings();
    // A path already listed leaves the file unwritten.
    if (paths.contains(dataPath))
        return;
    paths << dataPath;
    write(QStringLiteral("NetworkShare"), paths.join(QLatin1Char('|')), QStringLiteral("Warnings"));
}

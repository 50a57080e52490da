#pragma once

#include <QString>

// The keys of Lumora.ini in the home folder, section "Infos". Each call opens
// the file, reads or writes, and closes it; a missing file or key reads as
// its default and writing creates the file. Writes throw IniFile::WriteError.
struct IniInfo
{
    QString DataPath;
    QString BakDataPath;
};

// The login remembered on this computer: the name only, never a password.
struct LastLoginInfo
{
    QString LastLoginUser;
    QString RememberLastLogin;
};

IniInfo ReadIniInfo();
void WriteIniInfo(const QString &dataPath, const QString &bakDataPath);
LastLoginInfo ReadLastLogin();
// Also removes a password an earlier version remembered ("LastLoginPass").
void WriteLastLogin(const QString &user, const QString &remember);
int ReadMainModuleId();
void WriteMainModuleId(int moduleId);

// Section "Server": the enciphered password of a PostgreSQL database.
QString ReadDatabasePassword();
void WriteDatabasePassword(const QString &enciphered);

// Section "Installation": "Role" is "client" on a computer that reaches the
// books of another computer; "SharedDataFolder" is that computer's database
// folder as seen from here. Any other role, or none, is the computer that
// holds the database; it is written as "host".
bool ReadIsClientInstallation();
QString ReadSharedDataFolder();
void WriteInstallationRole(bool isClient, const QString &sharedDataFolder);

// Section "Warnings": the database files already warned about as lying on a
// network file system, each told once.
bool WasWarnedAboutNetworkShare(const QString &dataPath);
void RememberNetworkShareWarning(const QString &dataPath);

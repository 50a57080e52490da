#pragma once

#include <QString>

// The home folder holds Lumora.ini, the embedded database Data/Lumora.db and
// the backup folder. It is --home DIR or LUMORA_HOME when given, else the
// executable's folder when that is writable (a portable install), else
// $XDG_DATA_HOME/Lumora.
namespace AppPaths {

QString ResolveHome(const QString &commandLineHome, const QString &environmentHome,
                    const QString &executableDir, const QString &dataLocation);

// Sets the home folder of this run and creates it when missing.
// Returns false when it cannot be created.
bool SetHome(const QString &home);
QString Home();

QString IniPath();
QString DefaultDatabasePath();
// With a trailing "/".
QString DefaultBackupDir();

} // namespace AppPaths

#pragma once

#include <QString>

// The home folder holds Lumora.ini, the embedded database Data/Lumora.db and
// the backup folder. It is --home DIR or LUMORA_HOME when given (an explicit
// choice wins), else the executable's folder when a file named "portable"
// stands beside the executable (a portable install), else
// $XDG_DATA_HOME/Lumora (by default ~/.local/share/Lumora). A writable
// program folder alone does not make a portable install: a user's own prefix
// or a run as root is writable too.
namespace AppPaths {

// The file whose presence beside the executable makes a portable install.
inline constexpr const char *PortableMarker = "portable";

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

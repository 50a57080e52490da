/*
 * Decides where this run keeps its files and builds paths under that folder. ResolveHome takes the
 * first usable source: the command line, then the environment, then the executable folder holding
 * the portable marker, then the data location. SetHome stores the absolute folder, and Home and
 * the three path functions append fixed names to it; before SetHome runs, those paths start at
 * "/".
 */
#include "AppPaths.h"

#include "OwnerOnlyFile.h"

#include <QDir>
#include <QFileInfo>

namespace AppPaths {

namespace {
QString &home()
{
    static QString h;
    return h;
}
} // namespace

QString ResolveHome(const QString &commandLineHome, const QString &environmentHome,
                    const QString &executableDir, const QString &dataLocation)
{
    if (!commandLineHome.isEmpty())
        return QDir::cleanPath(QDir::fromNativeSeparators(commandLineHome));
    if (!environmentHome.isEmpty())
        return QDir::cleanPath(QDir::fromNativeSeparators(environmentHome));
    if (!executableDir.isEmpty()
        && QFileInfo(QDir(executableDir).filePath(QString::fromLatin1(PortableMarker))).isFile())
        return QDir::cleanPath(executableDir);
    return QDir::cleanPath(dataLocation);
}

bool SetHome(const QString &dir)
{
    // A relative folder is made absolute against the current directory at this moment.
    home() = QDir(dir).absolutePath();
    return OwnerOnlyFile::MakeFolder(home());
}

QString Home()
{
    return home();
}

QString IniPath()
{
    return home() + QStringLiteral("/Lumora.ini");
}

QString DefaultDatabasePath()
{
    return home() + QStringLiteral("/Data/Lumora.db");
}

QString DefaultBackupDir()
{
    return home() + QStringLiteral("/数据库备份/");
}

} // namespace AppPaths

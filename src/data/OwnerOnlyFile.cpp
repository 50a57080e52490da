/*
 * Creates files and folders that only their owner can reach. CreateEmpty makes a new empty file
 * with the owner-only mode and then sets that mode again by path. Restrict applies the mode to a
 * file that already exists. MakeFolder builds a missing chain of folders from the top down and
 * closes each new folder to everyone but the owner.
 */
#include "OwnerOnlyFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

namespace OwnerOnlyFile {

bool CreateEmpty(const QString &path)
{
    QFile file(path);
    // NewOnly refuses an existing file; the mode is set before anything is
    // written into it.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly, Permissions))
        return false;
    file.close();
    // The mode given to open can be narrowed by the process umask, so it is set again explicitly;
    // this second step decides what the function returns.
    return Restrict(path);
}

bool Restrict(const QString &path)
{
    return QFile::setPermissions(path, Permissions);
}

bool MakeFolder(const QString &path)
{
    QStringList missing;
    // Walks up from the cleaned absolute path and prepends each folder that does not exist, so the
    // list runs from the topmost missing folder down. The parent check stops at the root, whose
    // path is itself.
    for (QString dir = QDir::cleanPath(QFileInfo(path).absoluteFilePath()); !QFileInfo::exists(dir);
         dir = QFileInfo(dir).path()) {
        missing.prepend(dir);
        if (QFileInfo(dir).path() == dir)
            break;
    }
    for (const QString &dir : std::as_const(missing)) {
        // A failed mkdir is still accepted when the folder exists afterwards, for instance when it
        // was created in the meantime.
        if (!QDir().mkdir(dir) && !QFileInfo(dir).isDir())
            return false;
        QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    return QFileInfo(path).isDir();
}

} // namespace OwnerOnlyFile

#include "OwnerOnlyFile.h"

#include <QFile>

namespace OwnerOnlyFile {

bool CreateEmpty(const QString &path)
{
    QFile file(path);
    // NewOnly refuses an existing file; the mode is set before anything is
    // written into it.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly, Permissions))
        return false;
    file.close();
    return Restrict(path);
}

bool Restrict(const QString &path)
{
    return QFile::setPermissions(path, Permissions);
}

} // namespace OwnerOnlyFile

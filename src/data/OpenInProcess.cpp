#include "OpenInProcess.h"

#include <QFile>

#include <dirent.h>
#include <sys/stat.h>

namespace OpenInProcess {

bool Holds(const QString &path)
{
    struct stat file = {};
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &file) != 0)
        return false;
    // Each entry of /proc/self/fd stands for one open descriptor; stat()
    // follows it to the file it refers to without opening anything.
    DIR *fds = ::opendir("/proc/self/fd");
    if (!fds)
        return false;
    bool held = false;
    while (const dirent *entry = ::readdir(fds)) {
        if (entry->d_name[0] == '.')
            continue;
        struct stat open = {};
        const QByteArray link = QByteArrayLiteral("/proc/self/fd/") + entry->d_name;
        if (::stat(link.constData(), &open) == 0 && open.st_dev == file.st_dev && open.st_ino == file.st_ino) {
            held = true;
            break;
        }
    }
    ::closedir(fds);
    return held;
}

bool HoldsBooks(const QString &books)
{
    return Holds(books) || Holds(books + QStringLiteral("-wal")) || Holds(books + QStringLiteral("-shm"));
}

} // namespace OpenInProcess

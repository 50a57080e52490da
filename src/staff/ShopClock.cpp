/*
 * Provides a replaceable local clock and a way to read the time of the computer holding a shared
 * folder. installed() holds a function-local static that tests can swap, and an empty function
 * falls back to the real clock. FolderTime creates a temporary file in the folder, writes to it,
 * reads its modification time and removes it again. Any failure returns the 1899 value, which
 * IsAvailable rejects.
 */
#include "ShopClock.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace ShopClock {
namespace {
LocalClock &installed()
{
    static LocalClock clock;
    return clock;
}
} // namespace

QDateTime LocalNow()
{
    const LocalClock &clock = installed();
    return clock ? clock() : QDateTime::currentDateTime();
}

LocalClock InstallLocalClock(LocalClock clock)
{
    // The old clock is moved out before the new one is stored, so the caller can put it back
    // later.
    LocalClock previous = std::move(installed());
    installed() = std::move(clock);
    return previous;
}

QDateTime Unavailable()
{
    return QDateTime(QDate(1899, 1, 1), QTime(0, 0));
}

bool IsAvailable(const QDateTime &time)
{
    return time.isValid() && time >= QDateTime(QDate(1900, 1, 1), QTime(0, 0));
}

QString FolderTimeFile(const QString &folder, int userId)
{
    return QDir(folder).filePath(QStringLiteral("$832923610389123847313212") + QString::number(userId)
                                 + QStringLiteral(".tmp"));
}

QDateTime FolderTime(const QString &folder, int userId)
{
    if (folder.trimmed().isEmpty())
        return Unavailable();
    const QString name = FolderTimeFile(folder, userId);
    // Removing any leftover first makes sure the stamp comes from this write.
    QFile::remove(name);
    QFile file(name);
    if (!file.open(QIODevice::ReadWrite)) {
        qWarning().noquote() << "the shop's time cannot be had from" << name << ":" << file.errorString();
        return Unavailable();
    }
    // Writing makes the computer that holds the folder stamp the file now.
    file.write("0", 1);
    // The flush pushes the byte to the folder before the stamp is read; while it is still
    // buffered, the file has not been touched.
    file.flush();
    const QDateTime stamp = QFileInfo(name).fileTime(QFileDevice::FileModificationTime).toLocalTime();
    file.close();
    QFile::remove(name);
    if (!stamp.isValid()) {
        qWarning().noquote() << "the time stamp of" << name << "cannot be read";
        return Unavailable();
    }
    // Milliseconds are dropped so the result has whole seconds.
    return QDateTime(stamp.date(), QTime(stamp.time().hour(), stamp.time().minute(), stamp.time().second()));
}

} // namespace ShopClock

#pragma once

#include <QDateTime>
#include <QString>
#include <functional>

// The clocks attendance is kept by.
namespace ShopClock {

// This computer's clock (local time). Tests put another clock in its place.
QDateTime LocalNow();
using LocalClock = std::function<QDateTime()>;
// Installs `clock` as this computer's clock (an empty function restores the
// real one) and returns the one it replaces.
LocalClock InstallLocalClock(LocalClock clock);

// The answer when the shop's time cannot be had: 1 January 1899.
QDateTime Unavailable();
// True for a time on or after 1 January 1900: every caller treats an earlier
// one as a failure to get the shop's time.
bool IsAvailable(const QDateTime &time);

// The time of the computer that holds `folder`: the last-write time stamp
// (local time, whole seconds) of the temporary file
// folder/$832923610389123847313212<userId>.tmp, created for the purpose and
// deleted again. Unavailable() when the file cannot be created or its time
// cannot be read.
QDateTime FolderTime(const QString &folder, int userId);
// The name of that temporary file.
QString FolderTimeFile(const QString &folder, int userId);

} // namespace ShopClock

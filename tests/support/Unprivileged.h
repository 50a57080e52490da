#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

// Checks that depend on file permissions mean nothing to root, and CI runs the
// tests as root. These helpers run such a check as an ordinary user: as root,
// in a forked child that has dropped to the unprivileged account 65534
// ("nobody"); otherwise right here, as the user running the tests.
namespace Unprivileged {

bool RunningAsRoot();

// Runs `work` as an unprivileged user and returns what it returned. In the
// child nothing may be asserted: `work` reports what it saw and the caller
// checks it. A child that dies returns "child failed: ...".
QByteArray Run(const std::function<QByteArray()> &work);

// Gives the folder `path` and everything below it to the user Run works as
// (nothing to do unless running as root).
void HandOver(const QString &path);

} // namespace Unprivileged

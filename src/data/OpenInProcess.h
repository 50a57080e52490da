#pragma once

#include <QString>

// SQLite's locks on a database file are POSIX record locks: they belong to
// the process, and closing ANY descriptor of the file, however it was
// opened, drops every one of them. While this process has the books open,
// nothing may open and close the books file (or its -wal and -shm files)
// beside the engine. These tell whether it has them open, only by looking at
// its own descriptors (never by opening the file).
namespace OpenInProcess {

// True when a descriptor of this process refers to the file at `path` (the
// same file, whatever name it was opened by).
bool Holds(const QString &path);

// True when this process holds the books file `books`, its "-wal" or its
// "-shm" file open.
bool HoldsBooks(const QString &books);

} // namespace OpenInProcess

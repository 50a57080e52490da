#pragma once

#include <QString>

// Whether a file lives on a network file system, read from the mount table
// (the text of /proc/self/mounts: "device mount-point type options dump
// pass" per line, with blanks in names written as \040 and the like).
namespace NetworkMounts {

// The file system type of the mount that holds `path`: the longest mount
// point that is `path` itself or one of its parent folders. Empty when no
// line of the table holds it. `path` should be absolute and free of
// symbolic links.
QString FileSystemOf(const QString &mountTable, const QString &path);

// Whether `type` (as the mount table names it) reaches its files over the
// network: NFS, SMB/CIFS, SSHFS and the other remote file systems.
bool IsNetworkType(const QString &type);

// The network file system type that holds `path`, or empty when it is local.
QString NetworkTypeOf(const QString &mountTable, const QString &path);

} // namespace NetworkMounts

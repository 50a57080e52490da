#pragma once

#include "BooksCheck.h"
#include "DbLocation.h"

#include <QDateTime>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// The backup folder as the backup window sees it: the copies in it, a copy
// taken on demand with its SHA-256 checksum beside it, the rotation of the
// copies taken on demand, and bringing embedded books back from one of them.
// Embedded books are copied as files (".data"); books on a server as pg_dump
// custom-format dumps (".dump").
namespace BackupShelf {

// "数据备份_20261213_091500.data" (".dump" for a server).
QString FileName(const QDateTime &when, bool server);
// "恢复前备份_20261213_091500.data": the live books just before a restore.
QString SafetyFileName(const QDateTime &when);
// Where the checksum of `copy` is kept: beside it, with ".sha256" appended.
QString ChecksumPath(const QString &copy);

enum class Checksum { Missing, Matches, Differs };
// Writes the checksum file of `copy`. Throws DbError when it cannot.
void WriteChecksum(const QString &copy);
Checksum CompareChecksum(const QString &copy);

struct Copy
{
    QString path;
    QString name;
    QDateTime when;           // from a timestamped name, else the file's time
    qint64 size = 0;
    int version = 0;          // the books' schema version; 0 when not known (a dump)
    bool timestamped = false; // one of the copies the rotation looks after
    Checksum checksum = Checksum::Missing;
    QString problem;          // why the copy cannot be trusted; empty when it checks out
};

// Every copy in `folder` (".data" files, or ".dump" files for a server),
// newest first, each opened and checked: an embedded copy whole, of this
// program and of a known version; a dump read by pg_restore --list; the
// checksum compared when a checksum file is there.
QList<Copy> List(const QString &folder, bool server);

// How many timestamped copies are kept: a setting of the books (all computers
// sharing them keep the same number).
constexpr int DefaultKeepCount = 10;
int KeepCount(QSqlDatabase db);
void SetKeepCount(QSqlDatabase db, int count);

// Removes the oldest timestamped copies (and their checksums) beyond `keep`;
// any other file, the exit's copies and books this program has open among
// them, is never touched. Returns what was removed.
QStringList Rotate(const QString &folder, bool server, int keep);

// Takes a copy of the open books now: an online copy checked whole (or a
// dump checked by pg_restore), its checksum beside it, then the rotation.
// Returns the copy's path; throws DbError saying why (nothing is left
// behind). A server copy needs pg_dump and pg_restore on this computer.
QString TakeNow(QSqlDatabase db, const DbLocation &location, const QString &password, const QString &folder);

// What is known of a copy before it may replace the live books. For a dump,
// only its checksum and its table of contents are read here; its books are
// checked once restored into their new database.
struct Verdict
{
    QString refusal;           // non-empty: the copy must not be restored
    bool unverifiable = false; // no checksum file: bytes cannot be confirmed
    int version = 0;
    QList<BooksFinding> findings; // the self-check of the books in the copy
};
Verdict Examine(const QString &copy);

// Whether a program other than this one has the embedded books `file` open.
// Every connection in WAL mode keeps a read lock on the books' shared-memory
// file as long as it is open; the lock is asked about (never taken), so this
// must run while this process has no connection of its own to the file.
bool HeldElsewhere(const QString &file);

// Replaces the live embedded books `liveFile` (open on the shared connection)
// by the copy `copy`: the copy is examined (a refusal throws), prepared in
// the books' folder under a temporary name and checked; the live connection
// is checkpointed and closed; a restore is refused while another program has
// the books open; a checked safety copy of the live books is written into
// `folder`; then the prepared copy is renamed over the live file and the
// shared connection opened on it. Returns the safety copy's path. Throws
// DbError saying which step failed; the live books are then as they were and
// the shared connection open on them again.
QString Restore(const QString &copy, const QString &liveFile, const QString &folder);

// A restore stopped part-way (the program killed, the power gone) leaves
// hidden files beside the books: the copy prepared to replace them
// (".恢复中_….tmp") and the replaced books kept aside (".恢复前_….tmp").
// Run before the books in `liveFile`'s folder are opened: removes those
// files (the books are whole either way: not yet replaced, or replaced after
// their safety copy was written) and returns what the user is told; empty
// when no restore was left unfinished.
QString FinishInterruptedRestore(const QString &liveFile);

// Books on a server are restored into a new database, never over the live
// one. The name proposed for it: "<live database>_restored_20261213_091500".
QString ProposedDatabaseName(const DbLocation &live, const QDateTime &when);

// Restores the dump `copy` (examined first: a refusal throws) into the new
// database `target`, which must not exist yet, and checks the books there:
// of this program, of a version this program knows. Returns the self-check's
// findings on them. Throws DbError saying which step failed; the new
// database is then dropped again. The live books are never touched.
QList<BooksFinding> RestoreServerCopy(const QString &copy, const DbLocation &target, const QString &password);
// Drops the new database of a restore the user chose not to use.
void DiscardServerCopy(const DbLocation &target, const QString &password);
// Marks the live books `live` as replaced by `target`: no computer opens them
// for booking any more, and each is told the new location.
void MarkReplaced(QSqlDatabase live, const DbLocation &target);

} // namespace BackupShelf

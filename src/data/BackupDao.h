#pragma once

#include "BaseDao.h"

#include <QString>

// What the exit backup asks of the embedded database. Every operation throws
// DbError when the database rejects it.
class BackupDao : public BaseDao
{
public:
    using BaseDao::BaseDao;

    // True for the embedded (SQLite) database, the only one copied here; a
    // database on a server is backed up by its server.
    bool IsCopiedHere() const;
    // The canonical path of the file the books live in, or an empty text
    // when there is none (a database in memory).
    QString LiveFile();
    // Writes a consistent copy of the whole database into `file`, which must
    // not exist yet. Safe while the database runs in WAL mode.
    void CopyInto(const QString &file);
    // Moves everything in the write-ahead log into the database file and
    // empties the log, so the file alone holds the books.
    void Checkpoint();
    // True when the engine finds every page of the database whole (run on a
    // connection to a copy before the copy is trusted).
    bool IsWhole();

    // Opens the copy `file` read only on a connection of its own and checks
    // that it is whole and of schema version `version`. The problem in
    // words; empty when the copy may be trusted.
    static QString CheckCopy(const QString &file, int version);
};

#pragma once

#include "DbLocation.h"

#include <QSqlDatabase>
#include <QString>

// The copy of the books taken before their schema is upgraded, so that the
// books as they were can always be had back. An embedded file gets a copy by
// the engine's online backup, checked whole and of the old version before it
// counts; a server database gets a dump in the custom format by pg_dump,
// checked readable by pg_restore.
namespace UpgradeBackup {

// "升级前备份_v1_20261213_064500.data" (".dump" for a server database).
QString FileName(int fromVersion, bool server);

// Takes the copy of the open books `db` (of schema version `fromVersion`)
// into `folder`; when `folder` is empty, beside an embedded file, or in the
// user's data folder for a server. Returns the copy's path; throws DbError
// saying why when no checked copy could be taken (nothing is left behind).
QString Take(QSqlDatabase db, const DbLocation &location, const QString &password, int fromVersion,
             const QString &folder);

// The copy of embedded books `db` written by the engine's online backup into
// `target` (under a temporary name first), checked whole and of schema
// version `version` before it takes the name. Returns `target`; throws
// DbError saying why (nothing is left behind).
QString CopyFile(QSqlDatabase db, const QString &target, int version);

// The same for server books: a pg_dump custom-format dump, checked by
// CheckDump before it takes the name.
QString DumpServer(const DbLocation &location, const QString &password, const QString &target);

// Whether pg_restore reads the dump `file` whole and finds the books' tables
// in it: the problem in words, empty when the dump may be trusted.
QString CheckDump(const QString &file);

// Restores the dump `file` into the existing, empty server database
// `location` with pg_restore, in one transaction, the restored objects owned
// by the login that restores them. Throws DbError with pg_restore's words;
// the database is then as empty as before.
void RestoreDump(const QString &file, const DbLocation &location, const QString &password);

// Whether this computer has the tools a copy of server books needs
// (pg_dump and pg_restore, Debian's postgresql-client).
bool ServerToolsInstalled();

} // namespace UpgradeBackup

#pragma once

#include "DbConnector.h"
#include "LumoraIni.h"

#include <QString>

// Finding and opening the books at start-up, before any window is shown.
namespace Startup {

// The name of the shared connection handed to DBMgr.
QString ConnectionName();

struct Outcome
{
    bool opened = false;
    bool created = false;   // the embedded default database was created now
    QString location;       // what was opened or tried
    QString error;          // why it could not be opened
    DbConnector::OpenProblem problem = DbConnector::OpenProblem::Other;
    // A restore left unfinished by the last run was cleared away before the
    // books were opened: what the user is told (empty when there was none).
    QString restoreNotice;
};

// What the user is told about books that could not be opened: what is wrong
// and what to do, in plain words.
struct Notice
{
    QString message;
    QString advice;
};
Notice Explain(DbConnector::OpenProblem problem, const QString &location);

// Whether offering to create new books makes sense: never when the books are
// only held by another program or the server does not answer, since they are
// not lost.
bool MayOfferNewBooks(DbConnector::OpenProblem problem);
// Whether trying the same books again may help.
bool MayRetry(DbConnector::OpenProblem problem);

// The books a start opens: the database the ini file names, else the
// embedded default in the home folder.
DbLocation BooksLocation(const IniInfo &ini);

// Reads the ini file and opens the database it names. With no database named
// and none at the default path, creates the embedded default with the schema
// and the delivered rows. On success "DataPath" and "BakDataPath" are written
// to the ini file and kept in CommonInfo, and DBMgr holds the connection.
// Throws IniFile::WriteError when the ini file cannot be written.
Outcome OpenBooks();

// Opens the database chosen in the find-database window (or creates a new one
// there when `create` is set) and adopts it as OpenBooks does; a non-empty
// "BakDataPath" is kept. Throws DbError (nothing is adopted then); a database
// that cannot be opened throws DbConnector::DbOpenError.
void AdoptChosenDatabase(const QString &dataPath, bool create);

// The same for books on a server chosen in the windows, reached with
// `password` (not the one of the ini file). On success the password is kept
// in the ini file as RememberDatabasePassword does.
void AdoptChosenServer(const DbLocation &location, const QString &password);

// The database server's password as kept in the ini file, deciphered.
QString DatabasePassword();
// Keeps the server's password enciphered in the ini file; an empty one
// removes it, so libpq's ~/.pgpass applies.
void RememberDatabasePassword(const QString &password);

// What the connection test found, in plain words for a message box.
// `usable` is set when the books can be used as they are (or after the
// upgrade this program makes).
QString ProbeReport(const DbConnector::ProbeAnswer &answer, const DbLocation &location, bool *usable);

// The warning due for embedded books on a network file system (NFS, SMB and
// the like, found in `mountTable`, the text of /proc/self/mounts): empty for
// server books, a local file, or a file already warned about. A warning
// returned is remembered in the ini file, so each database path is told once.
QString NetworkShareWarning(const QString &dataPath, const QString &mountTable);

// The warning due when the books just opened at `dataPath` take no changes
// (a write-protected file or folder, a server that lets this login only
// read): what it means and what to do. Empty when they can be written, or
// when another computer's save keeps the question open.
QString ReadOnlyWarning(QSqlDatabase db, const QString &dataPath);

// The question asked before server books are upgraded on a computer that
// cannot copy them first.
QString UpgradeWithoutCopyQuestion();

// What the user is told after books of an older version were opened: where
// the copy taken before the upgrade is, or why the books were not upgraded.
// Empty when there is nothing to tell. `warning` is set when it is a warning.
QString UpgradeNotice(const DbConnector::UpgradeNote &note, bool *warning);

// The mount table of this computer (empty when it cannot be read).
QString ReadMountTable();

} // namespace Startup

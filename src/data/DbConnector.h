#pragma once

#include "DbError.h"
#include "DbLocation.h"

#include <QSqlDatabase>
#include <QString>

#include <functional>

namespace DbConnector {

// Why the books could not be opened; start-up and the find-database window
// give each its own message and advice.
enum class OpenProblem {
    Missing,     // no such file, or no such database on the server
    Busy,        // another program holds the file locked
    Damaged,     // the file is cut short, malformed or its header is broken
    Unreadable,  // no permission to read (or write) it, or not a plain file
    Foreign,     // not SQLite at all, or a database without this program's tables
    Newer,       // made by a newer version of this program
    NotUpgraded, // an older version that could not be upgraded now (LastUpgrade() says why)
    Unreachable, // the database server does not answer (down, refused, timed out, unknown host)
    LoginRefused, // the server answered but refused the user name or password
    Replaced,    // the books were restored into another database, which is to be used instead
    Other,
};

// A database that could not be opened: what kind of problem, and the
// engine's own words (Message()).
class DbOpenError : public DbError
{
public:
    DbOpenError(OpenProblem problem, const QString &message)
        : DbError(message, QString(), problem == OpenProblem::Replaced ? Kind::Replaced : Kind::Other),
          m_problem(problem)
    {
    }
    OpenProblem Problem() const { return m_problem; }

private:
    OpenProblem m_problem;
};

// Opens and creates the books. Path and password reach the driver as separate
// settings, never spliced into one connection text. All functions throw
// DbError with a message for the user; on failure no connection is left
// registered under `connectionName`.

// Opens an existing database of this program. Never creates a file: a
// missing, busy, damaged, unreadable or foreign file (or a server database
// without our tables, or a server that does not answer) is refused with
// DbOpenError saying which.
QSqlDatabase OpenExisting(const DbLocation &location, const QString &password,
                          const QString &connectionName);

// Opens existing books only to read them: an SQLite file read-only, a server
// session whose transactions are read-only. Refused as OpenExisting refuses,
// but never upgrades: books of an older version open as they are
// (Schema::VersionOf tells which).
QSqlDatabase OpenForReading(const DbLocation &location, const QString &password,
                            const QString &connectionName);

// Opens the embedded copy `file` of the books (a backup) only to read it,
// as a file no program changes meanwhile: nothing is written beside it, not
// even the journal files a reader of books in WAL mode leaves. Refused as
// OpenForReading refuses, and also when this process has `file` open as its
// books.
QSqlDatabase OpenCopy(const QString &file, const QString &connectionName);

// Creates a new database with the whole schema and the delivered rows, then
// opens it. An SQLite file must not exist yet (its folder is created); it is
// built under a temporary name and renamed into place when complete. A
// server database must exist and hold no tables of ours.
// How long a statement waits for another computer's lock before it gives up
// as busy (10 seconds unless set): SQLite's busy time-out, and on PostgreSQL
// the lock time-out and the time a session may stay idle inside a
// transaction. Applies to connections opened afterwards.
void SetBusyTimeout(int milliseconds);
int BusyTimeout();

// Books restored from a backup into a new database leave this setting in the
// old database, naming the new one's location: the old books then refuse to
// be opened for booking (OpenProblem::Replaced), on every computer.
QString ReplacedBySetting();
// The location named by the books last refused as replaced.
QString LastReplacement();
// Throws DbOpenError (Replaced) naming the new books when `db` holds books
// that were replaced.
void RefuseIfReplaced(QSqlDatabase db, const QString &shownLocation);

// Books of an older schema version are upgraded when opened, but only after
// a checked copy of them is taken (UpgradeBackup) into this folder; when it
// is empty, beside an embedded file, or the user's data folder for a server.
void SetUpgradeBackupFolder(const QString &folder);

// What became of older books at the last opening. Books whose copy or
// upgrade failed are used as they are and tried again at the next opening.
struct UpgradeNote
{
    enum class Result {
        None,        // the books were of the current version
        Upgraded,    // copied to `backupFile`, then upgraded
        NotBackedUp, // no copy could be taken: not upgraded (`message` says why)
        Failed,      // copied, but the upgrade itself failed and was undone
        UpgradedWithoutCopy, // server books on a computer without the copy tools, the user agreeing
    };
    Result result = Result::None;
    int fromVersion = 0;
    QString backupFile;
    QString message;
};
UpgradeNote LastUpgrade();

// Asked when server books of an older version are opened on a computer that
// cannot copy them first (no pg_dump): true upgrades them without a copy.
// Unset, or false, they are used as they are, not upgraded.
using UpgradeConsent = std::function<bool()>;
void SetUpgradeWithoutCopyConsent(UpgradeConsent consent);

QSqlDatabase CreateNew(const DbLocation &location, const QString &password,
                       const QString &connectionName);

// Opens a connection the server dropped again, with the session settings.
// Throws DbError (ConnectionLost) when the server does not answer.
void Reopen(QSqlDatabase &db);

// How long a connection attempt waits for a database server before it gives up.
constexpr int ConnectTimeoutSeconds = 5;

// Creates an empty database on a PostgreSQL server with the UTF8 encoding and
// the "C" collation the program's text order relies on; `maintenance` names
// an existing database to connect to for that.
void CreateServerDatabase(const DbLocation &location, const QString &password,
                          const QString &maintenanceDatabase = QStringLiteral("postgres"));
void DropServerDatabase(const DbLocation &location, const QString &password,
                        const QString &maintenanceDatabase = QStringLiteral("postgres"));

// The login may not do what was asked on the server (SQLSTATE 42501), such
// as creating a database.
class NotPermittedError : public DbError
{
public:
    using DbError::DbError;
};

// What a connection test found at a location, without creating or changing
// anything; the connection it made is released again. A server that does
// not answer gives up after ConnectTimeoutSeconds.
struct ProbeAnswer
{
    enum class Kind {
        NoAnswer,     // no server on the port, unknown host, timed out
        LoginRefused, // wrong user or password, or the user may not log in
        NoDatabase,   // the server answered, but there is no such database (or no such file)
        Empty,        // the database exists and holds no tables
        Foreign,      // it holds tables, but not this program's
        Ours,         // books of this program, of schema `version`
        Failed,       // anything else (an unreadable or damaged file, a failed read)
    };
    Kind kind = Kind::Failed;
    int version = 0;
    QString detail; // the engine's own words
};
ProbeAnswer Probe(const DbLocation &location, const QString &password);

// New books on a server: creates the database (see CreateServerDatabase)
// when it is missing, uses it when it exists and is empty, then creates the
// schema and delivered rows and opens it as CreateNew does. A database that
// already holds books of ours or other tables is refused untouched
// (DbOpenError). A login that may not create databases gets
// NotPermittedError; CreatedbCommand is then what to ask the server's
// administrator to run.
QSqlDatabase CreateServerBooks(const DbLocation &location, const QString &password,
                               const QString &connectionName);
QString CreatedbCommand(const DbLocation &location);

// New books at either kind of location: CreateServerBooks or CreateNew.
QSqlDatabase CreateBooks(const DbLocation &location, const QString &password, const QString &connectionName);

} // namespace DbConnector

#pragma once

#include "DbLocation.h"

#include <QSqlDatabase>
#include <QString>

// Opens and creates the books. Path and password reach the driver as separate
// settings, never spliced into one connection text. All functions throw
// DbError with a message for the user; on failure no connection is left
// registered under `connectionName`.
namespace DbConnector {

// Opens an existing database of this program. Never creates a file: a
// missing, unreadable or foreign file (or a server database without our
// tables) is refused.
QSqlDatabase OpenExisting(const DbLocation &location, const QString &password,
                          const QString &connectionName);

// Creates a new database with the whole schema and the delivered rows, then
// opens it. An SQLite file must not exist yet (its folder is created); it is
// built under a temporary name and renamed into place when complete. A
// server database must exist and hold no tables of ours.
QSqlDatabase CreateNew(const DbLocation &location, const QString &password,
                       const QString &connectionName);

// Creates an empty database on a PostgreSQL server with the UTF8 encoding and
// the "C" collation the program's text order relies on; `maintenance` names
// an existing database to connect to for that.
void CreateServerDatabase(const DbLocation &location, const QString &password,
                          const QString &maintenanceDatabase = QStringLiteral("postgres"));
void DropServerDatabase(const DbLocation &location, const QString &password,
                        const QString &maintenanceDatabase = QStringLiteral("postgres"));

} // namespace DbConnector

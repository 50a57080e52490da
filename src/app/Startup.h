#pragma once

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
};

// Reads the ini file and opens the database it names. With no database named
// and none at the default path, creates the embedded default with the schema
// and the delivered rows. On success "DataPath" and "BakDataPath" are written
// to the ini file and kept in CommonInfo, and DBMgr holds the connection.
// Throws IniFile::WriteError when the ini file cannot be written.
Outcome OpenBooks();

// Opens the database chosen in the find-database window (or creates a new one
// there when `create` is set) and adopts it as OpenBooks does; a non-empty
// "BakDataPath" is kept. Throws DbError (nothing is adopted then).
void AdoptChosenDatabase(const QString &dataPath, bool create);

} // namespace Startup

#pragma once

#include <QString>

// Where the books live: an SQLite file (the embedded default) or a database
// on a PostgreSQL server, written as postgresql://user@host:port/dbname.
struct DbLocation
{
    enum class Kind { SQLiteFile, PostgreSQL };

    Kind kind = Kind::SQLiteFile;
    QString path;      // SQLite file
    QString host;      // PostgreSQL
    int port = 5432;
    QString database;
    QString user;

    static DbLocation Parse(const QString &dataPath);
    static DbLocation File(const QString &path);
    bool isServer() const { return kind == Kind::PostgreSQL; }
    // The text stored as "DataPath" and shown to users.
    QString ToString() const;
};

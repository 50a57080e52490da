#pragma once

#include "QtPrinters.h"
#include "SqlDialect.h"

#include <QSqlDatabase>
#include <QString>
#include <QTemporaryDir>
#include <string>
#include <tuple>
#include <memory>

// A fresh database made by the real schema code for one test: an SQLite file
// in a temporary folder, or a new database on the PostgreSQL server named by
// LUMORA_TEST_PG (postgresql://user@host:port/maintenance-db). Dropped again
// when the object goes away.
class TestDatabase
{
public:
    using Engine = SqlDialect::Engine;

    // True when a PostgreSQL server is configured for the tests.
    static bool ServerConfigured();
    static QString EngineName(Engine engine);

    // Creates the database; `asShared` also hands it to DBMgr.
    explicit TestDatabase(Engine engine, bool asShared = true);
    ~TestDatabase();

    QSqlDatabase db() const;
    const QString &connectionName() const { return m_connection; }
    // The DataPath text that opens this database.
    QString location() const { return m_location; }
    // A second, independent connection to the same database.
    QSqlDatabase openSecondConnection(const QString &name) const;
    // Opens the books once more on a connection of their own, as a start of
    // the program would (upgrading older books, with the copy taken into a
    // throw-away folder), and returns the schema version they are then at.
    int versionAfterReopening() const;

private:
    Engine m_engine;
    bool m_shared;
    QString m_connection;
    QString m_location;
    QString m_serverDb;
    std::unique_ptr<QTemporaryDir> m_dir;
};

// The name of a test instantiated for an (engine, seed) pair: "SQLite_seed3".
template <typename Info> std::string EngineAndSeedName(const Info &info)
{
    return TestDatabase::EngineName(std::get<0>(info.param)).toStdString() + "_seed"
        + std::to_string(std::get<1>(info.param));
}

// Value-parameterised suites run once per engine; PostgreSQL is skipped when
// no server is configured.
#define LUMORA_SKIP_WITHOUT_ENGINE(engine)                                                           \
    do {                                                                                             \
        if ((engine) == SqlDialect::Engine::PostgreSQL && !TestDatabase::ServerConfigured())        \
            GTEST_SKIP() << "LUMORA_TEST_PG is not set";                                             \
    } while (0)

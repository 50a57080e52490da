/*
 * Makes one fresh database per test through DbConnector: an SQLite file below a temporary folder,
 * or a database `lumora_test_<hex>` created via the maintenance database from LUMORA_TEST_PG. The
 * Qt connection `test-<hex>` belongs to the object and, when shared, is handed to DBMgr. The
 * destructor resets DBMgr only if DBMgr still holds this connection, then releases the connection
 * and drops the server database. `versionAfterReopening` opens a second connection with upgrade
 * backups sent to a temporary folder.
 */
#include "TestDatabase.h"

#include "DBMgr.h"
#include "Schema.h"
#include "DbConnector.h"
#include "DbError.h"

#include <QUuid>
#include <stdexcept>

namespace {
DbLocation serverLocation()
{
    return DbLocation::Parse(qEnvironmentVariable("LUMORA_TEST_PG"));
}
} // namespace

bool TestDatabase::ServerConfigured()
{
    return !qEnvironmentVariableIsEmpty("LUMORA_TEST_PG");
}

QString TestDatabase::EngineName(Engine engine)
{
    return engine == Engine::SQLite ? QStringLiteral("SQLite") : QStringLiteral("PostgreSQL");
}

TestDatabase::TestDatabase(Engine engine, bool asShared) : m_engine(engine), m_shared(asShared)
{
    // The same 16 hex digits name both the Qt connection and the server database.
    const QString unique = QUuid::createUuid().toString(QUuid::Id128).left(16);
    m_connection = QStringLiteral("test-") + unique;
    try {
        if (engine == Engine::SQLite) {
            m_dir = std::make_unique<QTemporaryDir>();
            // The file sits in a subfolder with a non-ASCII name below the temporary folder.
            m_location = m_dir->path() + QStringLiteral("/数据/Lumora.db");
            DbConnector::CreateNew(DbLocation::File(m_location), QString(), m_connection);
        } else {
            DbLocation loc = serverLocation();
            const QString maintenance = loc.database;
            // The maintenance database from the variable is kept, because creating and dropping go
            // through it.
            loc.database = QStringLiteral("lumora_test_") + unique;
            DbConnector::CreateServerDatabase(loc, QString(), maintenance);
            // Set only after creation succeeds, so the destructor drops only a database this
            // object made.
            m_serverDb = loc.database;
            m_location = loc.ToString();
            DbConnector::CreateNew(loc, QString(), m_connection);
        }
    } catch (const DbError &e) {
        // DbError becomes `std::runtime_error`, carrying both the message and the SQL that failed.
        throw std::runtime_error(("cannot create the test database: " + e.Message() + " " + e.Sql())
                                     .toStdString());
    }
    if (m_shared)
        DBMgr::GetInstance().SetConnection(QSqlDatabase::database(m_connection, false));
}

TestDatabase::~TestDatabase()
{
    // Another TestDatabase may have given DBMgr its own connection since then; only this object's
    // connection is reset.
    if (m_shared && DBMgr::GetInstance().GetConnection().connectionName() == m_connection)
        DBMgr::GetInstance().Reset();
    ReleaseConnection(m_connection);
    if (!m_serverDb.isEmpty()) {
        DbLocation loc = serverLocation();
        const QString maintenance = loc.database;
        loc.database = m_serverDb;
        try {
            // Errors are swallowed so that the destructor never throws.
            DbConnector::DropServerDatabase(loc, QString(), maintenance);
        } catch (const DbError &) {
        }
    }
}

QSqlDatabase TestDatabase::db() const
{
    return QSqlDatabase::database(m_connection, false);
}

QSqlDatabase TestDatabase::openSecondConnection(const QString &name) const
{
    return DbConnector::OpenExisting(DbLocation::Parse(m_location), QString(), name);
}

int TestDatabase::versionAfterReopening() const
{
    // A fixed name, removed again on both the normal and the error path below.
    const QString name = QStringLiteral("reopened");
    QTemporaryDir backups;
    // Upgrade copies go to `backups`, which deletes them when it goes out of scope. The folder
    // setting is cleared again on every path.
    DbConnector::SetUpgradeBackupFolder(backups.path());
    int version = 0;
    try {
        version = Schema::VersionOf(openSecondConnection(name));
    } catch (...) {
        DbConnector::SetUpgradeBackupFolder(QString());
        QSqlDatabase::removeDatabase(name);
        throw;
    }
    DbConnector::SetUpgradeBackupFolder(QString());
    QSqlDatabase::removeDatabase(name);
    return version;
}

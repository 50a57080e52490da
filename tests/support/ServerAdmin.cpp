/*
 * Administers the PostgreSQL test cluster named by LUMORA_TEST_PG. `Run` opens a short-lived QPSQL
 * connection under a unique name, executes the statements, gathers the last one's rows and removes
 * the connection. `DatabaseExists` and the `Leftovers` destructor are built on `Run`. `FreePort`
 * asks the kernel for an unused loopback port.
 */
#include "ServerAdmin.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUuid>
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace ServerAdmin {

DbLocation Location()
{
    return DbLocation::Parse(qEnvironmentVariable("LUMORA_TEST_PG"));
}

QString UniqueName(const char *prefix)
{
    // `Id128` gives 32 hex digits without braces, and the first 12 are kept, e.g. "admin-"
    // followed by 12 hex digits.
    return QLatin1String(prefix) + QUuid::createUuid().toString(QUuid::Id128).left(12);
}

QStringList Run(const QStringList &statements, const QString &database)
{
    const DbLocation admin = Location();
    const QString name = UniqueName("admin-");
    QStringList rows;
    {
        // The inner scope destroys `db` before `removeDatabase`, so no handle to the connection is
        // still alive when Qt removes it.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        db.setHostName(admin.host);
        db.setPort(admin.port);
        db.setUserName(admin.user);
        db.setDatabaseName(database.isEmpty() ? admin.database : database);
        EXPECT_TRUE(db.open()) << db.lastError().text().toStdString();
        for (const QString &sql : statements) {
            QSqlQuery q(db);
            EXPECT_TRUE(q.exec(sql)) << sql.toStdString() << ": " << q.lastError().text().toStdString();
            // Cleared for each statement, so only the last statement's rows are returned. A
            // statement without a result set gives an empty list.
            rows.clear();
            while (q.next()) {
                QStringList cells;
                for (int i = 0; i < q.record().count(); ++i)
                    cells << q.value(i).toString();
                rows << cells.join(QLatin1Char('|'));
            }
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return rows;
}

bool DatabaseExists(const QString &database)
{
    // Any returned row means a database with that name exists.
    return !Run({QStringLiteral("select 1 from pg_database where datname = '%1'").arg(database)}).isEmpty();
}

int FreePort()
{
    // Binding to port 0 on the zeroed address lets the kernel pick a port, and `getsockname` reads
    // it back. If either call fails, the result is 0. The socket is closed before returning, so
    // nothing listens on the port.
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    int port = 0;
    if (::bind(s, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0
        && ::getsockname(s, reinterpret_cast<sockaddr *>(&address), &size) == 0)
        port = ntohs(address.sin_port);
    ::close(s);
    return port;
}

Leftovers::~Leftovers()
{
    // `WITH (FORCE)` ends other sessions still on the database. Databases are dropped before
    // roles, because a role that still owns a database cannot be dropped.
    for (const QString &db : databases)
        Run({QStringLiteral("DROP DATABASE IF EXISTS \"%1\" WITH (FORCE)").arg(db)});
    for (const QString &role : roles)
        Run({QStringLiteral("DROP ROLE IF EXISTS \"%1\"").arg(role)});
}

} // namespace ServerAdmin

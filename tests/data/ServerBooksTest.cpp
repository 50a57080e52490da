/*
 * Tests DbConnector against a PostgreSQL server and against SQLite files: the probe that tells
 * what kind of location it was given, the createdb line for an administrator, and creating new
 * books on a server. Server tests skip unless TestDatabase::ServerConfigured(). Roles and
 * databases are made through ServerAdmin's own session and recorded in a Leftovers object. The
 * probe tests take snapshots before and after each call (connection names, server sessions, file
 * hashes, file lists, table counts) to show the probe opens and changes nothing. The fixture
 * releases the shared "new-books" connection in TearDown.
 */
#include "DBMgr.h"
#include "DbConnector.h"
#include "DbError.h"
#include "Schema.h"
#include "ServerAdmin.h"
#include "TestDatabase.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>


namespace {

using Kind = DbConnector::ProbeAnswer::Kind;

// Gives the enumerator's name so a failed expectation shows the probe's answer in words.
const char *kindName(Kind kind)
{
    switch (kind) {
    case Kind::NoAnswer: return "NoAnswer";
    case Kind::LoginRefused: return "LoginRefused";
    case Kind::NoDatabase: return "NoDatabase";
    case Kind::Empty: return "Empty";
    case Kind::Foreign: return "Foreign";
    case Kind::Ours: return "Ours";
    case Kind::Failed: return "Failed";
    }
    // Reached only for a value that matches no case.
    return "?";
}

using ServerAdmin::Leftovers;

QString uniqueName(const char *prefix)
{
    return ServerAdmin::UniqueName(prefix);
}

// Returns the server's answers as strings; the expectations below show one string per row, with
// columns joined by "|" (three columns give "UTF8|C|C").
QStringList adminRun(const QStringList &statements, const QString &database = QString())
{
    return ServerAdmin::Run(statements, database);
}

DbLocation adminLocation()
{
    return ServerAdmin::Location();
}

// How many sessions are connected to a database, this test's admin session aside.
int sessionsOn(const QString &database)
{
    // pg_backend_pid() excludes the admin session that runs this count, so the number covers only
    // other sessions, such as one a probe might have left open.
    return adminRun({QStringLiteral("select count(*) from pg_stat_activity where datname = '%1' "
                                    "and pid <> pg_backend_pid()")
                         .arg(database)})
        .value(0)
        .toInt();
}

QStringList connectionNames()
{
    // Sorted so two snapshots compare equal no matter what order Qt lists the names in.
    QStringList names = QSqlDatabase::connectionNames();
    names.sort();
    return names;
}

// What the connection test tells about each kind of location on a server,
// each answer within the connection time-out, creating and changing nothing
// and leaving no connection behind.
TEST(ServerProbeTest, TellsEachKindOfServerLocationApart)
{
    if (!TestDatabase::ServerConfigured())
        GTEST_SKIP() << "LUMORA_TEST_PG is not set";
    Leftovers leftovers;
    TestDatabase books(SqlDialect::Engine::PostgreSQL, false);
    const DbLocation ours = DbLocation::Parse(books.location());

    // Unique names keep repeated runs from meeting objects left by earlier ones; the missing name
    // is never created, so it is not listed in leftovers.
    const QString noLogin = uniqueName("lumora_nologin_");
    const QString empty = uniqueName("lumora_empty_");
    const QString foreign = uniqueName("lumora_foreign_");
    const QString missing = uniqueName("lumora_missing_");
    leftovers.roles << noLogin;
    leftovers.databases << empty << foreign;
    // The NOLOGIN role exists but may not connect, so the probe must report a refused login and
    // not a missing role.
    adminRun({QStringLiteral("CREATE ROLE \"%1\" NOLOGIN").arg(noLogin),
              QStringLiteral("CREATE DATABASE \"%1\"").arg(empty), QStringLiteral("CREATE DATABASE \"%1\"").arg(foreign)});
    // One table in public makes this database neither empty nor ours.
    adminRun({QStringLiteral("CREATE TABLE orders (id integer primary key, total numeric)")}, foreign);

    // Each case starts from the working location and changes one field, so only that field can
    // explain the answer.
    const auto at = [&](const std::function<void(DbLocation &)> &change) {
        DbLocation location = ours;
        change(location);
        return location;
    };
    // Rewrites the version row of our books. The cases run in order, so the newer version
    // overwrites the older one.
    const auto setVersion = [&](int version) {
        adminRun({QStringLiteral("update SchemaVersion set Version = %1").arg(version)}, ours.database);
    };
    const struct
    {
        const char *what;
        DbLocation location;
        std::function<void()> before;
        Kind kind;
        // Expected schema version; 0 where the probe cannot read one.
        int version;
    } cases[] = {
        {"no server on the port", at([](DbLocation &l) { l.port = ServerAdmin::FreePort(); }), {}, Kind::NoAnswer, 0},
        {"a role that does not exist", at([](DbLocation &l) { l.user = QStringLiteral("nobody_of_this_shop"); }), {},
         Kind::LoginRefused, 0},
        {"a role that may not log in", at([&](DbLocation &l) { l.user = noLogin; }), {}, Kind::LoginRefused, 0},
        {"a missing database", at([&](DbLocation &l) { l.database = missing; }), {}, Kind::NoDatabase, 0},
        {"an empty database", at([&](DbLocation &l) { l.database = empty; }), {}, Kind::Empty, 0},
        {"a database of another program", at([&](DbLocation &l) { l.database = foreign; }), {}, Kind::Foreign, 0},
        {"our books", ours, {}, Kind::Ours, Schema::CurrentVersion},
        {"our books of an older version", ours, [&] { setVersion(Schema::CurrentVersion - 1); }, Kind::Ours,
         Schema::CurrentVersion - 1},
        {"our books of a newer version", ours, [&] { setVersion(Schema::CurrentVersion + 1); }, Kind::Ours,
         Schema::CurrentVersion + 1},
    };
    const QStringList namesBefore = connectionNames();
    for (const auto &c : cases) {
        if (c.before)
            c.before();
        // Taken before the probe and compared after it, so a probe that leaves its session open
        // raises the count by one.
        const int sessionsBefore = sessionsOn(c.location.database);
        QElapsedTimer timer;
        timer.start();
        const DbConnector::ProbeAnswer answer = DbConnector::Probe(c.location, QString());
        // Never hangs: a generous bound above the connection time-out.
        EXPECT_LT(timer.elapsed(), (DbConnector::ConnectTimeoutSeconds + 5) * 1000) << c.what;
        EXPECT_EQ(answer.kind, c.kind) << c.what << ": " << kindName(answer.kind) << " "
                                       << answer.detail.toStdString();
        EXPECT_EQ(answer.version, c.version) << c.what;
        EXPECT_EQ(connectionNames(), namesBefore) << c.what;
        EXPECT_EQ(sessionsOn(c.location.database), sessionsBefore) << c.what;
    }
    // The server's own words come with a refusal.
    EXPECT_TRUE(DbConnector::Probe(cases[2].location, QString()).detail.contains("not permitted to log in"));
    // Nothing was created or changed.
    EXPECT_FALSE(ServerAdmin::DatabaseExists(missing));
    // Still no tables in the empty database and only one in the foreign one, so the probe set up
    // no schema.
    EXPECT_EQ(adminRun({QStringLiteral("select count(*) from information_schema.tables where table_schema = 'public'")},
                       empty),
              QStringList{"0"});
    EXPECT_EQ(adminRun({QStringLiteral("select count(*) from information_schema.tables where table_schema = 'public'")},
                       foreign),
              QStringList{"1"});
}

// The same test for a file: missing, not a database, a database of another
// program, our books; the file is only read.
TEST(ServerProbeTest, TellsEachKindOfFileApartWithoutWritingIt)
{
    QTemporaryDir dir;
    const QString books = dir.path() + QStringLiteral("/账本.db");
    // Releasing "maker" closes the new books, so the probe below meets a closed file and no extra
    // connection.
    DbConnector::CreateNew(DbLocation::File(books), QString(), QStringLiteral("maker"));
    ReleaseConnection(QStringLiteral("maker"));
    const QString text = dir.path() + QStringLiteral("/说明.txt");
    {
        QFile f(text);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Longer than a SQLite header (100 bytes), so a header check reads a full header of plain
        // text and not a short file.
        f.write("not a database at all, just words that go on for more than a hundred bytes so that the header "
                "check reads them all");
    }
    const QString other = dir.path() + QStringLiteral("/other.db");
    {
        // A real SQLite file whose only table is not ours.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other"));
        db.setDatabaseName(other);
        ASSERT_TRUE(db.open());
        QSqlQuery(db).exec(QStringLiteral("create table orders (id integer primary key)"));
        db.close();
    }
    // Qt requires every QSqlDatabase copy to be gone before removeDatabase; the block above
    // destroyed db.
    QSqlDatabase::removeDatabase(QStringLiteral("other"));

    // An unreadable file hashes to an empty array.
    const auto hash = [](const QString &path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256)
                                           : QByteArray();
    };
    // The hash and the file list show the probe neither writes our books nor creates a file, such
    // as the missing 不在.db that opening it could leave behind.
    const QByteArray booksBefore = hash(books);
    const QStringList filesBefore = QDir(dir.path()).entryList(QDir::Files);
    const struct
    {
        QString path;
        Kind kind;
        // Expected schema version; 0 where the location holds no books of ours.
        int version;
    } cases[] = {
        {dir.path() + QStringLiteral("/不在.db"), Kind::NoDatabase, 0},
        {text, Kind::Foreign, 0},
        {other, Kind::Foreign, 0},
        {books, Kind::Ours, Schema::CurrentVersion},
    };
    const QStringList namesBefore = connectionNames();
    for (const auto &c : cases) {
        // A new probe each time; the connection names must stay as they were.
        const DbConnector::ProbeAnswer answer = DbConnector::Probe(DbLocation::File(c.path), QString());
        EXPECT_EQ(answer.kind, c.kind) << c.path.toStdString() << ": " << kindName(answer.kind) << " "
                                       << answer.detail.toStdString();
        EXPECT_EQ(answer.version, c.version) << c.path.toStdString();
        EXPECT_EQ(connectionNames(), namesBefore);
    }
    EXPECT_EQ(hash(books), booksBefore);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), filesBefore);
}

TEST(ServerBooksTest, TheCreatedbLineNamesTheServerTheOwnerAndTheDatabase)
{
    // User, host, port and database come from a URL of the form user@host:port/database.
    DbLocation location = DbLocation::Parse(QStringLiteral("postgresql://shop@10.0.0.9:5433/books"));
    // The command runs as postgres and gives the database to the location's user through -O, with
    // UTF8, the C locale and template0.
    EXPECT_EQ(DbConnector::CreatedbCommand(location),
              QStringLiteral("createdb -h 10.0.0.9 -p 5433 -U postgres -O shop -E UTF8 --locale=C -T template0 books"));
    // A value with a space or a quote is wrapped in single quotes, and an inner quote becomes '\''
    // (o'neil gives 'o'\''neil'); plain values stay bare.
    location.database = QStringLiteral("二店 账本");
    location.user = QStringLiteral("o'neil");
    EXPECT_EQ(DbConnector::CreatedbCommand(location),
              QStringLiteral("createdb -h 10.0.0.9 -p 5433 -U postgres -O 'o'\\''neil' -E UTF8 --locale=C -T template0 "
                             "'二店 账本'"));
}

class ServerBooksPgTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!TestDatabase::ServerConfigured())
            GTEST_SKIP() << "LUMORA_TEST_PG is not set";
    }
    // Runs even after a failed expectation, so the next test can use the "new-books" name again.
    void TearDown() override { ReleaseConnection(QStringLiteral("new-books")); }
    Leftovers leftovers;
};

// New books on a server: the database is made with UTF8 and the "C"
// collation, and holds the schema and the delivered rows.
TEST_F(ServerBooksPgTest, CreatesTheDatabaseAndTheBooks)
{
    DbLocation location = adminLocation();
    location.database = uniqueName("lumora_new_");
    leftovers.databases << location.database;
    {
        // The handle lives only inside this block, so no copy is alive when the connection is
        // released below.
        QSqlDatabase db = DbConnector::CreateServerBooks(location, QString(), QStringLiteral("new-books"));
        EXPECT_EQ(Schema::VersionOf(db), Schema::CurrentVersion);
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec(QStringLiteral("select UserName from AdminUser")));
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toString(), QStringLiteral("Admin"));
    }
    ReleaseConnection(QStringLiteral("new-books"));
    // The database's encoding, collation and character type, read from pg_database after our
    // connection is released.
    EXPECT_EQ(adminRun({QStringLiteral("select pg_encoding_to_char(encoding), datcollate, datctype from pg_database "
                                       "where datname = '%1'")
                            .arg(location.database)}),
              QStringList{"UTF8|C|C"});
    // Opening them as the program does works.
    DbConnector::OpenExisting(location, QString(), QStringLiteral("new-books"));
}

// A login without the right to create databases is told what to ask for and
// nothing is made; once the administrator made the empty database, the same
// step sets up the books in it.
TEST_F(ServerBooksPgTest, ALoginWithoutCreatedbGetsTheLineForTheAdministrator)
{
    const QString role = uniqueName("lumora_clerk_");
    leftovers.roles << role;
    DbLocation location = adminLocation();
    location.user = role;
    location.database = uniqueName("lumora_clerks_");
    leftovers.databases << location.database;
    // The role may log in but may not create databases, so CreateServerBooks must fail when it
    // tries to create one.
    adminRun({QStringLiteral("CREATE ROLE \"%1\" LOGIN NOCREATEDB").arg(role)});

    // The refusal must come as NotPermittedError carrying the server's own "permission denied"
    // text.
    try {
        DbConnector::CreateServerBooks(location, QString(), QStringLiteral("new-books"));
        ADD_FAILURE() << "a login without CREATEDB created a database";
    } catch (const DbConnector::NotPermittedError &e) {
        EXPECT_TRUE(e.Message().contains("permission denied")) << e.Message().toStdString();
    }
    // After the refusal there is no database and no leftover "new-books" connection.
    EXPECT_FALSE(ServerAdmin::DatabaseExists(location.database));
    EXPECT_FALSE(QSqlDatabase::contains(QStringLiteral("new-books")));
    const QString line = DbConnector::CreatedbCommand(location);
    // Unique names and the role need no shell quoting, so they appear bare in the expected line.
    EXPECT_EQ(line, QStringLiteral("createdb -h %1 -p %2 -U postgres -O %3 -E UTF8 --locale=C -T template0 %4")
                        .arg(location.host)
                        .arg(location.port)
                        .arg(role, location.database));

    // What the administrator's line does.
    adminRun({QStringLiteral("CREATE DATABASE \"%1\" OWNER \"%2\" ENCODING 'UTF8' LC_COLLATE 'C' LC_CTYPE 'C' "
                             "TEMPLATE template0")
                  .arg(location.database, role)});
    // The same call that was refused now finds the empty database owned by the role and builds the
    // schema in it.
    QSqlDatabase db = DbConnector::CreateServerBooks(location, QString(), QStringLiteral("new-books"));
    EXPECT_EQ(Schema::VersionOf(db), Schema::CurrentVersion);
}

// Books already there, or another program's data, are refused untouched.
TEST_F(ServerBooksPgTest, AnExistingLumoraOrForeignDatabaseIsRefusedUntouched)
{
    TestDatabase books(SqlDialect::Engine::PostgreSQL, false);
    const DbLocation ours = DbLocation::Parse(books.location());
    // A marker row in Codes, so a rebuilt or cleared table would change the count below.
    adminRun({QStringLiteral("insert into Codes (Id, Code, ShortName, FullName) values (990001, 'X', 'x', 'mark')")},
             ours.database);
    const QString foreign = uniqueName("lumora_foreign_");
    leftovers.databases << foreign;
    adminRun({QStringLiteral("CREATE DATABASE \"%1\"").arg(foreign)});
    adminRun({QStringLiteral("CREATE TABLE orders (id integer primary key)")}, foreign);
    DbLocation theirs = ours;
    theirs.database = foreign;

    // Joins the number of Codes rows and the number of public tables into one string, so any
    // change to either shows up.
    const QString countOurs = QStringLiteral("select (select count(*) from Codes) || '|' || "
                                             "(select count(*) from information_schema.tables where table_schema = 'public')");
    const QStringList oursBefore = adminRun({countOurs}, ours.database);
    const struct
    {
        DbLocation location;
        // Our books are refused as Other and the foreign database as Foreign, each with its own
        // message.
        DbConnector::OpenProblem problem;
        const char *says;
    } cases[] = {
        {ours, DbConnector::OpenProblem::Other, "已经有本系统的账套"},
        {theirs, DbConnector::OpenProblem::Foreign, "不是本系统的数据库"},
    };
    for (const auto &c : cases) {
        try {
            // Must throw for both kinds of database; if it returns, the test fails.
            DbConnector::CreateServerBooks(c.location, QString(), QStringLiteral("new-books"));
            ADD_FAILURE() << c.location.database.toStdString() << " was used for new books";
        } catch (const DbConnector::DbOpenError &e) {
            EXPECT_EQ(e.Problem(), c.problem);
            EXPECT_TRUE(e.Message().contains(QString::fromUtf8(c.says))) << e.Message().toStdString();
        }
        // No connection may be left open after a refusal.
        EXPECT_FALSE(QSqlDatabase::contains(QStringLiteral("new-books")));
    }
    // Same row count and table count as before, so our books were not touched.
    EXPECT_EQ(adminRun({countOurs}, ours.database), oursBefore);
    // The foreign database still holds only its orders table.
    EXPECT_EQ(adminRun({QStringLiteral("select string_agg(table_name, ',') from information_schema.tables "
                                       "where table_schema = 'public'")},
                       foreign),
              QStringList{"orders"});
}

} // namespace

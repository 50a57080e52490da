#include "AppPaths.h"
#include "CommonInfo.h"
#include "DBMgr.h"
#include "DbConnector.h"
#include "DbError.h"
#include "LumoraIni.h"
#include "Schema.h"
#include "Startup.h"
#include "TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class StartupTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(AppPaths::SetHome(m_dir.path() + QStringLiteral("/店铺"))); }
    void TearDown() override
    {
        DBMgr::GetInstance().Reset();
        CommonInfo::Destroy();
    }

    QString writeFile(const QString &name, const QByteArray &content)
    {
        const QString path = AppPaths::Home() + QLatin1Char('/') + name;
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
        return path;
    }

    QByteArray readFile(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QTemporaryDir m_dir;
};

TEST_F(StartupTest, WithoutIniTheDefaultDatabaseIsCreatedAndRemembered)
{
    const Startup::Outcome outcome = Startup::OpenBooks();
    ASSERT_TRUE(outcome.opened) << outcome.error.toStdString();
    EXPECT_TRUE(outcome.created);
    EXPECT_TRUE(QFile::exists(AppPaths::DefaultDatabasePath()));
    EXPECT_FALSE(QFile::exists(AppPaths::DefaultDatabasePath() + ".creating"));
    EXPECT_EQ(ReadIniInfo().DataPath, AppPaths::DefaultDatabasePath());
    EXPECT_EQ(ReadIniInfo().BakDataPath, AppPaths::DefaultBackupDir());
    EXPECT_TRUE(ReadIniInfo().BakDataPath.endsWith(QStringLiteral("/数据库备份/")));
    EXPECT_EQ(CommonInfo::GetInstance().DataPath, AppPaths::DefaultDatabasePath());
    EXPECT_EQ(CommonInfo::GetInstance().BakDataPath, AppPaths::DefaultBackupDir());
    ASSERT_TRUE(DBMgr::GetInstance().HasConnection());
    EXPECT_EQ(Schema::VersionOf(DBMgr::GetInstance().GetConnection()), Schema::CurrentVersion);
    QSqlQuery mode(DBMgr::GetInstance().GetConnection());
    ASSERT_TRUE(mode.exec("PRAGMA journal_mode") && mode.next());
    EXPECT_EQ(mode.value(0).toString(), QStringLiteral("wal"));

    // The next start opens the same file and creates nothing.
    DBMgr::GetInstance().Reset();
    const Startup::Outcome again = Startup::OpenBooks();
    EXPECT_TRUE(again.opened);
    EXPECT_FALSE(again.created);
}

TEST_F(StartupTest, ANonEmptyBackupFolderIsKept)
{
    WriteIniInfo(QString(), QStringLiteral("/mnt/备份盘/"));
    ASSERT_TRUE(Startup::OpenBooks().opened);
    EXPECT_EQ(ReadIniInfo().BakDataPath, QStringLiteral("/mnt/备份盘/"));
}

TEST_F(StartupTest, ADatabaseThatCannotBeOpenedIsNeverCreatedOrTouched)
{
    const QByteArray text = "this is not a database\n";
    const QString textFile = writeFile(QStringLiteral("notes.txt"), text);
    const QString foreign = AppPaths::Home() + QStringLiteral("/foreign.db");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "foreign");
        db.setDatabaseName(foreign);
        ASSERT_TRUE(db.open());
        QSqlQuery(db).exec("create table Other (X integer)");
        db.close();
    }
    QSqlDatabase::removeDatabase("foreign");

    struct Case
    {
        QString dataPath;
    };
    const Case cases[] = {
        {AppPaths::Home() + QStringLiteral("/missing/Lumora.db")},
        {textFile},
        {foreign},
        {AppPaths::Home()},  // a folder
    };
    for (const Case &c : cases) {
        WriteIniInfo(c.dataPath, QString());
        const Startup::Outcome outcome = Startup::OpenBooks();
        EXPECT_FALSE(outcome.opened) << c.dataPath.toStdString();
        EXPECT_FALSE(outcome.error.isEmpty());
        EXPECT_FALSE(DBMgr::GetInstance().HasConnection());
        EXPECT_EQ(ReadIniInfo().DataPath, c.dataPath);
    }
    EXPECT_FALSE(QFile::exists(AppPaths::Home() + QStringLiteral("/missing/Lumora.db")));
    EXPECT_FALSE(QFile::exists(AppPaths::DefaultDatabasePath()));
    EXPECT_EQ(readFile(textFile), text);
}

TEST_F(StartupTest, ABrokenDefaultFileIsNotReplaced)
{
    QDir().mkpath(AppPaths::Home() + "/Data");
    const QString path = writeFile(QStringLiteral("Data/Lumora.db"), "garbage");
    EXPECT_FALSE(Startup::OpenBooks().opened);
    EXPECT_EQ(readFile(path), QByteArray("garbage"));
}

TEST_F(StartupTest, AChosenDatabaseIsAdoptedAndWrittenToTheIni)
{
    const QString chosen = AppPaths::Home() + QStringLiteral("/其他/账本.db");
    DbConnector::CreateNew(DbLocation::File(chosen), QString(), "maker");
    ReleaseConnection("maker");
    WriteIniInfo(AppPaths::Home() + "/gone.db", QString());
    ASSERT_FALSE(Startup::OpenBooks().opened);

    Startup::AdoptChosenDatabase(chosen, false);
    EXPECT_EQ(ReadIniInfo().DataPath, chosen);
    EXPECT_EQ(ReadIniInfo().BakDataPath, AppPaths::DefaultBackupDir());
    EXPECT_TRUE(DBMgr::GetInstance().HasConnection());
    EXPECT_EQ(CommonInfo::GetInstance().DataPath, chosen);

    // A bad choice changes nothing.
    EXPECT_THROW(Startup::AdoptChosenDatabase(AppPaths::Home() + "/gone.db", false), DbError);
    EXPECT_EQ(ReadIniInfo().DataPath, chosen);
}

TEST_F(StartupTest, CreatingRefusesAnExistingFile)
{
    const QString path = writeFile(QStringLiteral("taken.db"), "keep me");
    EXPECT_THROW(Startup::AdoptChosenDatabase(path, true), DbError);
    EXPECT_EQ(readFile(path), QByteArray("keep me"));
}

TEST_F(StartupTest, AServerDatabaseOpensFromTheIni)
{
    if (!TestDatabase::ServerConfigured())
        GTEST_SKIP() << "LUMORA_TEST_PG is not set";
    TestDatabase server(SqlDialect::Engine::PostgreSQL, false);
    WriteIniInfo(server.location(), QString());
    const Startup::Outcome outcome = Startup::OpenBooks();
    ASSERT_TRUE(outcome.opened) << outcome.error.toStdString();
    EXPECT_EQ(DBMgr::GetInstance().GetConnection().driverName(), QStringLiteral("QPSQL"));
    EXPECT_EQ(ReadIniInfo().DataPath, server.location());
    DBMgr::GetInstance().Reset();
}

} // namespace

namespace {

// Help and database creation run on a machine without any display, such as
// the server that will hold the shared books.
TEST(CommandLine, HelpAndCreationNeedNoDisplay)
{
    QTemporaryDir dir;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    const auto run = [&](const QStringList &args) {
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(LUMORA_EXECUTABLE), args);
        EXPECT_TRUE(p.waitForFinished(30000));
        return std::pair{p.exitCode(), QString::fromUtf8(p.readAllStandardOutput())};
    };
    const auto [helpCode, help] = run({QStringLiteral("--help")});
    EXPECT_EQ(helpCode, 0);
    EXPECT_TRUE(help.contains(QStringLiteral("--create-database")));

    const QString db = dir.path() + QStringLiteral("/新店.db");
    const auto [createCode, created] =
        run({QStringLiteral("--home"), dir.path(), QStringLiteral("--create-database"), db});
    EXPECT_EQ(createCode, 0) << created.toStdString();
    EXPECT_TRUE(QFile::exists(db));
    // A second creation refuses the existing file.
    EXPECT_NE(run({QStringLiteral("--home"), dir.path(), QStringLiteral("--create-database"), db}).first, 0);
    // Qt's own options are still taken.
    const QString other = dir.path() + QStringLiteral("/另一店.db");
    EXPECT_EQ(run({QStringLiteral("-platform"), QStringLiteral("offscreen"), QStringLiteral("--home"), dir.path(),
                   QStringLiteral("--create-database"), other})
                  .first,
              0);
    EXPECT_TRUE(QFile::exists(other));
}

} // namespace

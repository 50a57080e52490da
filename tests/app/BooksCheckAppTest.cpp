/*
 * Runs the program's books self-check two ways, on SQLite and PostgreSQL books alike. CheckCommand
 * starts the built executable as a child process with --home and --check, and judges it by its
 * exit code (0 when nothing is found, 1 with findings, 2 when the books cannot be opened) and by
 * its standard output and error. DailyCheck drives an in-process session through its login window
 * instead, and reads the messages a recording seam captures; the stored BooksCheckDate setting
 * decides whether a login runs the check. Both plant the same single finding with kOrphanLoss.
 */
#include "AppPaths.h"
#include "AppSession.h"
#include "BaseDao.h"
#include "LumoraIni.h"
#include "RecordingSeamScope.h"
#include "Schema.h"
#include "StaffInfo.h"
#include "SysDao.h"
#include "TLoginFrm.h"
#include "TestDatabase.h"

#include <QDate>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QUuid>
#include <gtest/gtest.h>

namespace {

using Engine = SqlDialect::Engine;

// A loss of a product the catalogue does not hold: one finding.
const char *const kOrphanLoss = "insert into PdtLoss (PdtCode, PdtStyleString, PdtCount, PdtPrice, LossDate, OperatorId) "
                                "values ('P0999', '', 1, 2, '2026-05-01', 1)";

// Outcome of one child run: its exit code and both output streams, decoded as UTF-8.
struct Ran
{
    int code = -1;
    QString out;
    QString err;
};

class CheckCommand : public ::testing::TestWithParam<Engine>
{
protected:
    void SetUp() override
    {
        LUMORA_SKIP_WITHOUT_ENGINE(GetParam());
        m_db = std::make_unique<TestDatabase>(GetParam(), false);
    }

    // Starts the executable with its home set to this fixture's temporary directory and --check on
    // the given location, then waits up to 60 seconds. Output is read only after the process has
    // finished.
    Ran check(const QString &location)
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // With DISPLAY and QT_QPA_PLATFORM removed from the child's environment, the check has to
        // work with no display configured.
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(LUMORA_EXECUTABLE), {QStringLiteral("--home"), m_home.path(), QStringLiteral("--check"),
                                                    location});
        // ASSERT_* can only be used in functions returning void, so a timeout is recorded as a
        // failure and the run still returns what it has.
        EXPECT_TRUE(p.waitForFinished(60000));
        return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
    }
    // Writes straight into the test database through the fixture's own connection, beside the
    // child process.
    void exec(const QString &sql) { BaseDao(m_db->db()).ExecSql(sql); }

    QTemporaryDir m_home;
    std::unique_ptr<TestDatabase> m_db;
};

// The same books are checked twice. As created, they must give exit 0 and only the pass line.
// After kOrphanLoss they must give exit 1 and exactly two lines: the tagged finding naming P0999
// with its remedy, then a closing count of 1.
TEST_P(CheckCommand, ExitsZeroOnSoundBooksAndOneWithFindings)
{
    const Ran clean = check(m_db->location());
    EXPECT_EQ(clean.code, 0) << clean.err.toStdString();
    EXPECT_EQ(clean.out.trimmed(), QStringLiteral("账务自检通过:没有发现问题。"));

    exec(kOrphanLoss);
    const Ran found = check(m_db->location());
    EXPECT_EQ(found.code, 1) << found.err.toStdString();
    const QStringList lines = found.out.trimmed().split('\n');
    ASSERT_EQ(lines.size(), 2) << found.out.toStdString();
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("[无主记录] P0999。"))) << lines[0].toStdString();
    EXPECT_TRUE(lines[0].contains(QStringLiteral("处理办法:")));
    EXPECT_EQ(lines[1], QStringLiteral("账务自检发现 1 个问题。"));
}

// An unopenable location must give exit 2, nothing on stdout and the error text on stderr. For
// SQLite this is a file that does not exist under the home. For a server it is the test database's
// location with a database name built from the first 12 hex characters of a fresh UUID.
TEST_P(CheckCommand, ExitsTwoWhenTheBooksCannotBeOpened)
{
    QString missing;
    if (GetParam() == Engine::SQLite) {
        missing = m_home.path() + QStringLiteral("/没有的账本.db");
    } else {
        DbLocation other = DbLocation::Parse(m_db->location());
        other.database = QStringLiteral("lumora_missing_") + QUuid::createUuid().toString(QUuid::Id128).left(12);
        missing = other.ToString();
    }
    const Ran ran = check(missing);
    EXPECT_EQ(ran.code, 2);
    EXPECT_TRUE(ran.out.isEmpty()) << ran.out.toStdString();
    EXPECT_TRUE(ran.err.contains(QStringLiteral("无法检查账本"))) << ran.err.toStdString();
    if (GetParam() == Engine::SQLite) {
        // The check must not create the missing file. A file holding plain text instead of a
        // database must also exit 2.
        EXPECT_FALSE(QFile::exists(missing)) << "the check created the file";
        QFile foreign(m_home.path() + QStringLiteral("/notes.db"));
        ASSERT_TRUE(foreign.open(QIODevice::WriteOnly));
        foreign.write("not a database at all\n");
        foreign.close();
        EXPECT_EQ(check(foreign.fileName()).code, 2);
    }
}

// Books of an older version are checked as they are, never upgraded.
TEST_P(CheckCommand, ChecksOlderBooksWithoutUpgradingThem)
{
    // Leaves the single version 1 in SchemaVersion so the books read as an older version. The
    // orphan loss ensures the check must still report a finding on them.
    exec("delete from SchemaVersion");
    exec("insert into SchemaVersion (Version) values (1)");
    exec(kOrphanLoss);
    QByteArray before;
    // For SQLite the file's bytes are captured before the check and compared after it, which
    // catches any write, including one that leaves the version at 1.
    if (GetParam() == Engine::SQLite) {
        QFile f(m_db->location());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        before = f.readAll();
    }
    const Ran ran = check(m_db->location());
    EXPECT_EQ(ran.code, 1) << ran.err.toStdString();
    EXPECT_TRUE(ran.out.startsWith(QStringLiteral("账本是本程序的旧版本(版本 1"))) << ran.out.toStdString();
    EXPECT_TRUE(ran.out.contains(QStringLiteral("[无主记录] P0999")));
    // The version read after the child exits shows that no upgrade happened, for either engine.
    EXPECT_EQ(Schema::VersionOf(m_db->db()), 1);
    if (GetParam() == Engine::SQLite) {
        QFile f(m_db->location());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_TRUE(f.readAll() == before) << "the check wrote to the books";
    }
}

// Each test runs once per engine, and instances are labelled with the engine name instead of an
// index.
INSTANTIATE_TEST_SUITE_P(Engines, CheckCommand, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         [](const auto &info) { return TestDatabase::EngineName(info.param).toStdString(); });

// Has no fixture and no engine parameter; only the help text's mention of the option is checked.
TEST(CheckCommandHelp, TheHelpNamesTheCheck)
{
    QProcess p;
    p.start(QStringLiteral(LUMORA_EXECUTABLE), {QStringLiteral("--help")});
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_TRUE(QString::fromUtf8(p.readAllStandardOutput()).contains(QStringLiteral("--check <DATABASE>")));
}

// The self-check at the first login of an administrator each day.
class DailyCheck : public ::testing::TestWithParam<Engine>
{
protected:
    // Order matters. The home is set before the ini is written. The ini points the session at this
    // test database with a backup folder under the home. The mount table reader is replaced with
    // one that returns an empty string.
    void SetUp() override
    {
        LUMORA_SKIP_WITHOUT_ENGINE(GetParam());
        ASSERT_TRUE(AppPaths::SetHome(m_home.path()));
        m_db = std::make_unique<TestDatabase>(GetParam(), false);
        WriteIniInfo(m_db->location(), m_home.path() + QStringLiteral("/备份/"));
        AppSession::SetMountTableReader([] { return QString(); });
        // User id 1 gets the password pw, which logIn types for every user.
        SysDao(m_db->db()).SetLoginPassword(1, QStringLiteral("pw"));
        // An employee who may log in, but is no administrator.
        const int employee = int(BaseDao(m_db->db()).InsertRowReturningId(
            "EmployeeInfo", {"EmployeeName", "DeleteFlg"}, {QStringLiteral("小李"), 0}));
        EmployeeAuthInfo login;
        login.EmployeeId = employee;
        login.EmployeeName = QStringLiteral("小李");
        login.LoginName = QStringLiteral("xiaoli");
        login.LoginPass = QStringLiteral("pw");
        login.GroupId = 2;
        SysDao(m_db->db()).AddEmployeeLogin(login);
    }
    void TearDown() override
    {
        // Clears the reader set in SetUp before the database goes, so the replacement does not
        // outlive this test.
        AppSession::SetMountTableReader({});
        m_db.reset();
    }

    // Starts the program on the books, logs in, and returns every message shown.
    QStringList logIn(const QString &user)
    {
        // The seam outlives the session: its messages are read after the inner block has destroyed
        // the session, so messages shown during shutdown are returned too.
        RecordingSeamScope seam;
        {
            AppSession session;
            EXPECT_TRUE(session.Start());
            TLoginFrm *login = session.LoginWindow();
            login->findChild<QLineEdit *>("edtUser")->setText(user);
            login->findChild<QLineEdit *>("edtPass")->setText(QStringLiteral("pw"));
            login->findChild<QPushButton *>("btnOk")->click();
            // On a failed login, the recorded messages explain why.
            EXPECT_NE(session.MainWindow(), nullptr) << seam->messages.join('\n').toStdString();
            // The check runs beside the main window; its findings come when it ends.
            session.WaitForDailyCheck();
        }
        return seam->messages;
    }
    // The last check day is kept as an ISO date string in the BooksCheckDate setting. The test
    // reads it, and backdates it to make a new day.
    QString lastCheck() { return SysDao(m_db->db()).LoadSetting(QStringLiteral("BooksCheckDate")); }
    void setLastCheck(const QDate &day)
    {
        SysDao(m_db->db()).SaveSetting(QStringLiteral("BooksCheckDate"), day.toString(Qt::ISODate));
    }

    QTemporaryDir m_home;
    std::unique_ptr<TestDatabase> m_db;
};

TEST_P(DailyCheck, RunsOnceADayForAnAdministratorAndWarnsOnlyOfFindings)
{
    const QDate today = QDate::currentDate();
    // Sound books: checked, and nothing said.
    EXPECT_TRUE(logIn(QStringLiteral("Admin")).isEmpty());
    // Even when nothing is found, the check stamps today's date.
    EXPECT_EQ(lastCheck(), today.toString(Qt::ISODate));

    // Checked already today: a fault planted now waits for tomorrow.
    BaseDao(m_db->db()).ExecSql(kOrphanLoss);
    EXPECT_TRUE(logIn(QStringLiteral("Admin")).isEmpty());

    // A new day, but the first login is not an administrator's: no check.
    setLastCheck(today.addDays(-1));
    EXPECT_TRUE(logIn(QStringLiteral("xiaoli")).isEmpty());
    // The date stays at yesterday, so the non-administrator login neither ran the check nor used
    // up the day.
    EXPECT_EQ(lastCheck(), today.addDays(-1).toString(Qt::ISODate));

    // The administrator's first login of the day warns with the finding and its advice.
    const QStringList shown = logIn(QStringLiteral("Admin"));
    // Exactly one message: the findings come together in one warning.
    ASSERT_EQ(shown.size(), 1) << shown.join('\n').toStdString();
    EXPECT_TRUE(shown[0].startsWith(QStringLiteral("warning:账务自检发现 1 个问题"))) << shown[0].toStdString();
    EXPECT_TRUE(shown[0].contains(QStringLiteral("[无主记录] P0999")));
    EXPECT_TRUE(shown[0].contains(QStringLiteral("处理办法:")));
    EXPECT_EQ(lastCheck(), today.toString(Qt::ISODate));
}

INSTANTIATE_TEST_SUITE_P(Engines, DailyCheck, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         [](const auto &info) { return TestDatabase::EngineName(info.param).toStdString(); });

} // namespace

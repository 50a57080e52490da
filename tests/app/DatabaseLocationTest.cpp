/*
 * Drives the database-settings and find-database windows as a user would, typing into their named
 * fields and clicking named buttons. The tests then check what the windows say, through the
 * recording seam's messages, and what they leave in the ini. Replies to questions and file dialogs
 * are queued on the seam before each click. TearDown resets the connection manager, releases the
 * startup connection and destroys CommonInfo, so an adopted connection does not carry over. Tests
 * needing a real PostgreSQL server return early or skip when none is configured; downServer gives
 * a location nothing answers at.
 */
#include "AppPaths.h"
#include "AppWindowKit.h"
#include "CommonInfo.h"
#include "DBMgr.h"
#include "DbConnector.h"
#include "IniFile.h"
#include "LumoraIni.h"
#include "RecordingSeamScope.h"
#include "Schema.h"
#include "Screenshots.h"
#include "ServerAdmin.h"
#include "Startup.h"
#include "TDatabaseSettingFrm.h"
#include "TFindDatabaseFrm.h"
#include "TestDatabase.h"
#include "TextCipher.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The seam is a member built with the fixture, so every message a window shows during a test lands
// in m_seam->messages.
class DatabaseLocationTest : public ::testing::Test
{
protected:
    // The home directory's name holds non-ASCII characters, so every saved and read path has to
    // carry them.
    void SetUp() override { ASSERT_TRUE(AppPaths::SetHome(m_dir.path() + QStringLiteral("/主目录"))); }
    void TearDown() override
    {
        // Reset first, then release the named connection, then destroy CommonInfo; tests that
        // adopt books leave an open connection behind.
        DBMgr::GetInstance().Reset();
        ReleaseConnection(Startup::ConnectionName());
        CommonInfo::Destroy();
    }

    static void click(QWidget *window, const char *name) { AppWindowKit::ClickVisible(window, name); }

    // Types the server's location and password into the fields, as a user does.
    static void typeServer(QWidget *window, const DbLocation &location, const QString &password)
    {
        // Each field is cleared and then filled with QTest::keyClicks, so the window receives key
        // events as if typed. The port is set directly on the spin box.
        for (const auto &[name, text] : {std::pair{"edtHost", location.host}, std::pair{"edtDatabase", location.database},
                                         std::pair{"edtUser", location.user}, std::pair{"edtPassword", password}}) {
            auto *edit = window->findChild<QLineEdit *>(name);
            // An ASSERT in a void helper only returns from the helper, and the calling test
            // continues.
            ASSERT_NE(edit, nullptr) << name;
            edit->clear();
            QTest::keyClicks(edit, text);
        }
        window->findChild<QSpinBox *>("spnPort")->setValue(location.port);
    }

    // A window counts as set to the server kind when its rbServerKind radio button is checked.
    static bool serverChosen(QWidget *window)
    {
        return window->findChild<QRadioButton *>("rbServerKind")->isChecked();
    }

    // Raw ini bytes, or empty when the file cannot be opened; used to search for a password in
    // clear.
    static QByteArray iniBytes()
    {
        QFile ini(AppPaths::IniPath());
        return ini.open(QIODevice::ReadOnly) ? ini.readAll() : QByteArray();
    }

    QTemporaryDir m_dir;
    RecordingSeamScope m_seam;
};

// Nothing listens on this port: the server "does not answer".
DbLocation downServer()
{
    // Port from ServerAdmin::FreePort, user shop, database books; the find-window test expects
    // exactly these values back in its fields.
    return DbLocation::Parse(QStringLiteral("postgresql://shop@127.0.0.1:%1/books").arg(ServerAdmin::FreePort()));
}

// The server kind in the settings: the location goes to DataPath, the
// password enciphered into the ini (never in clear); switching back to the
// file kind writes a file path and drops the password.
TEST_F(DatabaseLocationTest, SettingsKeepAServerLocationAndItsPasswordEnciphered)
{
    // Starts from a file location and a backup folder; the backup folder must survive the switch
    // to a server.
    WriteIniInfo(QStringLiteral("/old/Lumora.db"), QStringLiteral("/old/bak/"));
    TDatabaseSettingFrm settings;
    settings.show();
    EXPECT_FALSE(serverChosen(&settings));
    const DbLocation server = DbLocation::Parse(QStringLiteral("postgresql://kasse@192.168.1.20:5433/shop_books"));
    const QString password = QStringLiteral("geheim-42-secret");
    typeServer(&settings, server, password);
    // Typing into the server fields alone switches the kind, with no click on the radio button.
    EXPECT_TRUE(serverChosen(&settings));
    EXPECT_EQ(settings.findChild<QLineEdit *>("edtPassword")->echoMode(), QLineEdit::Password);
    EXPECT_TRUE(settings.findChild<QLabel *>("lblPasswordHint")->text().contains(QStringLiteral("~/.pgpass")));
    SaveScreenshot(&settings, "database-settings-server");

    click(&settings, "btnOk");
    // The second message appears because the location changed. Saving again unchanged yields only
    // the first.
    EXPECT_EQ(m_seam->messages, QStringList({"info:保存成功!", "info:您改变了数据库服务器的设置,将在下次启动时生效!"}));
    EXPECT_EQ(ReadIniInfo().DataPath, QStringLiteral("postgresql://kasse@192.168.1.20:5433/shop_books"));
    EXPECT_EQ(ReadIniInfo().BakDataPath, QStringLiteral("/old/bak/"));
    EXPECT_FALSE(ReadDatabasePassword().isEmpty());
    // The stored password deciphers back to the typed one, but appears neither in the raw ini
    // bytes nor inside DataPath.
    EXPECT_EQ(TextCipher::DecryptText(ReadDatabasePassword()), password);
    EXPECT_FALSE(iniBytes().contains(password.toUtf8()));
    EXPECT_FALSE(ReadIniInfo().DataPath.contains(password));

    // Opened again: the server as kept, password filled in.
    m_seam->messages.clear();
    settings.show();
    EXPECT_TRUE(serverChosen(&settings));
    EXPECT_EQ(settings.findChild<QLineEdit *>("edtHost")->text(), QStringLiteral("192.168.1.20"));
    EXPECT_EQ(settings.findChild<QSpinBox *>("spnPort")->value(), 5433);
    EXPECT_EQ(settings.findChild<QLineEdit *>("edtDatabase")->text(), QStringLiteral("shop_books"));
    EXPECT_EQ(settings.findChild<QLineEdit *>("edtUser")->text(), QStringLiteral("kasse"));
    EXPECT_EQ(settings.findChild<QLineEdit *>("edtPassword")->text(), password);
    // Unchanged, saved again: nothing said about the next start.
    click(&settings, "btnOk");
    EXPECT_EQ(m_seam->messages, QStringList({"info:保存成功!"}));

    // An empty password leaves it to ~/.pgpass: none kept.
    settings.show();
    settings.findChild<QLineEdit *>("edtPassword")->clear();
    click(&settings, "btnOk");
    EXPECT_TRUE(ReadDatabasePassword().isEmpty());
    EXPECT_EQ(ReadIniInfo().DataPath, QStringLiteral("postgresql://kasse@192.168.1.20:5433/shop_books"));

    // Back to a file.
    settings.show();
    typeServer(&settings, server, password);
    // btnDefaultData switches back to the file kind even with server fields just typed. Saving
    // then writes the default database path and clears the stored password.
    click(&settings, "btnDefaultData");
    EXPECT_FALSE(serverChosen(&settings));
    click(&settings, "btnOk");
    EXPECT_EQ(ReadIniInfo().DataPath, AppPaths::DefaultDatabasePath());
    EXPECT_TRUE(ReadDatabasePassword().isEmpty());
}

// Server fields left empty are refused before anything is written or tried.
TEST_F(DatabaseLocationTest, IncompleteServerFieldsAreRefused)
{
    WriteIniInfo(QStringLiteral("/old/Lumora.db"), QString());
    TDatabaseSettingFrm settings;
    settings.show();
    DbLocation server = downServer();
    // Only the user is cleared; host, database and port still come from downServer.
    server.user.clear();
    typeServer(&settings, server, QString());
    // All three buttons must stop at the same warning. Messages are cleared before each click so
    // one button's message is not counted for the next.
    for (const char *button : {"btnOk", "btnTestConnection", "btnCreateOnServer"}) {
        m_seam->messages.clear();
        click(&settings, button);
        EXPECT_EQ(m_seam->messages, QStringList{"warning:请填写数据库服务器的地址、数据库名和用户名!"}) << button;
    }
    // The ini keeps the old path, and the window stays open so the fields can be filled in.
    EXPECT_EQ(ReadIniInfo().DataPath, QStringLiteral("/old/Lumora.db"));
    EXPECT_TRUE(settings.isVisible());
}

// "测试连接" says what is at the location, in either window and for either kind.
TEST_F(DatabaseLocationTest, TheConnectionTestTellsWhatIsThere)
{
    const DbLocation down = downServer();
    TDatabaseSettingFrm settings;
    settings.show();
    typeServer(&settings, down, QString());
    // Nothing listens at that port, so the test must report no answer, naming host and port.
    click(&settings, "btnTestConnection");
    ASSERT_EQ(m_seam->messages.size(), 1);
    EXPECT_TRUE(m_seam->messages[0].startsWith(
        QStringLiteral("warning:数据库服务器 127.0.0.1:%1 没有应答").arg(down.port)))
        << m_seam->messages[0].toStdString();

    // A file of ours: its version, and that it can be used.
    const QString books = AppPaths::Home() + QStringLiteral("/账本.db");
    // Makes real books at the current schema version, then releases the maker connection before
    // the window probes the file.
    DbConnector::CreateNew(DbLocation::File(books), QString(), QStringLiteral("maker"));
    ReleaseConnection(QStringLiteral("maker"));
    TFindDatabaseFrm find;
    find.show();
    m_seam->messages.clear();
    // The queued file answer is what the browse dialog returns.
    m_seam->fileAnswers << books;
    click(&find, "btnBrowse");
    click(&find, "btnTestConnection");
    // value(1) gives an empty string when there are fewer messages, so a missing second message
    // fails the comparison without an out-of-range access.
    EXPECT_EQ(m_seam->messages.value(1),
              QStringLiteral("info:数据库文件 %1 是本系统的账套,版本 %2。与本程序的版本相同,可以使用。")
                  .arg(QDir::toNativeSeparators(books))
                  .arg(Schema::CurrentVersion));
    // Testing a location must not give the program a connection.
    EXPECT_FALSE(DBMgr::GetInstance().HasConnection());

    if (!TestDatabase::ServerConfigured())
        return;
    TestDatabase real(SqlDialect::Engine::PostgreSQL, false);
    const DbLocation ours = DbLocation::Parse(real.location());
    DbLocation missing = ours;
    missing.database = QStringLiteral("no_such_books_here");
    DbLocation stranger = ours;
    stranger.user = QStringLiteral("nobody_of_this_shop");
    // Three outcomes from one real server: the test's own books, a database name that does not
    // exist, and a user it refuses. Only the start of each message is compared.
    const struct
    {
        DbLocation location;
        QString says;
    } cases[] = {
        {ours, QStringLiteral("info:数据库服务器 %1:%2 有应答,用户“%3”登录成功。数据库“%4”是本系统的账套,版本 %5。")
                   .arg(ours.host)
                   .arg(ours.port)
                   .arg(ours.user, ours.database)
                   .arg(Schema::CurrentVersion)},
        {missing, QStringLiteral("warning:数据库服务器 %1:%2 有应答,用户“%3”登录成功。但服务器上没有名为“no_such_books_here”的数据库")
                      .arg(ours.host)
                      .arg(ours.port)
                      .arg(ours.user)},
        {stranger, QStringLiteral("warning:数据库服务器 %1:%2 有应答,但拒绝了用户“nobody_of_this_shop”的登录")
                       .arg(ours.host)
                       .arg(ours.port)},
    };
    // The find window has the same server fields, so typeServer fills it too.
    for (const auto &c : cases) {
        m_seam->messages.clear();
        typeServer(&find, c.location, QString());
        click(&find, "btnTestConnection");
        ASSERT_EQ(m_seam->messages.size(), 1);
        EXPECT_TRUE(m_seam->messages[0].startsWith(c.says)) << m_seam->messages[0].toStdString();
    }
    EXPECT_FALSE(DBMgr::GetInstance().HasConnection());
}

// The server's maintenance database is no place for books: the connection
// test and "在服务器上新建账套" say so and offer a database of their own.
TEST_F(DatabaseLocationTest, TheMaintenanceDatabaseIsNotOfferedForBooks)
{
    DbLocation location = downServer();
    // With a server that does not answer and postgres as the database, declining the offer leaves
    // exactly one message, the question itself, and the field unchanged.
    location.database = QStringLiteral("postgres");
    TDatabaseSettingFrm settings;
    settings.show();
    typeServer(&settings, location, QString());
    auto *database = settings.findChild<QLineEdit *>("edtDatabase");
    const QString offer = QStringLiteral("数据库“postgres”是数据库服务器自带的维护数据库");

    // New books there: the offer comes first; declined, nothing more is asked.
    m_seam->answers << false;
    click(&settings, "btnCreateOnServer");
    ASSERT_EQ(m_seam->messages.size(), 1) << m_seam->messages.join('\n').toStdString();
    EXPECT_TRUE(m_seam->messages[0].startsWith(QStringLiteral("question:") + offer)) << m_seam->messages[0].toStdString();
    EXPECT_TRUE(m_seam->messages[0].contains(QStringLiteral("要把数据库名改为“lumora”吗")));
    EXPECT_EQ(database->text(), QStringLiteral("postgres"));

    // Taken: the field holds the name offered, and the question before
    // creating names it (declined here: nothing is made).
    m_seam->messages.clear();
    // Answers are taken in order. The first takes the offer and renames the field to lumora. The
    // second declines the create question, so nothing is made.
    m_seam->answers << true << false;
    click(&settings, "btnCreateOnServer");
    ASSERT_EQ(m_seam->messages.size(), 2) << m_seam->messages.join('\n').toStdString();
    EXPECT_TRUE(m_seam->messages[1].contains(QStringLiteral("新建数据库“lumora”"))) << m_seam->messages[1].toStdString();
    EXPECT_EQ(database->text(), QStringLiteral("lumora"));

    if (!TestDatabase::ServerConfigured())
        return;
    // The connection test against a real server's maintenance database.
    DbLocation maintenance = ServerAdmin::Location();
    maintenance.database = QStringLiteral("postgres");
    // Against a real server, the test reports a successful login and then the same offer in one
    // question. Taking it only renames the field; declining leaves postgres.
    for (bool take : {false, true}) {
        typeServer(&settings, maintenance, QString());
        m_seam->messages.clear();
        m_seam->answers << take;
        click(&settings, "btnTestConnection");
        ASSERT_EQ(m_seam->messages.size(), 1) << m_seam->messages.join('\n').toStdString();
        EXPECT_TRUE(m_seam->messages[0].startsWith(
            QStringLiteral("question:数据库服务器 %1:%2 有应答,用户“%3”登录成功。\n")
                .arg(maintenance.host)
                .arg(maintenance.port)
                .arg(maintenance.user)
            + offer))
            << m_seam->messages[0].toStdString();
        EXPECT_EQ(database->text(), take ? QStringLiteral("lumora") : QStringLiteral("postgres"));
    }
    // No database named lumora exists afterwards, whichever answer was given.
    EXPECT_FALSE(ServerAdmin::DatabaseExists(QStringLiteral("lumora")));
}

// After a server problem the find-database window shows the server as the
// ini keeps it; corrected and confirmed, those books are adopted.
TEST_F(DatabaseLocationTest, FindDatabaseOffersTheServerToCorrect)
{
    const DbLocation down = downServer();
    // The ini points at the unreachable server and a password is remembered. Shown for a Missing
    // problem, the window fills every server field from them.
    WriteIniInfo(down.ToString(), QStringLiteral("/备份/"));
    Startup::RememberDatabasePassword(QStringLiteral("alt"));
    TFindDatabaseFrm find;
    find.ShowProblem(down.ToString(), DbConnector::OpenProblem::Missing);
    find.show();
    // Counts DatabaseAdopted emissions; a failed attempt must not emit.
    QSignalSpy adopted(&find, &TFindDatabaseFrm::DatabaseAdopted);
    EXPECT_TRUE(serverChosen(&find));
    EXPECT_EQ(find.findChild<QLineEdit *>("edtHost")->text(), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(find.findChild<QSpinBox *>("spnPort")->value(), down.port);
    EXPECT_EQ(find.findChild<QLineEdit *>("edtDatabase")->text(), QStringLiteral("books"));
    EXPECT_EQ(find.findChild<QLineEdit *>("edtUser")->text(), QStringLiteral("shop"));
    EXPECT_EQ(find.findChild<QLineEdit *>("edtPassword")->text(), QStringLiteral("alt"));
    SaveScreenshot(&find, "find-database-server-kind");

    // Still down: told so, nothing adopted, the ini as it was.
    click(&find, "btnOk");
    ASSERT_EQ(m_seam->messages.size(), 1);
    EXPECT_TRUE(m_seam->messages[0].startsWith(QStringLiteral("warning:无法连接数据库服务器 127.0.0.1:%1").arg(down.port)))
        << m_seam->messages[0].toStdString();
    EXPECT_EQ(adopted.count(), 0);
    EXPECT_EQ(ReadIniInfo().DataPath, down.ToString());

    if (!TestDatabase::ServerConfigured())
        return;
    TestDatabase real(SqlDialect::Engine::PostgreSQL, false);
    const DbLocation ours = DbLocation::Parse(real.location());
    // Typed with an empty password. Adopting writes the new location, keeps the backup folder,
    // stores no password, hides the window and leaves a live connection.
    typeServer(&find, ours, QString());
    click(&find, "btnOk");
    EXPECT_EQ(adopted.count(), 1);
    EXPECT_FALSE(find.isVisible());
    EXPECT_EQ(ReadIniInfo().DataPath, ours.ToString());
    EXPECT_EQ(ReadIniInfo().BakDataPath, QStringLiteral("/备份/"));
    EXPECT_TRUE(ReadDatabasePassword().isEmpty());
    EXPECT_TRUE(DBMgr::GetInstance().HasConnection());
    // Drops the adopted connection before the real database goes out of scope.
    DBMgr::GetInstance().Reset();
    ReleaseConnection(Startup::ConnectionName());
}

// "在服务器上新建账套" from the find-database window: confirmed first, then
// made and adopted; 否 makes nothing.
TEST_F(DatabaseLocationTest, NewBooksOnTheServerFromTheFindWindow)
{
    if (!TestDatabase::ServerConfigured())
        GTEST_SKIP() << "LUMORA_TEST_PG is not set";
    // The unique database name is registered in leftovers before anything may create it.
    ServerAdmin::Leftovers leftovers;
    DbLocation fresh = ServerAdmin::Location();
    fresh.database = ServerAdmin::UniqueName("lumora_window_");
    leftovers.databases << fresh.database;

    TFindDatabaseFrm find;
    find.ShowProblem(QStringLiteral("/店/账本.db"), DbConnector::OpenProblem::Missing);
    find.show();
    QSignalSpy adopted(&find, &TFindDatabaseFrm::DatabaseAdopted);
    typeServer(&find, fresh, QString());
    // The first click is declined: the question names host, port, user and database and says the
    // books will be blank, and no database appears.
    m_seam->answers << false;
    click(&find, "btnCreateOnServer");
    ASSERT_EQ(m_seam->messages.size(), 1);
    EXPECT_TRUE(m_seam->messages[0].startsWith(QStringLiteral("question:将在数据库服务器 %1:%2 上以用户“%3”新建数据库“%4”")
                                                   .arg(fresh.host)
                                                   .arg(fresh.port)
                                                   .arg(fresh.user, fresh.database)))
        << m_seam->messages[0].toStdString();
    EXPECT_TRUE(m_seam->messages[0].contains(QStringLiteral("新的、空白的账套")));
    EXPECT_FALSE(ServerAdmin::DatabaseExists(fresh.database));
    EXPECT_EQ(adopted.count(), 0);

    m_seam->messages.clear();
    // Accepted: the second message reports the creation, the window adopts the books at once, and
    // the connection shows the current schema version.
    m_seam->answers << true;
    click(&find, "btnCreateOnServer");
    EXPECT_EQ(m_seam->messages.value(1),
              QStringLiteral("info:已在数据库服务器 %1:%2 上新建账套“%3”。").arg(fresh.host).arg(fresh.port).arg(fresh.database));
    EXPECT_EQ(adopted.count(), 1);
    EXPECT_EQ(ReadIniInfo().DataPath, fresh.ToString());
    ASSERT_TRUE(DBMgr::GetInstance().HasConnection());
    EXPECT_EQ(Schema::VersionOf(DBMgr::GetInstance().GetConnection()), Schema::CurrentVersion);
    DBMgr::GetInstance().Reset();
    ReleaseConnection(Startup::ConnectionName());
}

// From the settings: a login that may not create databases is told the
// administrator's line; a login that may gets the books, kept in the ini.
TEST_F(DatabaseLocationTest, NewBooksOnTheServerFromTheSettings)
{
    if (!TestDatabase::ServerConfigured())
        GTEST_SKIP() << "LUMORA_TEST_PG is not set";
    ServerAdmin::Leftovers leftovers;
    const QString clerk = ServerAdmin::UniqueName("lumora_clerk_");
    leftovers.roles << clerk;
    // A role that may log in but may not create databases.
    ServerAdmin::Run({QStringLiteral("CREATE ROLE \"%1\" LOGIN NOCREATEDB").arg(clerk)});
    DbLocation location = ServerAdmin::Location();
    location.user = clerk;
    location.database = ServerAdmin::UniqueName("lumora_settings_");
    leftovers.databases << location.database;
    WriteIniInfo(QStringLiteral("/old/Lumora.db"), QStringLiteral("/old/bak/"));

    TDatabaseSettingFrm settings;
    settings.show();
    typeServer(&settings, location, QString());
    // Yes to the create question leads to a refusal as the second message. It carries a createdb
    // command line for this host, port, owner and database.
    m_seam->answers << true;
    click(&settings, "btnCreateOnServer");
    ASSERT_EQ(m_seam->messages.size(), 2);
    const QString refusal = m_seam->messages[1];
    EXPECT_TRUE(refusal.startsWith(QStringLiteral("warning:用户“%1”没有在数据库服务器").arg(clerk))) << refusal.toStdString();
    EXPECT_TRUE(refusal.contains(QStringLiteral("createdb -h %1 -p %2 -U postgres -O %3 -E UTF8 --locale=C -T template0 %4")
                                     .arg(location.host)
                                     .arg(location.port)
                                     .arg(clerk, location.database)))
        << refusal.toStdString();
    // Refused: no database was made and the ini is untouched.
    EXPECT_FALSE(ServerAdmin::DatabaseExists(location.database));
    EXPECT_EQ(ReadIniInfo().DataPath, QStringLiteral("/old/Lumora.db"));

    // The administrator ran the line: the same button now sets up the books.
    ServerAdmin::Run({QStringLiteral("CREATE DATABASE \"%1\" OWNER \"%2\" ENCODING 'UTF8' LC_COLLATE 'C' "
                                     "LC_CTYPE 'C' TEMPLATE template0")
                          .arg(location.database, clerk)});
    m_seam->messages.clear();
    m_seam->answers << true;
    // This time a password is given, so the ini must store it enciphered.
    settings.findChild<QLineEdit *>("edtPassword")->setText(QStringLiteral("pw"));
    click(&settings, "btnCreateOnServer");
    // One message: where the books were made, and that this computer uses them from the next start.
    EXPECT_EQ(m_seam->messages.mid(1), QStringList({QStringLiteral("info:已在数据库服务器 %1:%2 上新建账套“%3”。\n"
                                                                   "本机已设置为使用这套账本,将在下次启动时生效!")
                                                        .arg(location.host)
                                                        .arg(location.port)
                                                        .arg(location.database)}));
    // Unlike the find window, the settings write the location and password but give the running
    // program no connection.
    EXPECT_EQ(ReadIniInfo().DataPath, location.ToString());
    EXPECT_EQ(ReadIniInfo().BakDataPath, QStringLiteral("/old/bak/"));
    EXPECT_EQ(TextCipher::DecryptText(ReadDatabasePassword()), QStringLiteral("pw"));
    // A probe of the location identifies the new database as the program's own books.
    EXPECT_EQ(DbConnector::Probe(location, QString()).kind, DbConnector::ProbeAnswer::Kind::Ours);
    // New books made from the settings wait for the next start.
    EXPECT_FALSE(DBMgr::GetInstance().HasConnection());
}

} // namespace

/*
 * Drives the database windows, the session from login to main window, and the picture button, by
 * clicking named child widgets. SetUp installs a RecordingMessageSeam that records every message,
 * question and file dialog as "kind:text" and answers them from queued file and yes/no answers;
 * TearDown puts the previous seam back. A test queues its answers before the click that asks, then
 * compares the recorded messages with the ini, CommonInfo and DBMgr. Several tests save
 * screenshots of the windows they show.
 */
#include "AppPaths.h"
#include "AppWindowKit.h"
#include "AppSession.h"
#include "CommonInfo.h"
#include "DBMgr.h"
#include "DbConnector.h"
#include "IniFile.h"
#include "LumoraIni.h"
#include "MessageSeam.h"
#include "TDatabaseSettingFrm.h"
#include "TFindDatabaseFrm.h"
#include "TFirstPasswordFrm.h"
#include "TMainFrm.h"
#include "TLoginFrm.h"
#include "Screenshots.h"
#include "TMyButton1.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class WindowsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Each test gets a home folder with a non-ASCII name inside its own temporary folder.
        ASSERT_TRUE(AppPaths::SetHome(m_dir.path() + QStringLiteral("/主目录")));
        auto seam = std::make_unique<RecordingMessageSeam>();
        // A raw pointer is kept before ownership moves to MessageSeam; it stays valid while the
        // seam is installed.
        m_seam = seam.get();
        // Install returns the seam it replaces, which is kept so that TearDown can restore it.
        m_previous = MessageSeam::Install(std::move(seam));
    }
    void TearDown() override
    {
        // The previous seam goes back first, then the shared singletons are cleared for the next
        // test.
        MessageSeam::Install(std::move(m_previous));
        DBMgr::GetInstance().Reset();
        CommonInfo::Destroy();
    }

    // Finds the button by object name among all of the window's descendants. The ASSERT ends only
    // this helper, so the test goes on after a missing button.
    static void click(QWidget *window, const char *name)
    {
        auto *button = window->findChild<QPushButton *>(name);
        ASSERT_NE(button, nullptr) << name;
        button->click();
    }

    QString makeDatabase(const QString &name) { return AppWindowKit::MakeBooksInHome(name); }

    QTemporaryDir m_dir;
    RecordingMessageSeam *m_seam = nullptr;
    std::unique_ptr<MessageSeam> m_previous;
};

TEST_F(WindowsTest, FindDatabaseRefusesAnEmptyOrInvalidChoice)
{
    TFindDatabaseFrm find;
    find.show();
    EXPECT_EQ(find.windowTitle(), QStringLiteral("设置数据库路径"));
    QSignalSpy adopted(&find, &TFindDatabaseFrm::DatabaseAdopted);

    // OK with no path chosen shows only a warning.
    click(&find, "btnOk");
    EXPECT_EQ(m_seam->messages, QStringList({"warning:路径为空!"}));

    // The path field takes no typing.
    auto *path = find.findChild<QLineEdit *>("edtPath");
    // The path field ignores typed keys, so a path can only come from the browse dialog.
    QTest::keyClicks(path, "/tmp/x.db");
    EXPECT_EQ(path->text(), QString());

    const QString text = AppPaths::Home() + "/说明.txt";
    QFile f(text);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a database");
    f.close();
    m_seam->fileAnswers << text;
    click(&find, "btnBrowse");
    // The chosen file is shown with native separators.
    EXPECT_EQ(find.PathText(), QDir::toNativeSeparators(text));
    m_seam->messages.clear();
    click(&find, "btnOk");
    // A file that is not a database is refused: no adoption signal, and no ini file is written.
    EXPECT_EQ(m_seam->messages,
              QStringList({"warning:无法打开" + QDir::toNativeSeparators(text) + "路径上数据库文件无效! 请重新选择!"}));
    EXPECT_EQ(adopted.count(), 0);
    EXPECT_FALSE(QFile::exists(AppPaths::IniPath()));
}

TEST_F(WindowsTest, FindDatabaseAdoptsAGoodFile)
{
    const QString good = makeDatabase("账本.db");
    // The ini's backup folder must survive the adoption, while its data path is replaced.
    WriteIniInfo(AppPaths::Home() + "/gone.db", "/备份/");
    TFindDatabaseFrm find;
    find.show();
    QSignalSpy adopted(&find, &TFindDatabaseFrm::DatabaseAdopted);
    m_seam->fileAnswers << good;
    click(&find, "btnBrowse");
    click(&find, "btnOk");
    EXPECT_EQ(adopted.count(), 1);
    // Adopting hides the window, emits DatabaseAdopted once and leaves a connection open.
    EXPECT_FALSE(find.isVisible());
    EXPECT_EQ(ReadIniInfo().DataPath, good);
    EXPECT_EQ(ReadIniInfo().BakDataPath, QStringLiteral("/备份/"));
    EXPECT_TRUE(DBMgr::GetInstance().HasConnection());
}

// "创建演示账套" makes separate books filled with a made-up shop and opens
// them; "no" to its question makes nothing.
TEST_F(WindowsTest, FindDatabaseCreatesADemoShop)
{
    TFindDatabaseFrm find;
    // Small demo options, so that creation stays quick; the movement count also appears in the
    // question's text.
    DemoShop::Options small;
    small.Movements = 60;
    small.Years = 1;
    find.SetDemoOptions(small);
    find.ShowProblem(AppPaths::Home() + "/gone.db", DbConnector::OpenProblem::Missing);
    find.show();
    SaveScreenshot(&find, "find-database-demo");
    QSignalSpy adopted(&find, &TFindDatabaseFrm::DatabaseAdopted);
    // The path contains a space and an apostrophe.
    const QString demo = AppPaths::Home() + "/演示 shop's/演示账套.db";

    m_seam->fileAnswers << demo;
    // The first click gets a save path and a "no": two messages (the dialog and the question) are
    // recorded, and no file is made.
    m_seam->answers << false;
    click(&find, "btnDemo");
    ASSERT_EQ(m_seam->messages.size(), 2) << m_seam->messages.join('\n').toStdString();
    EXPECT_TRUE(m_seam->messages[1].startsWith("question:演示账套是一套虚构的网店账本")) << m_seam->messages[1].toStdString();
    EXPECT_TRUE(m_seam->messages[1].contains("60 笔")) << m_seam->messages[1].toStdString();
    EXPECT_EQ(adopted.count(), 0);
    EXPECT_FALSE(QFile::exists(demo));

    m_seam->messages.clear();
    m_seam->fileAnswers << demo;
    m_seam->answers << true;
    // The same path with a "yes": the demo books are created, adopted and confirmed in a third
    // message.
    click(&find, "btnDemo");
    ASSERT_EQ(adopted.count(), 1) << m_seam->messages.join('\n').toStdString();
    EXPECT_EQ(ReadIniInfo().DataPath, demo);
    ASSERT_EQ(m_seam->messages.size(), 3);
    EXPECT_TRUE(m_seam->messages[2].startsWith("info:已创建演示账套")) << m_seam->messages[2].toStdString();
    // The adopted books are the demo shop: a full catalogue and the booked movements.
    QSqlQuery q(DBMgr::GetInstance().GetConnection());
    ASSERT_TRUE(q.exec("select count(*) from ProductDefine"));
    ASSERT_TRUE(q.next());
    // The catalogue holds at least 2000 products, even with the small movement options.
    EXPECT_GE(q.value(0).toInt(), 2000);
    ASSERT_TRUE(q.exec("select count(*) from PdtDecRecord"));
    ASSERT_TRUE(q.next());
    EXPECT_GT(q.value(0).toInt(), 0);
}

TEST_F(WindowsTest, FindDatabaseCreatesANewDatabase)
{
    TFindDatabaseFrm find;
    find.show();
    QSignalSpy adopted(&find, &TFindDatabaseFrm::DatabaseAdopted);
    const QString created = AppPaths::Home() + "/新账本/books.db";

    // New books are said to be separate and empty; "no" makes nothing.
    m_seam->fileAnswers << created;
    // "No" to the question makes no file and no adoption.
    m_seam->answers << false;
    click(&find, "btnCreate");
    ASSERT_EQ(m_seam->messages.size(), 2);  // the save dialog and the question
    EXPECT_TRUE(m_seam->messages[1].startsWith("question:新建的数据库是一套独立的、空白的账本"))
        << m_seam->messages[1].toStdString();
    EXPECT_EQ(adopted.count(), 0);
    EXPECT_FALSE(QFile::exists(created));

    m_seam->messages.clear();
    m_seam->fileAnswers << created;
    m_seam->answers << true;
    // "Yes" creates the file, writes it to the ini and adopts it.
    click(&find, "btnCreate");
    EXPECT_EQ(adopted.count(), 1);
    EXPECT_TRUE(QFile::exists(created));
    EXPECT_EQ(ReadIniInfo().DataPath, created);
    ASSERT_EQ(m_seam->messages.size(), 3);  // the save dialog, the question and the confirmation
    EXPECT_TRUE(m_seam->messages[2].startsWith("info:已创建新的数据库"));
}

// The window names start-up's problem with its advice; new books are never
// offered for books that are only held by another program or out of reach.
TEST_F(WindowsTest, FindDatabaseTellsWhatIsWrongWithTheBooks)
{
    using P = DbConnector::OpenProblem;
    // Per problem: the location shown, a text the hint must contain, whether Create and Retry are
    // visible, and the screenshot name.
    const struct
    {
        P problem;
        const char *location;
        const char *says;
        bool create, retry;
        const char *shot;
    } cases[] = {
        {P::Busy, "/店/账本.db", "正被另一个程序使用", false, true, "find-database-busy"},
        {P::Damaged, "/店/账本.db", "数据库备份", true, false, "find-database-damaged"},
        {P::Unreadable, "/店/账本.db", "权限", true, true, "find-database-unreadable"},
        {P::Foreign, "/店/表格.xlsx", "不是本系统的数据库", true, false, "find-database-foreign"},
        {P::Unreachable, "postgresql://shop@10.0.0.9:5432/books", "没有丢失", false, true, "find-database-server"},
        {P::LoginRefused, "postgresql://shop@10.0.0.9:5432/books", "拒绝了用户“shop”的登录", false, false,
         "find-database-login"},
    };
    for (const auto &c : cases) {
        TFindDatabaseFrm find;
        find.ShowProblem(c.location, c.problem);
        find.show();
        EXPECT_TRUE(find.HintText().contains(QString::fromUtf8(c.says))) << find.HintText().toStdString();
        EXPECT_EQ(find.findChild<QPushButton *>("btnCreate")->isVisible(), c.create) << c.shot;
        EXPECT_EQ(find.findChild<QPushButton *>("btnRetry")->isVisible(), c.retry) << c.shot;
        SaveScreenshot(&find, c.shot);
    }
}

TEST_F(WindowsTest, DatabaseSettingsSaveForTheNextStart)
{
    // The window opens with the ini's paths in native separators.
    WriteIniInfo("/old/Lumora.db", "/old/bak/");
    TDatabaseSettingFrm settings;
    settings.show();
    EXPECT_EQ(settings.windowTitle(), QStringLiteral("数据库设置"));
    EXPECT_EQ(settings.DataPathText(), QDir::toNativeSeparators("/old/Lumora.db"));
    EXPECT_EQ(settings.BackupPathText(), QDir::toNativeSeparators("/old/bak/"));
    SaveScreenshot(&settings, "database-settings");

    // Both default buttons followed by OK write the default paths, and only the save confirmation
    // is shown.
    click(&settings, "btnDefaultData");
    click(&settings, "btnDefaultBak");
    click(&settings, "btnOk");
    EXPECT_EQ(m_seam->messages, QStringList({"info:保存成功!"}));
    EXPECT_EQ(ReadIniInfo().DataPath, AppPaths::DefaultDatabasePath());
    EXPECT_EQ(ReadIniInfo().BakDataPath, AppPaths::DefaultBackupDir());

    m_seam->messages.clear();
    settings.show();
    // Two queued answers, one for the file dialog and one for the folder dialog. The new data path
    // adds a note that it takes effect at the next start.
    m_seam->fileAnswers << "/elsewhere/books.db" << "/mnt/backup";
    click(&settings, "btnChooseData");
    click(&settings, "btnChooseBak");
    click(&settings, "btnOk");
    EXPECT_EQ(m_seam->messages, QStringList({"open:选择数据库文件", "folder:选择文件夹", "info:保存成功!",
                                             "info:您改变了数据库文件的路径,将在下次启动时生效!"}));
    EXPECT_EQ(ReadIniInfo().DataPath, QStringLiteral("/elsewhere/books.db"));
    EXPECT_EQ(ReadIniInfo().BakDataPath, QStringLiteral("/mnt/backup"));

    settings.show();
    click(&settings, "btnDefaultData");
    // Cancel writes nothing, so the earlier path stays.
    click(&settings, "btnCancel");
    EXPECT_EQ(ReadIniInfo().DataPath, QStringLiteral("/elsewhere/books.db"));
}

TEST_F(WindowsTest, DatabaseSettingsReadAndWriteTheInstallationRole)
{
    const QString shared = m_dir.path() + "/共享/Data";
    ASSERT_TRUE(QDir().mkpath(shared));
    // As a hand-edited ini may spell it.
    IniFile::Write(AppPaths::IniPath(), "Installation", "Role", "Client");
    IniFile::Write(AppPaths::IniPath(), "Installation", "SharedDataFolder", shared);

    TDatabaseSettingFrm settings;
    settings.show();
    auto *host = settings.findChild<QRadioButton *>("rbHost");
    auto *client = settings.findChild<QRadioButton *>("rbClient");
    ASSERT_NE(host, nullptr);
    ASSERT_NE(client, nullptr);
    EXPECT_EQ(host->text(), QStringLiteral("本机为数据库所在计算机"));
    EXPECT_EQ(client->text(), QStringLiteral("客户端"));
    EXPECT_TRUE(settings.IsClientChosen());
    EXPECT_EQ(settings.SharedFolderText(), QDir::toNativeSeparators(shared));
    // The shared folder can only be set through its chooser.
    EXPECT_TRUE(settings.findChild<QLineEdit *>("edtSharedFolder")->isReadOnly());
    SaveScreenshot(&settings, "database-settings-client");

    // To the computer that holds the database: written, and in force at once.
    CommonInfo::GetInstance().IsClientInstallation = true;
    host->click();
    EXPECT_FALSE(settings.findChild<QPushButton *>("btnChooseShared")->isEnabled());
    click(&settings, "btnOk");
    EXPECT_EQ(m_seam->messages, QStringList({"info:保存成功!"}));
    EXPECT_FALSE(ReadIsClientInstallation());
    // The role is written back in lower case.
    EXPECT_EQ(IniFile::Read(AppPaths::IniPath(), "Installation", "Role"), QStringLiteral("host"));
    EXPECT_FALSE(CommonInfo::GetInstance().IsClientInstallation);

    // Back to a client through the folder chooser.
    const QString other = m_dir.path() + "/另一台";
    ASSERT_TRUE(QDir().mkpath(other));
    m_seam->messages.clear();
    settings.show();
    EXPECT_FALSE(settings.IsClientChosen());
    client->click();
    m_seam->fileAnswers << other;
    // The queued folder answers the chooser, and OK saves the client role together with that
    // folder, both in the ini and in CommonInfo.
    click(&settings, "btnChooseShared");
    click(&settings, "btnOk");
    EXPECT_EQ(m_seam->messages, QStringList({"folder:选择数据库所在计算机的共享文件夹", "info:保存成功!"}));
    EXPECT_TRUE(ReadIsClientInstallation());
    EXPECT_EQ(ReadSharedDataFolder(), other);
    EXPECT_TRUE(CommonInfo::GetInstance().IsClientInstallation);
    EXPECT_EQ(CommonInfo::GetInstance().SharedDataFolder, other);

    // A new database path waits for the next start; the role did not wait.
    m_seam->messages.clear();
    settings.show();
    host->click();
    m_seam->fileAnswers << "/elsewhere/books.db";
    click(&settings, "btnChooseData");
    click(&settings, "btnOk");
    // Both a data path and a role change: the path waits for the next start, while the role change
    // is reported as already in force.
    EXPECT_EQ(m_seam->messages, QStringList({"open:选择数据库文件", "info:保存成功!",
                                             "info:您改变了数据库文件的路径,将在下次启动时生效!",
                                             "info:本机角色的改变已立即生效!"}));
    EXPECT_FALSE(CommonInfo::GetInstance().IsClientInstallation);
}

TEST_F(WindowsTest, DatabaseSettingsRefuseAClientWithoutItsSharedFolder)
{
    // Per case, the ini's shared folder and the start of the expected warning: first an empty
    // folder, then one that does not exist.
    const struct
    {
        const char *folder;
        const char *says;
    } cases[] = {
        {"", "客户端必须选择数据库所在计算机的共享文件夹!"},
        {"/没有这个/文件夹", "找不到共享文件夹“/没有这个/文件夹”"},
    };
    for (const auto &c : cases) {
        WriteIniInfo("/old/Lumora.db", "/old/bak/");
        IniFile::Write(AppPaths::IniPath(), "Installation", "Role", "host");
        IniFile::Write(AppPaths::IniPath(), "Installation", "SharedDataFolder", QString::fromUtf8(c.folder));
        // Reset for each case, so any change to the role would show.
        CommonInfo::GetInstance().IsClientInstallation = false;
        m_seam->messages.clear();

        TDatabaseSettingFrm settings;
        settings.show();
        settings.findChild<QRadioButton *>("rbClient")->click();
        click(&settings, "btnDefaultData");
        click(&settings, "btnOk");
        ASSERT_EQ(m_seam->messages.size(), 1) << c.folder;
        EXPECT_TRUE(m_seam->messages[0].startsWith(QStringLiteral("warning:") + QString::fromUtf8(c.says)))
            << m_seam->messages[0].toStdString();
        // Nothing written, nothing changed for the session, the window stays open.
        EXPECT_TRUE(settings.isVisible());
        EXPECT_FALSE(ReadIsClientInstallation());
        EXPECT_EQ(ReadIniInfo().DataPath, QStringLiteral("/old/Lumora.db"));
        EXPECT_FALSE(CommonInfo::GetInstance().IsClientInstallation);
    }
}

TEST_F(WindowsTest, ASessionGoesFromLoginToTheMainWindow)
{
    // "Admin" has the empty password: the session offers to set one, and
    // "以后再说" goes on to the main window.
    int offers = 0;
    // ResetOffer makes the first-password offer possible again in this test. The runner replaces
    // the offer's own run with a click on "later" and is cleared after login.
    TFirstPasswordFrm::ResetOffer();
    TFirstPasswordFrm::SetRunner([&](TFirstPasswordFrm &offer) {
        ++offers;
        click(&offer, "btnLater");
    });
    AppSession session;
    ASSERT_TRUE(session.Start());
    ASSERT_NE(session.LoginWindow(), nullptr);
    EXPECT_TRUE(session.LoginWindow()->isVisible());
    EXPECT_EQ(session.FindDatabaseWindow(), nullptr);
    click(session.LoginWindow(), "btnOk");
    TFirstPasswordFrm::SetRunner({});
    // Exactly one offer, then the main window shows the user and group in status panels 1 and 2.
    EXPECT_EQ(offers, 1);
    ASSERT_NE(session.MainWindow(), nullptr);
    EXPECT_TRUE(session.MainWindow()->isVisible());
    EXPECT_FALSE(session.LoginWindow()->isVisible());
    EXPECT_EQ(session.MainWindow()->StatusPanelText(1), QStringLiteral("当前用户: Admin"));
    EXPECT_EQ(session.MainWindow()->StatusPanelText(2), QStringLiteral("所在用户组: 管理员"));
}

TEST_F(WindowsTest, ASessionStartsWithTheFindWindowWhenTheBooksAreMissing)
{
    // The ini names a missing file, so the session opens the find-database window instead of the
    // login.
    WriteIniInfo(AppPaths::Home() + "/gone.db", QString());
    const QString good = makeDatabase("good.db");
    AppSession session;
    ASSERT_TRUE(session.Start());
    ASSERT_NE(session.FindDatabaseWindow(), nullptr);
    EXPECT_TRUE(session.FindDatabaseWindow()->isVisible());
    EXPECT_FALSE(session.LoginWindow()->isVisible());
    m_seam->fileAnswers << good;
    // Choosing good books moves on to the login window and hides the find window.
    click(session.FindDatabaseWindow(), "btnBrowse");
    click(session.FindDatabaseWindow(), "btnOk");
    EXPECT_TRUE(session.LoginWindow()->isVisible());
    EXPECT_FALSE(session.FindDatabaseWindow()->isVisible());
}

TEST_F(WindowsTest, PictureButtonForwardsClicksAndNamesItself)
{
    QWidget parent;
    // Create makes a push button named btnTest and a TMyButton1 child named btnTestPicture that
    // covers it at the same place and size.
    auto *button = TMyButton1::Create(&parent, "确定", "btnTest", QRect(10, 10, 80, 30));
    int clicks = 0;
    QObject::connect(button, &QPushButton::clicked, [&] { ++clicks; });
    parent.show();
    auto *picture = parent.findChild<TMyButton1 *>("btnTestPicture");
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->parentWidget(), button);
    EXPECT_EQ(picture->mapTo(&parent, QPoint(0, 0)), QPoint(10, 10));
    EXPECT_EQ(picture->size(), QSize(80, 30));
    // The picture carries the caption as its accessible name, and a click on it reaches the push
    // button's clicked signal.
    EXPECT_EQ(picture->accessibleName(), QStringLiteral("确定"));
    QTest::mouseClick(picture, Qt::LeftButton);
    EXPECT_EQ(clicks, 1);

    int freeClicks = 0;
    // Position 0,50 and size 90x25 with its own click callback.
    auto *free = new TMyButton1(&parent, "保存", 0, 50, 90, 25, [&] { ++freeClicks; });
    // 25 / 3 gives 8.33, so a font pixel size of 8 is expected.
    EXPECT_EQ(free->font().pixelSize(), 8);  // a third of the height
    QTest::mouseClick(free, Qt::LeftButton);
    EXPECT_EQ(freeClicks, 1);
}

} // namespace

namespace {

TEST(PictureButton, FollowsItsPushButton)
{
    QWidget parent;
    // The picture must follow the push button's moves, resizes and enabled state.
    auto *button = TMyButton1::Create(&parent, "查询", "btnMoved", QRect(0, 0, 80, 28));
    auto *picture = parent.findChild<TMyButton1 *>("btnMovedPicture");
    ASSERT_NE(picture, nullptr);
    parent.show();
    // After the move to 120,40 and the resize to 90x30, the picture's position and size must
    // match.
    button->move(120, 40);
    button->resize(90, 30);
    EXPECT_EQ(picture->mapTo(&parent, QPoint(0, 0)), QPoint(120, 40));
    EXPECT_EQ(picture->size(), QSize(90, 30));
    button->setEnabled(false);
    EXPECT_FALSE(picture->isEnabled());
}

} // namespace

#include "AppPaths.h"
#include "AppWindowKit.h"
#include "AppSession.h"
#include "CommonInfo.h"
#include "DBMgr.h"
#include "DbConnector.h"
#include "LumoraIni.h"
#include "MessageSeam.h"
#include "NetworkMounts.h"
#include "RecordingSeamScope.h"
#include "Screenshots.h"
#include "Startup.h"
#include "TDatabaseSettingFrm.h"
#include "TFindDatabaseFrm.h"
#include "TLoginFrm.h"
#include "TServerProblemFrm.h"
#include "TestDatabase.h"

#include <QFile>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Nothing listens on port 1 of this computer: the connection is refused.
const QString kDownServer = QStringLiteral("postgresql://shop@127.0.0.1:1/books");

class ServerStartTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(AppPaths::SetHome(m_dir.path() + QStringLiteral("/主目录"))); }
    void TearDown() override
    {
        AppSession::SetMountTableReader({});
        DBMgr::GetInstance().Reset();
        CommonInfo::Destroy();
    }

    static void click(QWidget *window, const char *name) { AppWindowKit::ClickVisible(window, name); }

    QString makeDatabase(const QString &name) { return AppWindowKit::MakeBooksInHome(name); }

    QTemporaryDir m_dir;
    RecordingSeamScope m_seam;
};

// The server being down is not lost books: start-up says so with the
// server's address, offers to try again and the settings, never the window
// that creates or chooses other books, and leaves the ini as it is.
TEST_F(ServerStartTest, AServerThatIsDownGetsItsOwnWindowAndRetry)
{
    WriteIniInfo(kDownServer, QStringLiteral("/备份/"));
    AppSession session;
    ASSERT_TRUE(session.Start());
    EXPECT_EQ(session.FindDatabaseWindow(), nullptr);
    ASSERT_NE(session.ServerProblemWindow(), nullptr);
    TServerProblemFrm *server = session.ServerProblemWindow();
    EXPECT_TRUE(server->isVisible());
    EXPECT_FALSE(session.LoginWindow()->isVisible());
    const QString hint = server->HintText();
    EXPECT_TRUE(hint.startsWith(QStringLiteral("无法连接数据库服务器 127.0.0.1:1,请检查服务器是否开启和网络是否连通。")))
        << hint.toStdString();
    EXPECT_TRUE(hint.contains(QStringLiteral("没有丢失"))) << hint.toStdString();
    EXPECT_EQ(server->findChild<QPushButton *>("btnCreate"), nullptr);
    EXPECT_EQ(ReadIniInfo().DataPath, kDownServer);
    SaveScreenshot(server, "server-unreachable");

    // Still down: the window stays, with the same news, and nothing else opens.
    click(server, "btnRetry");
    EXPECT_EQ(server->Attempts(), 1);
    EXPECT_TRUE(server->isVisible());
    EXPECT_TRUE(server->HintText().startsWith(QStringLiteral("无法连接数据库服务器 127.0.0.1:1")));
    EXPECT_EQ(session.FindDatabaseWindow(), nullptr);
    EXPECT_FALSE(session.LoginWindow()->isVisible());
    EXPECT_EQ(ReadIniInfo().DataPath, kDownServer);
    EXPECT_EQ(ReadIniInfo().BakDataPath, QStringLiteral("/备份/"));
    EXPECT_FALSE(DBMgr::GetInstance().HasConnection());

    // Once the books answer (here: the ini names books that open), "重试"
    // reads the ini again and goes on to the login.
    WriteIniInfo(makeDatabase(QStringLiteral("账本.db")), QStringLiteral("/备份/"));
    click(server, "btnRetry");
    EXPECT_EQ(server->Attempts(), 2);
    EXPECT_FALSE(server->isVisible());
    EXPECT_TRUE(session.LoginWindow()->isVisible());
    EXPECT_TRUE(DBMgr::GetInstance().HasConnection());
    EXPECT_EQ(session.FindDatabaseWindow(), nullptr);
    EXPECT_TRUE(m_seam->messages.isEmpty()) << m_seam->messages.join('\n').toStdString();
}

// "数据库设置" opens the settings without blocking; cancelling tries nothing,
// saving tries the books at once.
TEST_F(ServerStartTest, TheSettingsAreReachedFromTheServerWindow)
{
    WriteIniInfo(kDownServer, QString());
    AppSession session;
    ASSERT_TRUE(session.Start());
    TServerProblemFrm *server = session.ServerProblemWindow();
    ASSERT_NE(server, nullptr);

    click(server, "btnSettings");
    auto *settings = server->findChild<TDatabaseSettingFrm *>();
    ASSERT_NE(settings, nullptr);
    EXPECT_TRUE(settings->isVisible());
    EXPECT_EQ(settings->DataPathText(), kDownServer);
    click(settings, "btnCancel");
    EXPECT_EQ(server->Attempts(), 0);
    EXPECT_EQ(ReadIniInfo().DataPath, kDownServer);

    const QString good = makeDatabase(QStringLiteral("本机账本.db"));
    click(server, "btnSettings");
    settings = nullptr;
    for (auto *frm : server->findChildren<TDatabaseSettingFrm *>())
        if (frm->isVisible())
            settings = frm;
    ASSERT_NE(settings, nullptr);
    m_seam->fileAnswers << good;
    click(settings, "btnChooseData");
    click(settings, "btnOk");
    EXPECT_EQ(server->Attempts(), 1);
    EXPECT_EQ(ReadIniInfo().DataPath, good);
    EXPECT_FALSE(server->isVisible());
    EXPECT_TRUE(session.LoginWindow()->isVisible());
}

// A retry that reaches the settings' new location but finds its books
// missing is a problem of the books, not of the server: the find-database
// window takes over with that problem.
TEST_F(ServerStartTest, ARetryThatFindsOtherTroubleHandsOverToTheFindWindow)
{
    WriteIniInfo(kDownServer, QString());
    AppSession session;
    ASSERT_TRUE(session.Start());
    ASSERT_NE(session.ServerProblemWindow(), nullptr);
    WriteIniInfo(AppPaths::Home() + QStringLiteral("/不在了.db"), QString());
    click(session.ServerProblemWindow(), "btnRetry");
    EXPECT_FALSE(session.ServerProblemWindow()->isVisible());
    ASSERT_NE(session.FindDatabaseWindow(), nullptr);
    EXPECT_TRUE(session.FindDatabaseWindow()->isVisible());
    EXPECT_TRUE(session.FindDatabaseWindow()->HintText().contains(QStringLiteral("找不到数据库")))
        << session.FindDatabaseWindow()->HintText().toStdString();
}

// On a server that answers, a refused login and a missing database are each
// told as what they are, and neither is taken for a server that is down.
TEST_F(ServerStartTest, ARefusedLoginAndAMissingDatabaseAreToldApartFromADownServer)
{
    if (!TestDatabase::ServerConfigured())
        GTEST_SKIP() << "LUMORA_TEST_PG is not set";
    TestDatabase real(SqlDialect::Engine::PostgreSQL, false);
    const DbLocation books = DbLocation::Parse(real.location());
    using P = DbConnector::OpenProblem;
    DbLocation noRole = books;
    noRole.user = QStringLiteral("nobody_of_this_shop");
    DbLocation noDatabase = books;
    noDatabase.database = QStringLiteral("no_such_books_here");
    const struct
    {
        QString location;
        P problem;
        const char *says;
    } cases[] = {
        {noRole.ToString(), P::LoginRefused, "拒绝了用户“nobody_of_this_shop”的登录"},
        {noDatabase.ToString(), P::Missing, "没有名为“no_such_books_here”的数据库"},
        {kDownServer, P::Unreachable, "请检查服务器是否开启和网络是否连通"},
    };
    for (const auto &c : cases) {
        WriteIniInfo(c.location, QString());
        const Startup::Outcome outcome = Startup::OpenBooks();
        EXPECT_FALSE(outcome.opened);
        EXPECT_EQ(outcome.problem, c.problem) << c.location.toStdString() << ": " << outcome.error.toStdString();
        const Startup::Notice notice = Startup::Explain(outcome.problem, outcome.location);
        EXPECT_TRUE(notice.message.contains(QString::fromUtf8(c.says))) << notice.message.toStdString();
        EXPECT_EQ(ReadIniInfo().DataPath, c.location);
    }
    EXPECT_FALSE(Startup::MayOfferNewBooks(P::LoginRefused));
}

// While the configured books are on a server, new books made in the
// find-database window are said to be separate books on this computer; 否
// changes nothing.
TEST_F(ServerStartTest, NewLocalBooksInsteadOfTheServerAreConfirmedFirst)
{
    const QString server = QStringLiteral("postgresql://shop@10.0.0.9:5432/books");
    WriteIniInfo(server, QString());
    TFindDatabaseFrm find;
    find.ShowProblem(server, DbConnector::OpenProblem::Missing);
    find.show();
    QSignalSpy adopted(&find, &TFindDatabaseFrm::DatabaseAdopted);
    const QString created = AppPaths::Home() + QStringLiteral("/本机新账本.db");

    m_seam->fileAnswers << created;
    m_seam->answers << false;
    click(&find, "btnCreate");
    ASSERT_EQ(m_seam->messages.size(), 2) << m_seam->messages.join('\n').toStdString();
    const QString question = m_seam->messages[1];
    EXPECT_TRUE(question.startsWith(QStringLiteral("question:您设置的账本保存在数据库服务器 10.0.0.9:5432 上")))
        << question.toStdString();
    EXPECT_TRUE(question.contains(QStringLiteral("在本机上开始一套独立的、空白的账本")));
    EXPECT_TRUE(question.contains(QStringLiteral("其他电脑看不到")));
    EXPECT_EQ(adopted.count(), 0);
    EXPECT_FALSE(QFile::exists(created));
    EXPECT_EQ(ReadIniInfo().DataPath, server);
    EXPECT_FALSE(DBMgr::GetInstance().HasConnection());

    m_seam->messages.clear();
    m_seam->fileAnswers << created;
    m_seam->answers << true;
    click(&find, "btnCreate");
    EXPECT_EQ(adopted.count(), 1);
    EXPECT_TRUE(QFile::exists(created));
    EXPECT_EQ(ReadIniInfo().DataPath, created);
}

// The mount that holds a file is the longest mount point that is the file's
// folder or one of its parents, on whole folder names.
TEST(NetworkMountsTest, TheLongestMountPointHoldingTheFileDecides)
{
    const QString table = QStringLiteral(
        "/dev/sda1 / ext4 rw,relatime 0 0\n"
        "proc /proc proc rw 0 0\n"
        "server:/export/shop /mnt/shop nfs4 rw,vers=4.2 0 0\n"
        "/dev/sdb1 /mnt/shop/local ext4 rw 0 0\n"
        "//nas/账本 /mnt/nas cifs rw,vers=3.0 0 0\n"
        "//nas/二店 /mnt/second\\040shop smb3 rw 0 0\n"
        "me@host:/books /home/me/remote fuse.sshfs rw 0 0\n"
        "tmpfs /mnt/shopping tmpfs rw 0 0\n"
        "server:/old /srv/old nfs rw 0 0\n"
        "/dev/sdc1 /srv/old ext4 rw 0 0\n");
    const struct
    {
        const char *path;
        const char *type;
        bool network;
    } cases[] = {
        {"/home/me/Lumora/Data/Lumora.db", "ext4", false},
        {"/mnt/shop/Lumora.db", "nfs4", true},
        {"/mnt/shop/a/b/Lumora.db", "nfs4", true},
        {"/mnt/shop/local/Lumora.db", "ext4", false},   // a local disk mounted inside the share
        {"/mnt/shopping/Lumora.db", "tmpfs", false},    // a name that merely begins like the share
        {"/mnt/nas/店铺/Lumora.db", "cifs", true},
        {"/mnt/second shop/Lumora.db", "smb3", true},  // a blank in the mount point
        {"/mnt/second/Lumora.db", "ext4", false},
        {"/home/me/remote/Lumora.db", "fuse.sshfs", true},
        {"/srv/old/Lumora.db", "ext4", false},          // mounted over: the later line counts
        {"/mnt/shop", "nfs4", true},
    };
    for (const auto &c : cases) {
        const QString path = QString::fromUtf8(c.path);
        EXPECT_EQ(NetworkMounts::FileSystemOf(table, path), QString::fromUtf8(c.type)) << c.path;
        EXPECT_EQ(NetworkMounts::NetworkTypeOf(table, path).isEmpty(), !c.network) << c.path;
    }
    EXPECT_EQ(NetworkMounts::FileSystemOf(QString(), QStringLiteral("/a/b.db")), QString());

    for (const char *type : {"nfs", "nfs4", "cifs", "smb3", "smbfs", "fuse.sshfs", "NFS4"})
        EXPECT_TRUE(NetworkMounts::IsNetworkType(QString::fromUtf8(type))) << type;
    for (const char *type : {"ext4", "xfs", "btrfs", "tmpfs", "overlay", "fuse", "vfat", ""})
        EXPECT_FALSE(NetworkMounts::IsNetworkType(QString::fromUtf8(type))) << type;
}

// Books on a network share are warned about once per database file; books
// on a local disk or a server never.
TEST_F(ServerStartTest, BooksOnANetworkShareAreWarnedAboutOncePerPath)
{
    const QString share = QStringLiteral("/dev/sda1 / ext4 rw 0 0\nnas:/shop %1 nfs4 rw 0 0\n").arg(AppPaths::Home());
    const QString local = QStringLiteral("/dev/sda1 / ext4 rw 0 0\n");
    const QString first = AppPaths::Home() + QStringLiteral("/Data/Lumora.db");
    const QString second = AppPaths::Home() + QStringLiteral("/二店.db");

    EXPECT_TRUE(Startup::NetworkShareWarning(first, local).isEmpty());
    EXPECT_TRUE(Startup::NetworkShareWarning(kDownServer, share).isEmpty());
    const QString warning = Startup::NetworkShareWarning(first, share);
    EXPECT_TRUE(warning.contains(QStringLiteral("网络共享文件夹"))) << warning.toStdString();
    EXPECT_TRUE(warning.contains(QStringLiteral("nfs4")));
    EXPECT_TRUE(warning.contains(QStringLiteral("损坏")));
    EXPECT_TRUE(warning.contains(QStringLiteral("加锁")));
    EXPECT_TRUE(warning.contains(QStringLiteral("数据库服务器")));
    EXPECT_TRUE(Startup::NetworkShareWarning(first, share).isEmpty());
    EXPECT_FALSE(Startup::NetworkShareWarning(second, share).isEmpty());
    EXPECT_TRUE(Startup::NetworkShareWarning(second, share).isEmpty());
    EXPECT_TRUE(WasWarnedAboutNetworkShare(first));
    EXPECT_TRUE(WasWarnedAboutNetworkShare(second));
}

// At start-up the warning comes with the login window, through the message
// seam, on the first start only.
TEST_F(ServerStartTest, TheStartUpWarnsAboutANetworkShareOnlyTheFirstTime)
{
    AppSession::SetMountTableReader(
        [] { return QStringLiteral("/dev/sda1 / ext4 rw 0 0\n//nas/shop %1 cifs rw 0 0\n").arg(AppPaths::Home()); });
    for (int start = 0; start < 2; ++start) {
        m_seam->messages.clear();
        AppSession session;
        ASSERT_TRUE(session.Start());
        EXPECT_TRUE(session.LoginWindow()->isVisible());
        if (start == 0) {
            ASSERT_EQ(m_seam->messages.size(), 1);
            EXPECT_TRUE(m_seam->messages[0].startsWith(QStringLiteral("warning:数据库文件"))) << m_seam->messages[0].toStdString();
            EXPECT_TRUE(m_seam->messages[0].contains(QStringLiteral("cifs")));
        } else {
            EXPECT_TRUE(m_seam->messages.isEmpty()) << m_seam->messages.join('\n').toStdString();
        }
    }
}

} // namespace

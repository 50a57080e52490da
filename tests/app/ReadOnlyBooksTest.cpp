#include "AppPaths.h"
#include "AppSession.h"
#include "AppWindowKit.h"
#include "CommonInfo.h"
#include "DBMgr.h"
#include "DbConnector.h"
#include "ErrorGuard.h"
#include "LumoraIni.h"
#include "RecordingSeamScope.h"
#include "ServerAdmin.h"
#include "Startup.h"
#include "SysDao.h"
#include "TLoginFrm.h"
#include "TestDatabase.h"
#include "Unprivileged.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class ReadOnlyBooksTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(AppPaths::SetHome(m_dir.path() + QStringLiteral("/主目录"))); }
    void TearDown() override
    {
        DBMgr::GetInstance().Reset();
        CommonInfo::Destroy();
    }

    // What a start over the books in the ini shows with the login window,
    // and what the first save then tells: one line each, as the seam
    // recorded them.
    // `windows` false takes the same steps as AppSession's start without
    // its windows, for a forked child (see Unprivileged), where no window
    // may be painted: the painting threads stay behind in the parent.
    static QByteArray startAndSave(RecordingSeamScope &seam, bool windows = true)
    {
        if (!windows) {
            QByteArray out;
            seam->messages.clear();
            const Startup::Outcome outcome = Startup::OpenBooks();
            if (!outcome.opened)
                return "not started: " + outcome.error.toUtf8();
            const QString warning = Startup::ReadOnlyWarning(DBMgr::GetInstance().GetConnection(),
                                                             CommonInfo::GetInstance().DataPath);
            QByteArray shown = warning.isEmpty() ? QByteArray() : "warning:" + warning.toUtf8();
            out += "start\t" + shown.replace('\n', ' ') + '\n';
            GuardAction(nullptr, [] { SysDao().SaveSetting(QStringLiteral("Probe"), QStringLiteral("1")); });
            out += "save\t" + seam->messages.join(QLatin1Char('|')).toUtf8().replace('\n', ' ') + '\n';
            DBMgr::GetInstance().Reset();
            return out;
        }
        QByteArray out;
        seam->messages.clear();
        {
            AppSession session;
            if (!session.Start() || !session.LoginWindow() || !session.LoginWindow()->isVisible())
                return "not started: " + seam->messages.join(QLatin1Char('|')).toUtf8();
            out += "start\t" + seam->messages.join(QLatin1Char('|')).toUtf8().replace('\n', ' ') + '\n';
            seam->messages.clear();
            GuardAction(nullptr, [] { SysDao().SaveSetting(QStringLiteral("Probe"), QStringLiteral("1")); });
            out += "save\t" + seam->messages.join(QLatin1Char('|')).toUtf8().replace('\n', ' ') + '\n';
        }
        return out;
    }

    QTemporaryDir m_dir;
    RecordingSeamScope m_seam;
};

// Books whose file the user may not write open with a warning at the login
// window saying so and what to do; the first save is refused in the same
// plain words, never with the engine's text or a statement. Books that can
// be written start without it.
TEST_F(ReadOnlyBooksTest, WriteProtectedBooksAreToldAtStartAndAtTheFirstSave)
{
    const QString books = AppWindowKit::MakeBooksInHome(QStringLiteral("店铺账本.db"));
    WriteIniInfo(books, QString());
    Unprivileged::HandOver(m_dir.path());

    const bool windows = !Unprivileged::RunningAsRoot();
    const QByteArray writable = Unprivileged::Run([&] { return startAndSave(m_seam, windows); });
    EXPECT_EQ(writable, "start\t\nsave\t\n");

    ASSERT_TRUE(QFile::setPermissions(books, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
    const QByteArray seen = Unprivileged::Run([&] { return startAndSave(m_seam, windows); });
    QFile::setPermissions(books, QFileDevice::ReadOwner | QFileDevice::WriteOwner);

    const QList<QByteArray> lines = seen.trimmed().split('\n');
    ASSERT_EQ(lines.size(), 2) << seen.toStdString();
    const QString start = QString::fromUtf8(lines[0]);
    const QString save = QString::fromUtf8(lines[1]);
    EXPECT_TRUE(start.startsWith(QStringLiteral("start\twarning:账本 %1 是只读的").arg(QDir::toNativeSeparators(books))))
        << start.toStdString();
    EXPECT_TRUE(start.contains(QStringLiteral("无法保存"))) << start.toStdString();
    EXPECT_TRUE(start.contains(QStringLiteral("权限"))) << start.toStdString();
    EXPECT_TRUE(save.startsWith(QStringLiteral("save\terror:账本是只读的"))) << save.toStdString();
    for (const QString &engine : {QStringLiteral("readonly"), QStringLiteral("SysSetting"), QStringLiteral("insert")})
        EXPECT_FALSE(save.contains(engine, Qt::CaseInsensitive)) << save.toStdString();
}

// Server books that the login may only read: told at start-up in the
// server's terms, and a save is refused naming the user.
TEST_F(ReadOnlyBooksTest, ServerBooksTheLoginMayOnlyReadAreToldAtStart)
{
    if (!TestDatabase::ServerConfigured())
        GTEST_SKIP() << "LUMORA_TEST_PG is not set";
    ServerAdmin::Leftovers leftovers;
    TestDatabase real(SqlDialect::Engine::PostgreSQL, false);
    DbLocation reader = DbLocation::Parse(real.location());
    reader.user = ServerAdmin::UniqueName("lumora_reader_");
    leftovers.roles << reader.user;
    ServerAdmin::Run({QStringLiteral("CREATE ROLE \"%1\" LOGIN").arg(reader.user)});
    ServerAdmin::Run({QStringLiteral("GRANT SELECT ON ALL TABLES IN SCHEMA public TO \"%1\"").arg(reader.user)},
                     reader.database);
    WriteIniInfo(reader.ToString(), QString());

    const QByteArray seen = startAndSave(m_seam);
    ServerAdmin::Run({QStringLiteral("REVOKE ALL ON ALL TABLES IN SCHEMA public FROM \"%1\"").arg(reader.user)},
                     reader.database);
    const QList<QByteArray> lines = seen.trimmed().split('\n');
    ASSERT_EQ(lines.size(), 2) << seen.toStdString();
    const QString start = QString::fromUtf8(lines[0]);
    const QString save = QString::fromUtf8(lines[1]);
    EXPECT_TRUE(start.startsWith(QStringLiteral("start\twarning:数据库服务器只允许用户“%1”读取账本").arg(reader.user)))
        << start.toStdString();
    EXPECT_TRUE(save.startsWith(QStringLiteral("save\terror:数据库服务器只允许读取这套账本,不允许用户“%1”写入")
                                    .arg(reader.user)))
        << save.toStdString();
    EXPECT_FALSE(save.contains(QStringLiteral("permission denied"))) << save.toStdString();
}

} // namespace

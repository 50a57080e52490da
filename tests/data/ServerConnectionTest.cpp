#include "BaseDao.h"
#include "DBMgr.h"
#include "DbConnector.h"
#include "DbError.h"
#include "DbTransaction.h"
#include "ErrorGuard.h"
#include "RecordingSeamScope.h"
#include "TestDatabase.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

using Engine = SqlDialect::Engine;

const QString BusyMessage = QStringLiteral("另一台电脑正在保存，请稍后再试");

// Keeps the busy time-out short for the connections opened in its lifetime.
class BusyTimeoutScope
{
public:
    explicit BusyTimeoutScope(int ms) : m_previous(DbConnector::BusyTimeout())
    {
        DbConnector::SetBusyTimeout(ms);
    }
    ~BusyTimeoutScope() { DbConnector::SetBusyTimeout(m_previous); }

private:
    int m_previous;
};

// Everything a user's save is made of: one transaction writing two rows.
void saveProduct(const QString &code)
{
    BaseDao dao;
    DbTransaction transaction(dao.GetConnection(), Operation{QStringLiteral("测试"), QString()});
    dao.InsertRow("ProductDefine", {"PdtCode", "ParentCode", "SortFlg", "Pdt_Name"}, {code, "", 0, code});
    dao.ExecSql("update ProductDefine set Pdt_Name = 'saved " + code + "' where PdtCode = 'P0'");
    transaction.Commit();
}

QStringList savedCodes()
{
    BaseDao dao;
    DbRows q = dao.Select("select PdtCode from ProductDefine where PdtCode like 'P%' order by PdtCode");
    QStringList codes;
    while (q.next())
        codes << q.value(0).toString();
    return codes;
}

void execOn(QSqlDatabase db, const QString &sql)
{
    QSqlQuery q(db);
    ASSERT_TRUE(q.exec(sql)) << sql.toStdString() << ": " << q.lastError().text().toStdString();
}

// ---------------------------------------------------------------------------
// Another computer's lock: the save gives up after the busy time-out with a
// message the user understands, and writes nothing.

class LockedBooksTest : public ::testing::TestWithParam<Engine>
{
protected:
    void SetUp() override
    {
        LUMORA_SKIP_WITHOUT_ENGINE(GetParam());
        {
            BusyTimeoutScope shortWait(300);
            m_db = std::make_unique<TestDatabase>(GetParam());
        }
        BaseDao().InsertRow("ProductDefine", {"PdtCode", "ParentCode", "SortFlg", "Pdt_Name"},
                            {"P0", "", 0, "P0"});
        // The other computer waits as long as the program normally does, so
        // it holds its lock for the whole test.
        m_other = m_db->openSecondConnection(QStringLiteral("other-computer"));
    }
    void TearDown() override
    {
        m_other = QSqlDatabase();
        ReleaseConnection(QStringLiteral("other-computer"));
        m_db.reset();
    }

    // Statements with which the other computer holds a lock that the save
    // needs: the write lock of the file, a row lock on the server.
    QStringList holdLock() const
    {
        if (GetParam() == Engine::SQLite)
            return {"BEGIN IMMEDIATE"};
        return {"BEGIN", "select Pdt_Name from ProductDefine where PdtCode = 'P0' for update"};
    }

    std::unique_ptr<TestDatabase> m_db;
    QSqlDatabase m_other;
};

TEST_P(LockedBooksTest, SaveBlockedByAnotherComputerGivesUpWithTheMessageAndWritesNothing)
{
    for (const QString &sql : holdLock())
        execOn(m_other, sql);

    RecordingSeamScope seam;
    EXPECT_FALSE(GuardAction(nullptr, [] { saveProduct("P1"); }));
    EXPECT_EQ(seam->messages, QStringList{"error:" + BusyMessage});
    try {
        saveProduct("P1");
        ADD_FAILURE() << "the save went through another computer's lock";
    } catch (const DbError &e) {
        EXPECT_EQ(e.ErrorKind(), DbError::Kind::Busy);
        EXPECT_EQ(e.Message(), BusyMessage);
    }
    execOn(m_other, "ROLLBACK");

    EXPECT_EQ(savedCodes(), QStringList{"P0"}) << "a save that gave up left rows behind";
    // The lock was all that stood in the way: the same save works now, on
    // the same connection.
    EXPECT_TRUE(GuardAction(nullptr, [] { saveProduct("P1"); }));
    EXPECT_EQ(savedCodes(), (QStringList{"P0", "P1"}));
    EXPECT_EQ(seam->messages.size(), 1);
}

INSTANTIATE_TEST_SUITE_P(Engines, LockedBooksTest,
                         ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         [](const auto &info) { return TestDatabase::EngineName(info.param).toStdString(); });

// ---------------------------------------------------------------------------
// The server drops the program's connection (a restart, an administrator, a
// network cut): one action at most fails, the next one works on a connection
// opened anew.

class DroppedConnectionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        LUMORA_SKIP_WITHOUT_ENGINE(Engine::PostgreSQL);
        m_db = std::make_unique<TestDatabase>(Engine::PostgreSQL);
        m_admin = m_db->openSecondConnection(QStringLiteral("server-admin"));
        BaseDao().InsertRow("ProductDefine", {"PdtCode", "ParentCode", "SortFlg", "Pdt_Name"},
                            {"P0", "", 0, "P0"});
    }
    void TearDown() override
    {
        m_admin = QSqlDatabase();
        ReleaseConnection(QStringLiteral("server-admin"));
        m_db.reset();
    }

    qint64 programSession()
    {
        BaseDao dao;
        DbRows q = dao.Select("select pg_backend_pid()");
        return q.next() ? q.value(0).toLongLong() : -1;
    }

    // Ends the program's session from the server side and waits until the
    // server has let it go.
    void terminateProgramSession()
    {
        const qint64 pid = programSession();
        ASSERT_GT(pid, 0);
        execOn(m_admin, QStringLiteral("select pg_terminate_backend(%1)").arg(pid));
        for (int i = 0; i < 500; ++i) {
            QSqlQuery q(m_admin);
            ASSERT_TRUE(q.exec(QStringLiteral("select count(*) from pg_stat_activity where pid = %1").arg(pid)));
            ASSERT_TRUE(q.next());
            if (q.value(0).toInt() == 0)
                return;
            QThread::msleep(10);
        }
        FAIL() << "the server did not end the session";
    }

    std::unique_ptr<TestDatabase> m_db;
    QSqlDatabase m_admin;
};

TEST_F(DroppedConnectionTest, NextActionFailsAtMostOnceAndTheOneAfterItWorks)
{
    // What the user does first after the connection was dropped between two
    // saves: save again, or look something up.
    const struct
    {
        const char *name;
        std::function<void()> action;
        QStringList savedBy; // codes the action writes when it succeeds
    } cases[] = {
        {"a save", [] { saveProduct("P2"); }, {"P2"}},
        {"a lookup", [] { savedCodes(); }, {}},
    };
    int round = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString before = QStringLiteral("P1%1").arg(round);
        const QString after = QStringLiteral("P3%1").arg(round);
        ++round;
        ASSERT_TRUE(GuardAction(nullptr, [&] { saveProduct(before); }));
        terminateProgramSession();

        RecordingSeamScope seam;
        const bool first = GuardAction(nullptr, c.action);
        if (!first) {
            ASSERT_EQ(seam->messages.size(), 1);
            EXPECT_TRUE(seam->messages[0].contains("连接已断开")) << seam->messages[0].toStdString();
        }
        EXPECT_TRUE(GuardAction(nullptr, [&] { saveProduct(after); }))
            << (seam->messages.isEmpty() ? "" : seam->messages.last().toStdString());
        EXPECT_LE(seam->messages.size(), 1);

        const QStringList codes = savedCodes();
        EXPECT_TRUE(codes.contains(before));
        EXPECT_TRUE(codes.contains(after));
        for (const QString &code : c.savedBy)
            EXPECT_EQ(codes.contains(code), first) << code.toStdString();
        // The session settings came back with the new connection.
        BaseDao dao;
        DbRows q = dao.Select("select current_setting('lock_timeout'), current_setting('DateStyle')");
        ASSERT_TRUE(q.next());
        EXPECT_NE(q.value(0).toString(), "0");
        EXPECT_EQ(q.value(1).toString(), "ISO, YMD");
    }
}

TEST_F(DroppedConnectionTest, ConnectionDroppedInsideASaveIsNeverReopenedUnderIt)
{
    {
        BaseDao dao;
        DbTransaction transaction(dao.GetConnection(), Operation{QStringLiteral("测试"), QString()});
        dao.InsertRow("ProductDefine", {"PdtCode", "ParentCode", "SortFlg", "Pdt_Name"}, {"P1", "", 0, "P1"});
        QSqlQuery q(m_admin);
        ASSERT_TRUE(q.exec("select pid from pg_stat_activity where datname = current_database() "
                           "and state = 'idle in transaction'"));
        ASSERT_TRUE(q.next());
        const qint64 pid = q.value(0).toLongLong();
        q = QSqlQuery();
        // The program's session is busy inside its transaction, so it is
        // found by its state, not asked.
        execOn(m_admin, QStringLiteral("select pg_terminate_backend(%1)").arg(pid));
        QThread::msleep(200);

        const auto write = [&](const char *code) {
            dao.InsertRow("ProductDefine", {"PdtCode", "ParentCode", "SortFlg", "Pdt_Name"}, {code, "", 0, code});
        };
        try {
            write("P2");
            ADD_FAILURE() << "a statement went through on a dropped connection";
        } catch (const DbError &e) {
            EXPECT_EQ(e.ErrorKind(), DbError::Kind::ConnectionLost) << e.Message().toStdString();
        }
        // Code that went on regardless must not write the rest of the save
        // on a fresh connection, outside the transaction.
        try {
            write("P3");
            ADD_FAILURE() << "the rest of a save was written after its transaction was lost";
        } catch (const DbError &e) {
            EXPECT_EQ(e.ErrorKind(), DbError::Kind::ConnectionLost) << e.Message().toStdString();
        }
        EXPECT_THROW(transaction.Commit(), DbError);
    }
    RecordingSeamScope seam;
    EXPECT_TRUE(GuardAction(nullptr, [] { saveProduct("P4"); }));
    EXPECT_EQ(savedCodes(), (QStringList{"P0", "P4"}));
}

TEST_F(DroppedConnectionTest, ServerThatStaysAwayIsToldAndTriedAgainNextTime)
{
    // The connection is dropped and cannot be made again: each action says
    // so (none hangs), and none is reported as done.
    QSqlDatabase shared = DBMgr::GetInstance().GetConnection();
    const int port = shared.port();
    terminateProgramSession();
    shared.setPort(1); // nothing listens there
    RecordingSeamScope seam;
    EXPECT_FALSE(GuardAction(nullptr, [] { savedCodes(); }));
    EXPECT_FALSE(GuardAction(nullptr, [] { saveProduct("P1"); }));
    ASSERT_EQ(seam->messages.size(), 2);
    EXPECT_TRUE(seam->messages[1].contains("重新连接没有成功")) << seam->messages[1].toStdString();
    // The server is back: the next action works.
    shared.setPort(port);
    EXPECT_TRUE(GuardAction(nullptr, [] { saveProduct("P1"); })) << seam->messages.last().toStdString();
    EXPECT_EQ(savedCodes(), (QStringList{"P0", "P1"}));
}

// ---------------------------------------------------------------------------
// A server that takes the connection but never answers (a hung machine, a
// network that swallows the replies): opening gives up after the connect
// time-out and says so, instead of freezing the program.

TEST(ServerConnectTimeoutTest, SilentServerIsGivenUpWithAPlainMessage)
{
    // A socket that listens but never accepts: the system completes the
    // handshake, and nobody ever answers the login.
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(listener, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(listener, 4), 0);
    socklen_t length = sizeof address;
    ASSERT_EQ(::getsockname(listener, reinterpret_cast<sockaddr *>(&address), &length), 0);
    const int port = ntohs(address.sin_port);

    const DbLocation silent =
        DbLocation::Parse(QStringLiteral("postgresql://lumora@127.0.0.1:%1/books").arg(port));
    ASSERT_TRUE(silent.isServer());
    try {
        DbConnector::OpenExisting(silent, QString(), QStringLiteral("silent-server"));
        ADD_FAILURE() << "a server that never answered was opened";
    } catch (const DbConnector::DbOpenError &e) {
        EXPECT_EQ(e.Problem(), DbConnector::OpenProblem::Unreachable);
        EXPECT_TRUE(e.Message().contains(
            QStringLiteral("在 %1 秒内没有应答").arg(DbConnector::ConnectTimeoutSeconds)))
            << e.Message().toStdString();
        EXPECT_TRUE(e.Message().contains(QStringLiteral("数据库设置"))) << e.Message().toStdString();
    }
    EXPECT_FALSE(QSqlDatabase::contains(QStringLiteral("silent-server")));
    ::close(listener);
}

} // namespace

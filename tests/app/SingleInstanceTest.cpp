#include "SingleInstance.h"

#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <csignal>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// Every spelling of one database file meets on one name, even before the
// file or its folder exists; another file gets another name.
TEST(SingleInstanceName, OneNamePerFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("real/Data")));
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("real")), dir.filePath(QStringLiteral("link"))));
    QFile(dir.filePath(QStringLiteral("real/Data/Lumora.db"))).open(QIODevice::WriteOnly);
    struct Case
    {
        const char *a, *b;
        bool same;
    };
    const Case cases[] = {
        {"real/Data/Lumora.db", "real/Data/../Data/Lumora.db", true},
        {"real/Data/Lumora.db", "link/Data/Lumora.db", true},
        {"real/New/Lumora.db", "link/New/./Lumora.db", true}, // neither file nor folder exists yet
        {"real/Data/Lumora.db", "real/Data/Other.db", false},
        {"real/Data/Lumora.db", "real/Lumora.db", false},
    };
    for (const Case &c : cases) {
        const QString a = SingleInstance::ServerName(dir.filePath(QString::fromUtf8(c.a)));
        const QString b = SingleInstance::ServerName(dir.filePath(QString::fromUtf8(c.b)));
        EXPECT_EQ(a == b, c.same) << c.a << " | " << c.b;
        EXPECT_TRUE(a.startsWith(QStringLiteral("lumora-"))) << a.toStdString();
    }
}

class SingleInstanceTest : public ::testing::Test
{
protected:
    QString file(const char *name) const { return m_dir.filePath(QString::fromUtf8(name)); }
    QTemporaryDir m_dir;
};

TEST_F(SingleInstanceTest, ALaterStartOnTheSameBooksHandsOverToTheFirst)
{
    SingleInstance first(file("Lumora.db"));
    QSignalSpy raised(&first, &SingleInstance::RaiseRequested);
    ASSERT_EQ(first.TakeOrHandOver(), SingleInstance::Claim::First);
    EXPECT_TRUE(first.IsListening());

    SingleInstance second(file("./Lumora.db"));
    EXPECT_EQ(second.TakeOrHandOver(), SingleInstance::Claim::HandedOver);
    EXPECT_EQ(raised.count(), 1);
    EXPECT_FALSE(second.IsListening());

    // Other books are not guarded by the first.
    SingleInstance other(file("Other.db"));
    EXPECT_EQ(other.TakeOrHandOver(), SingleInstance::Claim::First);
    EXPECT_EQ(raised.count(), 1);
}

// Other books opened once the program runs (chosen in the find-database
// window): the guard lets go of the books it started on and guards the new
// ones; books another program holds are handed over to it.
TEST_F(SingleInstanceTest, TheGuardFollowsTheBooksOpened)
{
    SingleInstance guard(file("Lumora.db"));
    ASSERT_EQ(guard.TakeOrHandOver(), SingleInstance::Claim::First);
    EXPECT_EQ(guard.Follow(file("./Lumora.db")), SingleInstance::Claim::First);
    EXPECT_EQ(guard.Follow(file("Other.db")), SingleInstance::Claim::First);
    EXPECT_EQ(guard.Name(), SingleInstance::ServerName(file("Other.db")));

    SingleInstance later(file("Other.db"));
    EXPECT_EQ(later.TakeOrHandOver(2000), SingleInstance::Claim::HandedOver);
    SingleInstance first(file("Lumora.db"));
    EXPECT_EQ(first.TakeOrHandOver(2000), SingleInstance::Claim::First) << "the books left are still guarded";

    EXPECT_EQ(guard.Follow(file("Lumora.db"), 2000), SingleInstance::Claim::HandedOver);
    EXPECT_FALSE(guard.IsListening());
    guard.Release();
}

TEST_F(SingleInstanceTest, TheNameIsFreeAgainWhenTheFirstEnds)
{
    {
        SingleInstance first(file("Lumora.db"));
        ASSERT_EQ(first.TakeOrHandOver(), SingleInstance::Claim::First);
    }
    SingleInstance next(file("Lumora.db"));
    EXPECT_EQ(next.TakeOrHandOver(), SingleInstance::Claim::First);
}

// A program killed while it held the books leaves its socket file behind:
// nothing answers there, so the next start removes it and takes the name.
TEST_F(SingleInstanceTest, ASocketLeftByAProgramThatEndedIsTakenOver)
{
    const QString name = SingleInstance::ServerName(file("Lumora.db"));
    const QByteArray path = QFile::encodeName(QDir(QDir::tempPath()).filePath(name));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    ASSERT_LT(size_t(path.size()), sizeof addr.sun_path);
    std::memcpy(addr.sun_path, path.constData(), size_t(path.size()));
    ::unlink(path.constData());
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr), 0);
    ::close(fd); // bound, never listened: connecting is refused
    ASSERT_TRUE(QFile::exists(QFile::decodeName(path)));

    SingleInstance first(file("Lumora.db"));
    ASSERT_EQ(first.TakeOrHandOver(), SingleInstance::Claim::First);
    QSignalSpy raised(&first, &SingleInstance::RaiseRequested);
    SingleInstance second(file("Lumora.db"));
    EXPECT_EQ(second.TakeOrHandOver(), SingleInstance::Claim::HandedOver);
    EXPECT_EQ(raised.count(), 1);
}

// A program that holds the name but does not answer (busy, or something
// else) is neither taken over nor joined by a second writer.
TEST_F(SingleInstanceTest, AHolderThatDoesNotAnswerIsNotTakenOver)
{
    const QString name = SingleInstance::ServerName(file("Lumora.db"));
    QLocalServer::removeServer(name);
    QLocalServer silent;
    ASSERT_TRUE(silent.listen(name));

    SingleInstance second(file("Lumora.db"));
    EXPECT_EQ(second.TakeOrHandOver(200), SingleInstance::Claim::NoAnswer);
    EXPECT_FALSE(second.IsListening());
    EXPECT_TRUE(silent.isListening());
    EXPECT_TRUE(silent.hasPendingConnections() || silent.waitForNewConnection(0));
}

// Two real programs, offscreen, with a fresh home: the second start on the
// same embedded books asks the first for its window and exits 0; the first
// goes on and logs the request. Killed hard, the first leaves its socket; the
// next start takes over and is itself found by the start after it.
class TwoStarts : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_env = QProcessEnvironment::systemEnvironment();
        m_env.insert(QStringLiteral("HOME"), m_home.path());
        m_env.insert(QStringLiteral("XDG_DATA_HOME"), m_home.filePath(QStringLiteral("data")));
        m_env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        m_env.remove(QStringLiteral("LUMORA_HOME"));
    }
    void TearDown() override
    {
        for (QProcess *p : {&m_first, &m_third}) {
            if (p->state() != QProcess::NotRunning) {
                p->kill();
                p->waitForFinished(10000);
            }
        }
    }
    QString books() const { return m_home.filePath(QStringLiteral("data/Lumora/Data/Lumora.db")); }

    // Whether a program listens for later starts on the books (a socket
    // left by a killed program refuses the connection).
    bool listening() const
    {
        QLocalSocket probe;
        probe.connectToServer(SingleInstance::ServerName(books()));
        const bool up = probe.waitForConnected(1000);
        probe.abort();
        return up;
    }
    // Starts the program with a window; true once it is up on its books.
    bool startWindow(QProcess &p)
    {
        p.setProcessEnvironment(m_env);
        p.start(QStringLiteral(LUMORA_EXECUTABLE), {});
        if (!p.waitForStarted(10000))
            return false;
        return QTest::qWaitFor([&] { return listening() || p.state() == QProcess::NotRunning; }, 30000)
            && p.state() == QProcess::Running;
    }
    struct Ran
    {
        bool finished = false;
        int code = -1;
        QString err;
    };
    Ran startAgain()
    {
        QProcess p;
        p.setProcessEnvironment(m_env);
        p.start(QStringLiteral(LUMORA_EXECUTABLE), {});
        Ran r;
        r.finished = p.waitForFinished(30000);
        if (!r.finished) {
            p.kill();
            p.waitForFinished(10000);
        }
        r.code = p.exitCode();
        r.err = QString::fromUtf8(p.readAllStandardError());
        return r;
    }
    static bool logged(QProcess &p, QString &log, const QString &line)
    {
        return QTest::qWaitFor([&] {
            log += QString::fromUtf8(p.readAllStandardError());
            return log.contains(line);
        }, 10000);
    }

    QTemporaryDir m_home;
    QProcessEnvironment m_env;
    QProcess m_first;
    QProcess m_third;
};

TEST_F(TwoStarts, TheSecondRaisesTheFirstAndExits)
{
    ASSERT_TRUE(startWindow(m_first)) << m_first.readAllStandardError().toStdString();
    const Ran second = startAgain();
    ASSERT_TRUE(second.finished) << "the second start opened a window of its own";
    EXPECT_EQ(second.code, 0) << second.err.toStdString();
    EXPECT_TRUE(second.err.contains(QStringLiteral("already running"))) << second.err.toStdString();
    QString log;
    EXPECT_TRUE(logged(m_first, log, QStringLiteral("asked for this window"))) << log.toStdString();
    EXPECT_EQ(m_first.state(), QProcess::Running);
}

TEST_F(TwoStarts, AStartAfterTheFirstWasKilledTakesOver)
{
    ASSERT_TRUE(startWindow(m_first));
    ::kill(pid_t(m_first.processId()), SIGKILL);
    ASSERT_TRUE(m_first.waitForFinished(10000));

    EXPECT_FALSE(listening());

    // The next start must not hand over to the dead one: it takes the name
    // and runs, and the start after it hands over to it.
    ASSERT_TRUE(startWindow(m_third)) << m_third.readAllStandardError().toStdString();
    const Ran again = startAgain();
    ASSERT_TRUE(again.finished) << "the start after it opened a window of its own";
    EXPECT_EQ(again.code, 0) << again.err.toStdString();
    EXPECT_TRUE(again.err.contains(QStringLiteral("already running"))) << again.err.toStdString();
    EXPECT_EQ(m_third.state(), QProcess::Running) << m_third.readAllStandardError().toStdString();
    QString log;
    EXPECT_TRUE(logged(m_third, log, QStringLiteral("asked for this window"))) << log.toStdString();
}

} // namespace

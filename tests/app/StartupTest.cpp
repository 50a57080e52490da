/*
 * Exercises how the program opens its books at start-up, using Startup's calls and AppSession's
 * windows, each test against a fresh temporary home folder. A test steers the start through the
 * ini written by WriteIniInfo, calls the start-up, then checks the outcome, the ini, CommonInfo,
 * DBMgr's connection and the files on disk. For the failing cases it checks that nothing was
 * created or overwritten. A forked child holds an SQLite file locked, and Unprivileged runs the
 * start-up as an ordinary user so that file permissions apply. The DBMgr and CommonInfo singletons
 * are shared between calls, so tests call Reset before starting again, and TearDown clears both.
 */
#include "AppPaths.h"
#include "AppWindowKit.h"
#include "CommonInfo.h"
#include "DBMgr.h"
#include "DbConnector.h"
#include "DbError.h"
#include "LumoraIni.h"
#include "Schema.h"
#include "Startup.h"
#include "TestDatabase.h"
#include "Unprivileged.h"
#include "AppSession.h"
#include "TFindDatabaseFrm.h"
#include "RecordingSeamScope.h"
#include "TLoginFrm.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Fixture giving each test its own home folder and clearing the program-wide singletons
// afterwards.
class StartupTest : public ::testing::Test
{
protected:
    // The home sits in a folder with a non-ASCII name, so every path the start-up builds carries
    // such characters; if SetHome refuses it, the test stops here.
    void SetUp() override { ASSERT_TRUE(AppPaths::SetHome(m_dir.path() + QStringLiteral("/店铺"))); }
    // Clears the shared singletons so that one test's connection and paths do not carry into the
    // next.
    void TearDown() override
    {
        DBMgr::GetInstance().Reset();
        CommonInfo::Destroy();
    }

    // Writes under the current home; QFile does not create folders, so any subfolder in name must
    // already exist. A failed open is only an EXPECT, so the path is returned even then.
    QString writeFile(const QString &name, const QByteArray &content)
    {
        const QString path = AppPaths::Home() + QLatin1Char('/') + name;
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
        return path;
    }

    // Returns an empty array when the file cannot be opened, so a comparison with the expected
    // content fails instead of stopping the test.
    QByteArray readFile(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // QTemporaryDir removes the folder and everything in it when the fixture is destroyed.
    QTemporaryDir m_dir;
};

TEST_F(StartupTest, WithoutIniTheDefaultDatabaseIsCreatedAndRemembered)
{
    // No ini exists yet, so the start-up falls back to the default database path and must create
    // it.
    const Startup::Outcome outcome = Startup::OpenBooks();
    ASSERT_TRUE(outcome.opened) << outcome.error.toStdString();
    EXPECT_TRUE(outcome.created);
    EXPECT_TRUE(QFile::exists(AppPaths::DefaultDatabasePath()));
    // No file with the ".creating" suffix may be left beside the new database.
    EXPECT_FALSE(QFile::exists(AppPaths::DefaultDatabasePath() + ".creating"));
    EXPECT_EQ(ReadIniInfo().DataPath, AppPaths::DefaultDatabasePath());
    EXPECT_EQ(ReadIniInfo().BakDataPath, AppPaths::DefaultBackupDir());
    // The default backup folder is remembered with a trailing slash.
    EXPECT_TRUE(ReadIniInfo().BakDataPath.endsWith(QStringLiteral("/数据库备份/")));
    EXPECT_EQ(CommonInfo::GetInstance().DataPath, AppPaths::DefaultDatabasePath());
    EXPECT_EQ(CommonInfo::GetInstance().BakDataPath, AppPaths::DefaultBackupDir());
    ASSERT_TRUE(DBMgr::GetInstance().HasConnection());
    // A new file is expected to have the current schema version and to be in WAL journal mode.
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
    // An empty data path with a backup folder given: the start-up fills in the database but keeps
    // the backup folder as written.
    WriteIniInfo(QString(), QStringLiteral("/mnt/备份盘/"));
    ASSERT_TRUE(Startup::OpenBooks().opened);
    EXPECT_EQ(ReadIniInfo().BakDataPath, QStringLiteral("/mnt/备份盘/"));
}

TEST_F(StartupTest, ADatabaseThatCannotBeOpenedIsNeverCreatedOrTouched)
{
    // Each case points the ini at a path that cannot be opened as books; the start-up must fail,
    // report an error, leave no connection and keep the ini's path instead of replacing it.
    const QByteArray text = "this is not a database\n";
    const QString textFile = writeFile(QStringLiteral("notes.txt"), text);
    const QString foreign = AppPaths::Home() + QStringLiteral("/foreign.db");
    {
        // A valid SQLite file with an unrelated table. The QSqlDatabase handle lives in its own
        // block because removeDatabase needs every handle to the connection gone first.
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
    // A missing file in a missing folder, a text file, a foreign SQLite file and a folder.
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
    // Nothing is created in place of the missing file, and the default database is not made as a
    // fallback.
    EXPECT_FALSE(QFile::exists(AppPaths::Home() + QStringLiteral("/missing/Lumora.db")));
    EXPECT_FALSE(QFile::exists(AppPaths::DefaultDatabasePath()));
    EXPECT_EQ(readFile(textFile), text);
}

TEST_F(StartupTest, ABrokenDefaultFileIsNotReplaced)
{
    // writeFile does not create folders, so the Data folder is made first.
    QDir().mkpath(AppPaths::Home() + "/Data");
    const QString path = writeFile(QStringLiteral("Data/Lumora.db"), "garbage");
    // A file that cannot be read as books at the default path must not be opened or overwritten.
    EXPECT_FALSE(Startup::OpenBooks().opened);
    EXPECT_EQ(readFile(path), QByteArray("garbage"));
}

// Another program holding an SQLite file locked: a child process that takes
// the exclusive lock and keeps it until it is let go.
class LockHolder
{
public:
    // Two pipes: the child writes one byte on ready, 'y' if it holds the lock and 'n' if it does
    // not, then waits on release until the parent closes its end. If a pipe cannot be made, the
    // constructor returns with no child and Held stays false.
    explicit LockHolder(const QString &path)
    {
        int ready[2], release[2];
        if (::pipe(ready) != 0 || ::pipe(release) != 0)
            return;
        m_pid = ::fork();
        // SQLITE_OPEN_READWRITE without CREATE makes a missing file fail. The exclusive locking
        // mode, BEGIN EXCLUSIVE and a write inside the transaction keep the lock until the child
        // exits.
        if (m_pid == 0) {
            ::close(ready[0]);
            ::close(release[1]);
            sqlite3 *db = nullptr;
            char ok = 'n';
            if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK
                && sqlite3_exec(db, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; "
                                    "create table HeldLock(X integer);", nullptr, nullptr, nullptr) == SQLITE_OK)
                ok = 'y';
            (void)!::write(ready[1], &ok, 1);
            // read returns 0 once every write end of release is closed, which happens when the
            // parent's destructor closes m_release.
            char c;
            while (::read(release[0], &c, 1) > 0) {
            }
            ::_exit(0);
        }
        ::close(ready[1]);
        ::close(release[0]);
        // The parent keeps only the write end of release. Its read end and the unused end of ready
        // are closed, so the child's end-of-file signal depends on m_release alone.
        m_release = release[1];
        char ok = 'n';
        // Blocks until the child reports. If fork failed, the child's write end of ready is
        // already closed, so the read sees end-of-file and Held stays false.
        m_held = ::read(ready[0], &ok, 1) == 1 && ok == 'y';
        ::close(ready[0]);
    }
    // Closing release lets the child leave its loop and exit. waitpid then waits for it, so the
    // lock is gone before the test's files are removed.
    ~LockHolder()
    {
        if (m_release >= 0)
            ::close(m_release);
        if (m_pid > 0)
            ::waitpid(m_pid, nullptr, 0);
    }
    bool Held() const { return m_held; }

private:
    // Process id of the child; -1 when no child was started.
    pid_t m_pid = -1;
    // Write end of the release pipe; -1 until the fork succeeds.
    int m_release = -1;
    bool m_held = false;
};

// Books held by another program, cut short, unreadable or foreign are each
// called what they are, with their own advice; only the foreign file is "not
// a database of this system", and new books are offered only where the old
// ones may really be lost.
TEST_F(StartupTest, BusyDamagedUnreadableAndForeignBooksAreToldApart)
{
    using P = DbConnector::OpenProblem;
    // Real books of this system, made through DbConnector under the connection name "maker".
    const QString real = AppPaths::Home() + QStringLiteral("/账本.db");
    {
        QSqlDatabase db = DbConnector::CreateNew(DbLocation::File(real), QString(), "maker");
        QSqlQuery q(db);
        // Enough rows that the file has many pages.
        for (int i = 0; i < 400; ++i)
            q.exec(QStringLiteral("insert into ClientInfo(ClientName, Addr) values('客户%1', '%2')")
                       .arg(i)
                       .arg(QString(200, QLatin1Char('x'))));
    }
    // The connection is released only after the QSqlDatabase and QSqlQuery handles have gone out
    // of scope in the block above.
    ReleaseConnection("maker");
    const QString cut = AppPaths::Home() + QStringLiteral("/半截副本.db");
    ASSERT_TRUE(QFile::copy(real, cut));
    const qint64 size = QFileInfo(real).size();
    // 400 rows of about 200 characters each must make the file larger than 16 pages of 4096 bytes,
    // so cutting it in half still leaves a file of more than 32 KiB that is clearly damaged, not
    // empty.
    ASSERT_GT(size, 16 * 4096);
    ASSERT_TRUE(QFile::resize(cut, size / 2));
    const QString unreadable = AppPaths::Home() + QStringLiteral("/锁着的.db");
    ASSERT_TRUE(QFile::copy(real, unreadable));
    // A file that is not SQLite, under a spreadsheet name.
    const QString foreign = writeFile(QStringLiteral("表格.xlsx"), QByteArray("PK\x03\x04 a workbook, not books", 30));
    const QString locked = AppPaths::Home() + QStringLiteral("/别人在用.db");
    ASSERT_TRUE(QFile::copy(real, locked));

    // Unreadable for the user who runs the program (root reads everything,
    // so the start-up runs as an ordinary user).
    Unprivileged::HandOver(m_dir.path());
    // With no permission bits set, only a privileged user can read the file.
    ASSERT_TRUE(QFile::setPermissions(unreadable, QFileDevice::Permissions()));
    LockHolder holder(locked);
    ASSERT_TRUE(holder.Held());
    // The busy timeout is saved and shortened, so the locked case gives up quickly; it is restored
    // once the runs are done.
    const int timeout = DbConnector::BusyTimeout();
    DbConnector::SetBusyTimeout(200);

    const struct
    {
        QString path;
        P problem;
    } cases[] = {
        {locked, P::Busy},
        {cut, P::Damaged},
        {unreadable, P::Unreadable},
        {foreign, P::Foreign},
    };
    // Unprivileged::Run hands back a byte array, so each case is written as one tab-separated
    // line: the opened flag, the problem as an int, then message and advice. The lines are parsed
    // back below.
    const QByteArray seen = Unprivileged::Run([&] {
        QByteArray out;
        for (const auto &c : cases) {
            WriteIniInfo(c.path, QString());
            const Startup::Outcome outcome = Startup::OpenBooks();
            const Startup::Notice notice = Startup::Explain(outcome.problem, outcome.location);
            out += QByteArray::number(outcome.opened) + '\t' + QByteArray::number(int(outcome.problem)) + '\t'
                + (notice.message + ' ' + notice.advice).toUtf8() + '\n';
            // Each case must start without a connection left by the previous one.
            DBMgr::GetInstance().Reset();
        }
        return out;
    });
    DbConnector::SetBusyTimeout(timeout);
    // Gives the owner access to the file again once the unprivileged runs are over.
    QFile::setPermissions(unreadable, QFileDevice::ReadOwner | QFileDevice::WriteOwner);

    // trimmed drops the final newline; otherwise split would yield an empty fifth element.
    const QList<QByteArray> lines = seen.trimmed().split('\n');
    ASSERT_EQ(lines.size(), 4) << seen.toStdString();
    QStringList notices;
    for (int i = 0; i < 4; ++i) {
        const QList<QByteArray> parts = lines[i].split('\t');
        ASSERT_EQ(parts.size(), 3) << lines[i].toStdString();
        // QByteArray::number on a bool writes "0" or "1".
        EXPECT_EQ(parts[0], "0") << cases[i].path.toStdString();
        EXPECT_EQ(parts[1].toInt(), int(cases[i].problem)) << cases[i].path.toStdString() << ": " << parts[2].toStdString();
        const QString notice = QString::fromUtf8(parts[2]);
        // The "not a database of this system" wording must appear for the foreign file and for no
        // other case.
        EXPECT_EQ(notice.contains(QStringLiteral("不是本系统的数据库")), cases[i].problem == P::Foreign)
            << notice.toStdString();
        notices << notice;
    }
    // All four notices differ, so no two problems share one text.
    EXPECT_EQ(QSet<QString>(notices.begin(), notices.end()).size(), 4);
    EXPECT_TRUE(notices[0].contains(QStringLiteral("另一个程序使用"))) << notices[0].toStdString();
    EXPECT_TRUE(notices[1].contains(QStringLiteral("已损坏")) && notices[1].contains(QStringLiteral("数据库备份")))
        << notices[1].toStdString();
    EXPECT_TRUE(notices[2].contains(QStringLiteral("权限"))) << notices[2].toStdString();
    // New books are never offered for books that are only locked or out of reach, but they are
    // offered for a foreign file.
    EXPECT_FALSE(Startup::MayOfferNewBooks(P::Busy));
    EXPECT_FALSE(Startup::MayOfferNewBooks(P::Unreachable));
    EXPECT_TRUE(Startup::MayOfferNewBooks(P::Foreign));
    // Nothing was created or changed in their place.
    EXPECT_EQ(QFileInfo(cut).size(), size / 2);
}

TEST_F(StartupTest, AnUnreachableServerIsNotTakenForLostBooks)
{
    // A PostgreSQL location on the loopback address at port 1, which the test expects to refuse
    // connections.
    WriteIniInfo(QStringLiteral("postgresql://nobody@127.0.0.1:1/books"), QString());
    const Startup::Outcome outcome = Startup::OpenBooks();
    EXPECT_FALSE(outcome.opened);
    EXPECT_EQ(outcome.problem, DbConnector::OpenProblem::Unreachable) << outcome.error.toStdString();
    EXPECT_FALSE(Startup::MayOfferNewBooks(outcome.problem));
    // The advice must say the books are not lost.
    EXPECT_TRUE(Startup::Explain(outcome.problem, outcome.location).advice.contains(QStringLiteral("没有丢失")));
}

TEST_F(StartupTest, AChosenDatabaseIsAdoptedAndWrittenToTheIni)
{
    // Real books in a subfolder, while the ini points at a file that does not exist, so the first
    // start-up fails.
    const QString chosen = AppPaths::Home() + QStringLiteral("/其他/账本.db");
    DbConnector::CreateNew(DbLocation::File(chosen), QString(), "maker");
    ReleaseConnection("maker");
    WriteIniInfo(AppPaths::Home() + "/gone.db", QString());
    ASSERT_FALSE(Startup::OpenBooks().opened);

    // false adopts an existing file, while true asks for a new one to be created. The ini gets the
    // chosen path, and its empty backup folder is filled with the default.
    Startup::AdoptChosenDatabase(chosen, false);
    EXPECT_EQ(ReadIniInfo().DataPath, chosen);
    EXPECT_EQ(ReadIniInfo().BakDataPath, AppPaths::DefaultBackupDir());
    EXPECT_TRUE(DBMgr::GetInstance().HasConnection());
    EXPECT_EQ(CommonInfo::GetInstance().DataPath, chosen);

    // A bad choice changes nothing.
    EXPECT_THROW(Startup::AdoptChosenDatabase(AppPaths::Home() + "/gone.db", false), DbError);
    EXPECT_EQ(ReadIniInfo().DataPath, chosen);
}

// A restore killed part-way is cleared away before the books open, and the
// start says so above the login window.
TEST_F(StartupTest, AnUnfinishedRestoreIsClearedAtTheStartAndTold)
{
    // The first start creates the default database and its folder, so the leftover file can be
    // written beside it.
    ASSERT_TRUE(Startup::OpenBooks().opened);
    DBMgr::GetInstance().Reset();
    // The path is built from the database's folder, while the file is written through a
    // home-relative path. The exists check confirms that both name the same file.
    const QString left = QFileInfo(AppPaths::DefaultDatabasePath()).absoluteDir().filePath(
        QStringLiteral(".恢复中_0123456789ab.tmp"));
    writeFile(QStringLiteral("Data/.恢复中_0123456789ab.tmp"), "left by a restore");
    ASSERT_TRUE(QFile::exists(left));
    {
        // RecordingSeamScope records each message the session shows as "kind:text". Exactly one
        // info message must appear, and the login window must be visible.
        RecordingSeamScope seam;
        AppSession session;
        ASSERT_TRUE(session.Start());
        ASSERT_NE(session.LoginWindow(), nullptr);
        EXPECT_TRUE(session.LoginWindow()->isVisible());
        ASSERT_EQ(seam->messages.size(), 1) << seam->messages.join('\n').toStdString();
        EXPECT_TRUE(seam->messages[0].startsWith(QStringLiteral("info:上次从备份恢复账本没有完成")))
            << seam->messages[0].toStdString();
    }
    EXPECT_FALSE(QFile::exists(left));
    // Told once: nothing is left to tell at the next start.
    RecordingSeamScope seam;
    AppSession again;
    ASSERT_TRUE(again.Start());
    EXPECT_TRUE(seam->messages.isEmpty()) << seam->messages.join('\n').toStdString();
}

// Lost books point to the backup folder, as damaged books do.
TEST_F(StartupTest, MissingBooksAreToldWhereTheBackupsAre)
{
    const QString folder = AppPaths::Home() + QStringLiteral("/我的备份");
    // The ini names a missing file together with a backup folder of its own.
    WriteIniInfo(AppPaths::Home() + QStringLiteral("/不在了.db"), folder);
    const Startup::Outcome outcome = Startup::OpenBooks();
    ASSERT_EQ(outcome.problem, DbConnector::OpenProblem::Missing);
    const Startup::Notice notice = Startup::Explain(outcome.problem, outcome.location);
    // The advice shows the backup folder with native separators and mentions browsing for the
    // books.
    EXPECT_TRUE(notice.advice.contains(QDir::toNativeSeparators(folder))) << notice.advice.toStdString();
    EXPECT_TRUE(notice.advice.contains(QStringLiteral("浏览"))) << notice.advice.toStdString();
}

// The session names the books it opens, at the start and when other books
// are chosen in the find-database window (the single-instance guard follows
// them).
TEST_F(StartupTest, TheSessionNamesTheBooksItOpens)
{
    const QString chosen = AppPaths::Home() + QStringLiteral("/其他/账本.db");
    DbConnector::CreateNew(DbLocation::File(chosen), QString(), "maker");
    ReleaseConnection("maker");
    // The ini points at missing books, so the session starts with the find-database window and no
    // BooksOpened signal has been emitted yet.
    WriteIniInfo(AppPaths::Home() + QStringLiteral("/不在了.db"), QString());
    RecordingSeamScope seam;
    AppSession session;
    QStringList opened;
    QObject::connect(&session, &AppSession::BooksOpened, [&opened](const QString &books) { opened << books; });
    ASSERT_TRUE(session.Start());
    ASSERT_NE(session.FindDatabaseWindow(), nullptr);
    EXPECT_TRUE(opened.isEmpty());
    // The queued file answer is given to the browse dialog; OK then adopts it, BooksOpened names
    // it once, and the login window appears.
    seam->fileAnswers << chosen;
    AppWindowKit::ClickVisible(session.FindDatabaseWindow(), "btnBrowse");
    AppWindowKit::ClickVisible(session.FindDatabaseWindow(), "btnOk");
    EXPECT_EQ(opened, QStringList({chosen})) << seam->messages.join('\n').toStdString();
    EXPECT_TRUE(session.LoginWindow()->isVisible());
}

TEST_F(StartupTest, CreatingRefusesAnExistingFile)
{
    const QString path = writeFile(QStringLiteral("taken.db"), "keep me");
    // true asks for new books; an existing file is refused with DbError and its content is kept.
    EXPECT_THROW(Startup::AdoptChosenDatabase(path, true), DbError);
    EXPECT_EQ(readFile(path), QByteArray("keep me"));
}

TEST_F(StartupTest, AServerDatabaseOpensFromTheIni)
{
    // Runs only when a PostgreSQL test server is configured.
    if (!TestDatabase::ServerConfigured())
        GTEST_SKIP() << "LUMORA_TEST_PG is not set";
    TestDatabase server(SqlDialect::Engine::PostgreSQL, false);
    WriteIniInfo(server.location(), QString());
    const Startup::Outcome outcome = Startup::OpenBooks();
    ASSERT_TRUE(outcome.opened) << outcome.error.toStdString();
    // The connection opened from the ini must use Qt's PostgreSQL driver.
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
    // The display variables are removed, so any step that needs a window system fails inside the
    // child process.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    // Runs the built program with the given arguments, waits up to 30 seconds and returns its exit
    // code and standard output.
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
    // Qt's -platform option is mixed with the program's own options, and creation must still
    // succeed.
    EXPECT_EQ(run({QStringLiteral("-platform"), QStringLiteral("offscreen"), QStringLiteral("--home"), dir.path(),
                   QStringLiteral("--create-database"), other})
                  .first,
              0);
    EXPECT_TRUE(QFile::exists(other));
}

} // namespace

namespace {

// Books of the first version at `path`, closed again.
void makeFirstVersionBooks(const QString &path)
{
    {
        // Makes books of the current version, then rewrites SchemaVersion to 1 and adds one stock
        // movement. A failed ASSERT inside this void helper returns only from the helper, not from
        // the calling test.
        QSqlDatabase db = DbConnector::CreateNew(DbLocation::File(path), QString(), QStringLiteral("first"));
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec("delete from SchemaVersion"));
        ASSERT_TRUE(q.exec("insert into SchemaVersion (Version) values (1)"));
        ASSERT_TRUE(q.exec("insert into PdtDecRecord (PdtCode, DecDate, PdtCount) values ('P01', '2026-12-01', 3)"));
    }
    // Released after the block, once no handle to "first" remains.
    ReleaseConnection(QStringLiteral("first"));
}

TEST_F(StartupTest, OlderBooksAreCopiedIntoTheIniBackupFolderBeforeTheUpgrade)
{
    const QString books = AppPaths::Home() + QStringLiteral("/账本/Lumora.db");
    // The backup folder is outside the home and does not exist yet.
    const QString folder = m_dir.path() + QStringLiteral("/备份盘");
    makeFirstVersionBooks(books);
    WriteIniInfo(books, folder);
    const Startup::Outcome outcome = Startup::OpenBooks();
    ASSERT_TRUE(outcome.opened) << outcome.error.toStdString();
    EXPECT_EQ(Schema::VersionOf(DBMgr::GetInstance().GetConnection()), Schema::CurrentVersion);
    const DbConnector::UpgradeNote note = DbConnector::LastUpgrade();
    // The open must record an upgrade and its copy; the message is printed if it did not.
    ASSERT_EQ(note.result, DbConnector::UpgradeNote::Result::Upgraded) << note.message.toStdString();
    EXPECT_EQ(QFileInfo(note.backupFile).absolutePath(), QFileInfo(folder).absoluteFilePath());
    // Exactly one copy, named with the old version, lands in the ini's backup folder.
    EXPECT_EQ(QDir(folder).entryList({QStringLiteral("升级前备份_v1_*.data")}, QDir::Files).size(), 1);
    bool warning = true;
    // warning starts as true, so the test can see that the notice for a copied upgrade clears it
    // and names the copy.
    const QString notice = Startup::UpgradeNotice(note, &warning);
    EXPECT_FALSE(warning);
    EXPECT_TRUE(notice.contains(QDir::toNativeSeparators(note.backupFile))) << notice.toStdString();

    // Opened again: nothing more to do or tell, no second copy.
    DBMgr::GetInstance().Reset();
    // Books already at the current version are not upgraded or copied again, so the folder still
    // holds one file.
    ASSERT_TRUE(Startup::OpenBooks().opened);
    EXPECT_EQ(DbConnector::LastUpgrade().result, DbConnector::UpgradeNote::Result::None);
    EXPECT_TRUE(Startup::UpgradeNotice(DbConnector::LastUpgrade(), &warning).isEmpty());
    EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 1);
}

// This version cannot work on books of an older one: books that could not be
// copied, so not upgraded, are left untouched and not opened, and the user is
// told why and that retrying after the fix will do.
TEST_F(StartupTest, OlderBooksThatCannotBeCopiedAreLeftUntouchedAndNotOpened)
{
    const QString books = AppPaths::Home() + QStringLiteral("/账本/Lumora.db");
    // The backup "folder" is an ordinary file, so no copy can be written there.
    const QString notAFolder = writeFile(QStringLiteral("备份.txt"), "a file, not a folder\n");
    makeFirstVersionBooks(books);
    WriteIniInfo(books, notAFolder);
    const Startup::Outcome outcome = Startup::OpenBooks();
    ASSERT_FALSE(outcome.opened);
    EXPECT_EQ(outcome.problem, DbConnector::OpenProblem::NotUpgraded);
    EXPECT_FALSE(DBMgr::GetInstance().HasConnection());
    // The message says the books were not upgraded and names the backup path that failed; a retry
    // is allowed, but new books are not offered.
    const Startup::Notice notice = Startup::Explain(outcome.problem, books);
    EXPECT_TRUE(notice.message.contains(QStringLiteral("没有升级"))) << notice.message.toStdString();
    EXPECT_TRUE(notice.message.contains(QDir::toNativeSeparators(notAFolder))) << notice.message.toStdString();
    EXPECT_TRUE(Startup::MayRetry(outcome.problem));
    EXPECT_FALSE(Startup::MayOfferNewBooks(outcome.problem));
    {
        // Opened directly, outside the start-up, to prove that the schema version is still 1.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("untouched"));
        db.setDatabaseName(books);
        ASSERT_TRUE(db.open());
        EXPECT_EQ(Schema::VersionOf(db), 1);
    }
    QSqlDatabase::removeDatabase(QStringLiteral("untouched"));

    // With a folder the copy can be written to, the same books open upgraded.
    WriteIniInfo(books, m_dir.path() + QStringLiteral("/备份盘"));
    ASSERT_TRUE(Startup::OpenBooks().opened);
    EXPECT_EQ(Schema::VersionOf(DBMgr::GetInstance().GetConnection()), Schema::CurrentVersion);
    DBMgr::GetInstance().Reset();
}

// At start-up the user hears of the upgrade with the login window, through the
// message seam, where the copy is; or, in the find-database window, why the
// books were left as they were and not opened.
TEST_F(StartupTest, TheStartUpTellsOfTheUpgradeOnce)
{
    // Each case gives a name that also serves as the books' subfolder, whether the backup folder
    // is a file, the text expected first, and the version expected after the start.
    struct Case
    {
        const char *name;
        bool folderIsAFile;
        const char *firstMessage;
        int version;
    };
    const Case cases[] = {
        {"copied and upgraded", false, "info:账本已升级", Schema::CurrentVersion},
        {"no copy, not upgraded", true, "是本程序的旧版本", 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        RecordingSeamScope seam;
        const QString books = AppPaths::Home() + QStringLiteral("/%1/Lumora.db").arg(QString::fromUtf8(c.name));
        const QString folder = c.folderIsAFile ? writeFile(QStringLiteral("备份.txt"), "a file\n")
                                               : m_dir.path() + QStringLiteral("/备份盘");
        makeFirstVersionBooks(books);
        WriteIniInfo(books, folder);
        {
            AppSession session;
            ASSERT_TRUE(session.Start());
            // continue skips the second start, since these books stayed at version 1 and were
            // never opened.
            if (c.folderIsAFile) {
                // Not opened: the find-database window tells why, with nothing asked.
                EXPECT_TRUE(seam->messages.isEmpty()) << seam->messages.join('\n').toStdString();
                ASSERT_NE(session.FindDatabaseWindow(), nullptr);
                EXPECT_TRUE(session.FindDatabaseWindow()->isVisible());
                EXPECT_TRUE(session.FindDatabaseWindow()->HintText().contains(QString::fromUtf8(c.firstMessage)))
                    << session.FindDatabaseWindow()->HintText().toStdString();
                EXPECT_FALSE(DBMgr::GetInstance().HasConnection());
                continue;
            }
            ASSERT_EQ(seam->messages.size(), 1) << seam->messages.join('\n').toStdString();
            EXPECT_TRUE(seam->messages[0].startsWith(QString::fromUtf8(c.firstMessage)))
                << seam->messages[0].toStdString();
            EXPECT_EQ(Schema::VersionOf(DBMgr::GetInstance().GetConnection()), c.version);
        }
        // Upgraded books: the next start has nothing to tell.
        DBMgr::GetInstance().Reset();
        seam->messages.clear();
        AppSession again;
        ASSERT_TRUE(again.Start());
        EXPECT_TRUE(seam->messages.isEmpty()) << seam->messages.join('\n').toStdString();
        DBMgr::GetInstance().Reset();
    }
}

// Server books of an older version on a computer without pg_dump: the start
// asks before upgrading them without a copy; "否" leaves them as they are, not opened.
TEST_F(StartupTest, OlderServerBooksWithoutTheCopyToolsAreUpgradedOnlyWhenTheUserAgrees)
{
    // Skipped when no PostgreSQL engine is available for tests.
    LUMORA_SKIP_WITHOUT_ENGINE(SqlDialect::Engine::PostgreSQL);
    TestDatabase server(SqlDialect::Engine::PostgreSQL, false);
    QTemporaryDir emptyBin;
    const QByteArray path = qgetenv("PATH");
    // Declining runs first, then agreeing. The schema version is set back to 1 on every pass.
    for (const bool agree : {false, true}) {
        SCOPED_TRACE(agree ? "agrees" : "declines");
        {
            QSqlQuery q(server.db());
            ASSERT_TRUE(q.exec("delete from SchemaVersion"));
            ASSERT_TRUE(q.exec("insert into SchemaVersion (Version) values (1)"));
        }
        WriteIniInfo(server.location(), m_dir.path() + QStringLiteral("/备份盘"));
        RecordingSeamScope seam;
        seam->answers << agree;
        // PATH points at an empty folder only while OpenBooks runs, so the copy tools cannot be
        // found. It is put back before the asserts, so a failing ASSERT cannot leave it changed.
        qputenv("PATH", emptyBin.path().toLocal8Bit());
        const Startup::Outcome outcome = Startup::OpenBooks();
        qputenv("PATH", path);
        ASSERT_EQ(outcome.opened, agree) << outcome.error.toStdString();
        // Exactly one question is asked, and the queued answer decides whether the upgrade goes
        // ahead without a copy.
        ASSERT_EQ(seam->messages.size(), 1);
        EXPECT_TRUE(seam->messages[0].startsWith(QStringLiteral("question:服务器上的账本是本程序的旧版本")))
            << seam->messages[0].toStdString();
        EXPECT_EQ(Schema::VersionOf(server.db()), agree ? Schema::CurrentVersion : 1);
        if (agree) {
            bool warning = true;
            const QString notice = Startup::UpgradeNotice(DbConnector::LastUpgrade(), &warning);
            EXPECT_FALSE(warning);
            EXPECT_TRUE(notice.contains(QStringLiteral("没有备份"))) << notice.toStdString();
        } else {
            EXPECT_EQ(outcome.problem, DbConnector::OpenProblem::NotUpgraded);
            // Declined books stay at version 1, marked NotUpgraded, and the advice names the
            // PostgreSQL client package.
            EXPECT_TRUE(Startup::Explain(outcome.problem, server.location()).advice.contains(QStringLiteral("postgresql-client")));
        }
        DBMgr::GetInstance().Reset();
    }
}

} // namespace

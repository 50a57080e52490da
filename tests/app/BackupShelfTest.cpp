#include "BackupShelf.h"

#include "BaseDao.h"
#include "BooksCheck.h"
#include "CommonInfo.h"
#include "DBMgr.h"
#include "DbConnector.h"
#include "DbError.h"
#include "DbLocation.h"
#include "ExitBackup.h"
#include "Schema.h"
#include "SysDao.h"
#include "ServerAdmin.h"
#include "Startup.h"
#include "TestDatabase.h"
#include "UpgradeBackup.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlDatabase>
#include <QTemporaryDir>
#include <QThread>
#include <QUuid>
#include <gtest/gtest.h>

#include <functional>

namespace {

using Engine = SqlDialect::Engine;

const QString kMarker = QStringLiteral("BackupTestMarker");

QByteArray bytesOf(const QString &file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeBytes(const QString &file, const QByteArray &bytes)
{
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// The marker setting as the books in `file` hold it.
QString markerIn(const QString &file)
{
    const QString name = QStringLiteral("marker-") + QUuid::createUuid().toString(QUuid::Id128);
    QString value;
    {
        QSqlDatabase db = DbConnector::OpenForReading(DbLocation::File(file), QString(), name);
        value = SysDao(db).LoadSetting(kMarker);
        db.close();
    }
    ReleaseConnection(name);
    return value;
}

class BackupShelfTest : public ::testing::TestWithParam<Engine>
{
protected:
    void SetUp() override
    {
        LUMORA_SKIP_WITHOUT_ENGINE(GetParam());
        m_db = std::make_unique<TestDatabase>(GetParam());
        m_folder = m_dir.path() + QStringLiteral("/备份");
    }
    void TearDown() override { m_db.reset(); }

    bool server() const { return GetParam() == Engine::PostgreSQL; }
    QSqlDatabase live() const { return DBMgr::GetInstance().GetConnection(); }
    QString liveFile() const { return m_db->location(); }
    void mark(const QString &value) { SysDao(live()).SaveSetting(kMarker, value); }
    QString marker() { return SysDao(live()).LoadSetting(kMarker); }
    QString takeNow()
    {
        return BackupShelf::TakeNow(live(), DbLocation::Parse(m_db->location()), QString(), m_folder);
    }
    // The live file's bytes with everything of the log in it.
    QByteArray liveBytes()
    {
        BaseDao(live()).ExecSql(QStringLiteral("pragma wal_checkpoint(TRUNCATE)"));
        return bytesOf(liveFile());
    }

    QTemporaryDir m_dir;
    QString m_folder;
    std::unique_ptr<TestDatabase> m_db;
};

// A copy taken now is listed as sound with a matching checksum; a changed
// byte anywhere in it is found through the checksum.
TEST_P(BackupShelfTest, ACopyTakenNowIsListedSoundWithItsChecksum)
{
    if (server() && !UpgradeBackup::ServerToolsInstalled())
        GTEST_SKIP() << "pg_dump is not installed";
    const QString copy = takeNow();
    EXPECT_TRUE(QFileInfo(copy).fileName().startsWith(QStringLiteral("数据备份_")));
    EXPECT_TRUE(copy.endsWith(server() ? QStringLiteral(".dump") : QStringLiteral(".data")));
    EXPECT_TRUE(QFile::exists(BackupShelf::ChecksumPath(copy)));
    const QList<BackupShelf::Copy> listed = BackupShelf::List(m_folder, server());
    ASSERT_EQ(listed.size(), 1);
    EXPECT_EQ(listed[0].path, QFileInfo(copy).absoluteFilePath());
    EXPECT_TRUE(listed[0].problem.isEmpty()) << listed[0].problem.toStdString();
    EXPECT_EQ(listed[0].checksum, BackupShelf::Checksum::Matches);
    EXPECT_TRUE(listed[0].timestamped);
    EXPECT_EQ(listed[0].size, QFileInfo(copy).size());
    EXPECT_EQ(listed[0].version, server() ? 0 : Schema::CurrentVersion);

    const QByteArray good = bytesOf(copy);
    for (const qsizetype at : {qsizetype(0), good.size() / 2, good.size() - 1}) {
        SCOPED_TRACE(at);
        QByteArray changed = good;
        changed[at] = char(changed[at] ^ 0x01);
        writeBytes(copy, changed);
        EXPECT_EQ(BackupShelf::CompareChecksum(copy), BackupShelf::Checksum::Differs);
        const QList<BackupShelf::Copy> again = BackupShelf::List(m_folder, server());
        ASSERT_EQ(again.size(), 1);
        EXPECT_FALSE(again[0].problem.isEmpty());
    }
    writeBytes(copy, good);
    EXPECT_EQ(BackupShelf::CompareChecksum(copy), BackupShelf::Checksum::Matches);
}

// The number to keep is a setting of the books; copies beyond it go, oldest
// first, and nothing but the timestamped copies is ever removed.
TEST_P(BackupShelfTest, TheRotationRemovesOnlyTheOldestTimestampedCopies)
{
    const QString ext = server() ? QStringLiteral("dump") : QStringLiteral("data");
    ASSERT_TRUE(QDir().mkpath(m_folder));
    const QStringList stamped{
        QStringLiteral("数据备份_20260101_080000.") + ext, QStringLiteral("数据备份_20260301_080000.") + ext,
        QStringLiteral("数据备份_20260301_080000_2.") + ext, QStringLiteral("数据备份_20260402_100000.") + ext,
        QStringLiteral("数据备份_20261201_235959.") + ext};
    const QStringList others{ExitBackup::FileName(), ExitBackup::PreviousFileName(),
                             QStringLiteral("恢复前备份_20250101_000000.data"),
                             QStringLiteral("升级前备份_v1_20250101_000000.") + ext,
                             QStringLiteral("数据备份_手工.") + ext, QStringLiteral("数据备份_20250101_000000.txt")};
    for (const QString &name : stamped + others)
        writeBytes(QDir(m_folder).filePath(name), "x");
    for (const QString &name : stamped)
        writeBytes(BackupShelf::ChecksumPath(QDir(m_folder).filePath(name)), "x");

    const QStringList removed = BackupShelf::Rotate(m_folder, server(), 2);
    EXPECT_EQ(removed.size(), 3);
    for (int i = 0; i < stamped.size(); ++i) {
        const QString path = QDir(m_folder).filePath(stamped[i]);
        const bool kept = i >= 3;
        EXPECT_EQ(QFile::exists(path), kept) << stamped[i].toStdString();
        EXPECT_EQ(QFile::exists(BackupShelf::ChecksumPath(path)), kept) << stamped[i].toStdString();
    }
    for (const QString &name : others)
        EXPECT_TRUE(QFile::exists(QDir(m_folder).filePath(name))) << name.toStdString();

    // The setting, kept in the books, drives the copies taken now.
    EXPECT_EQ(BackupShelf::KeepCount(live()), BackupShelf::DefaultKeepCount);
    BackupShelf::SetKeepCount(live(), 3);
    EXPECT_EQ(BackupShelf::KeepCount(live()), 3);
    EXPECT_THROW(BackupShelf::SetKeepCount(live(), 0), DbError);
    if (server() && !UpgradeBackup::ServerToolsInstalled())
        return;
    const QString newest = takeNow();
    QStringList left;
    for (const QString &name : QDir(m_folder).entryList({QStringLiteral("数据备份_2*.") + ext}, QDir::Files))
        left << name;
    EXPECT_EQ(left.size(), 3);
    EXPECT_TRUE(left.contains(QFileInfo(newest).fileName()));
    EXPECT_TRUE(left.contains(stamped[4]));
    EXPECT_TRUE(left.contains(stamped[3]));
    for (const QString &name : others)
        EXPECT_TRUE(QFile::exists(QDir(m_folder).filePath(name))) << name.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Engines, BackupShelfTest, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         [](const auto &info) { return TestDatabase::EngineName(info.param).toStdString(); });

// Restoring embedded books: the live file is replaced by a checked copy.
class RestoreTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_db = std::make_unique<TestDatabase>(Engine::SQLite);
        m_folder = m_dir.path() + QStringLiteral("/备份");
    }
    void TearDown() override
    {
        if (m_holder.state() != QProcess::NotRunning) {
            m_holder.kill();
            m_holder.waitForFinished();
        }
        m_db.reset();
    }

    QSqlDatabase live() const { return DBMgr::GetInstance().GetConnection(); }
    QString liveFile() const { return m_db->location(); }
    void mark(const QString &value) { SysDao(live()).SaveSetting(kMarker, value); }
    QString marker() { return SysDao(live()).LoadSetting(kMarker); }
    QString takeNow() { return BackupShelf::TakeNow(live(), DbLocation::File(liveFile()), QString(), m_folder); }
    QByteArray liveBytes()
    {
        BaseDao(live()).ExecSql(QStringLiteral("pragma wal_checkpoint(TRUNCATE)"));
        return bytesOf(liveFile());
    }
    QStringList safetyCopies() const
    {
        return QDir(m_folder).entryList({QStringLiteral("恢复前备份_*.data")}, QDir::Files);
    }

    // Another program with the books open: the engine's own shell, which has
    // read them once and waits for more input.
    void holdElsewhere()
    {
        m_holder.start(QStringLiteral("sqlite3"), {liveFile()});
        ASSERT_TRUE(m_holder.waitForStarted(10000));
        m_holder.write("select 'open:' || count(*) from SchemaVersion;\n");
        for (int i = 0; i < 100 && !m_holder.readAllStandardOutput().contains("open:"); ++i)
            m_holder.waitForReadyRead(100);
    }

    QTemporaryDir m_dir;
    QString m_folder;
    std::unique_ptr<TestDatabase> m_db;
    QProcess m_holder;
};

// Books changed after the backup are gone after the restore; the safety copy
// holds them, checked and with its checksum; the shared connection works on
// the restored books.
TEST_F(RestoreTest, BringsTheBooksBackAndKeepsTheLiveOnesAside)
{
    mark(QStringLiteral("at the backup"));
    const QString copy = takeNow();
    mark(QStringLiteral("after the backup"));
    BaseDao(live()).ExecSql(QStringLiteral("insert into PdtLoss (PdtCode, PdtStyleString, PdtCount, PdtPrice, "
                                           "LossDate, OperatorId) values ('P0999', '', 1, 2, '2026-05-01', 1)"));

    const QString safety = BackupShelf::Restore(copy, liveFile(), m_folder);
    EXPECT_EQ(marker(), QStringLiteral("at the backup"));
    EXPECT_TRUE(BooksCheck::Run(live()).isEmpty());
    EXPECT_EQ(safetyCopies(), QStringList({QFileInfo(safety).fileName()}));
    EXPECT_EQ(markerIn(safety), QStringLiteral("after the backup"));
    EXPECT_EQ(BackupShelf::CompareChecksum(safety), BackupShelf::Checksum::Matches);
    // Nothing of the work is left beside the books.
    const QStringList beside = QFileInfo(liveFile()).absoluteDir().entryList(QDir::Files | QDir::Hidden);
    for (const QString &name : beside)
        EXPECT_FALSE(name.endsWith(QStringLiteral(".tmp"))) << name.toStdString();
    // The books take new work at once.
    mark(QStringLiteral("after the restore"));
    EXPECT_EQ(marker(), QStringLiteral("after the restore"));
}

// A damaged or foreign copy is refused and the live books stay byte for byte
// as they were, with no safety copy taken.
TEST_F(RestoreTest, RefusesDamagedOrForeignCopiesAndLeavesTheBooksAlone)
{
    mark(QStringLiteral("at the backup"));
    const QString copy = takeNow();
    const QByteArray good = bytesOf(copy);
    mark(QStringLiteral("live"));

    struct Case
    {
        const char *what;
        std::function<QByteArray()> bytes;
        bool keepChecksum;
    };
    const QString foreignDb = m_dir.path() + QStringLiteral("/foreign.db");
    {
        QProcess shell;
        shell.start(QStringLiteral("sqlite3"), {foreignDb, QStringLiteral("create table Notes (Text text);")});
        ASSERT_TRUE(shell.waitForFinished(10000));
    }
    const Case cases[] = {
        {"cut short, checksum kept", [&] { return good.left(good.size() / 2); }, true},
        {"cut short, no checksum", [&] { return good.left(good.size() / 2); }, false},
        {"header byte changed", [&] { QByteArray b = good; b[20] = char(b[20] ^ 0x40); return b; }, true},
        {"middle byte changed", [&] { QByteArray b = good; b[b.size() / 2] = char(b[b.size() / 2] ^ 1); return b; }, true},
        {"last byte changed", [&] { QByteArray b = good; b[b.size() - 1] = char(b[b.size() - 1] ^ 1); return b; }, true},
        {"not a database", [] { return QByteArray("not a database at all\n").repeated(200); }, false},
        {"another program's database", [&] { return bytesOf(foreignDb); }, false},
    };
    const QByteArray before = liveBytes();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString damaged = QDir(m_folder).filePath(QStringLiteral("数据备份_20200101_000000.data"));
        writeBytes(damaged, c.bytes());
        QFile::remove(BackupShelf::ChecksumPath(damaged));
        if (c.keepChecksum) {
            ASSERT_TRUE(QFile::copy(BackupShelf::ChecksumPath(copy), BackupShelf::ChecksumPath(damaged)));
        }
        const QString refusal = BackupShelf::Examine(damaged).refusal;
        EXPECT_FALSE(refusal.isEmpty());
        // Any changed byte is found by the checksum, whether or not the
        // engine would notice it.
        if (c.keepChecksum) {
            EXPECT_TRUE(refusal.contains(QStringLiteral("校验值"))) << refusal.toStdString();
        }
        try {
            BackupShelf::Restore(damaged, liveFile(), m_folder);
            ADD_FAILURE() << "restored from a damaged copy";
        } catch (const DbError &e) {
            EXPECT_TRUE(e.Message().contains(QStringLiteral("账本没有改动"))) << e.Message().toStdString();
        }
        EXPECT_EQ(liveBytes(), before);
        EXPECT_EQ(marker(), QStringLiteral("live"));
        EXPECT_TRUE(safetyCopies().isEmpty());
    }
    // The sound copy still restores.
    BackupShelf::Restore(copy, liveFile(), m_folder);
    EXPECT_EQ(marker(), QStringLiteral("at the backup"));
}

// A copy without a checksum can be restored but is told as unverifiable; a
// copy whose books have findings carries them to the question.
TEST_F(RestoreTest, ExamineTellsUnverifiableCopiesAndTheFindingsInThem)
{
    BaseDao(live()).ExecSql(QStringLiteral("insert into PdtLoss (PdtCode, PdtStyleString, PdtCount, PdtPrice, "
                                           "LossDate, OperatorId) values ('P0999', '', 1, 2, '2026-05-01', 1)"));
    const QString copy = takeNow();
    BackupShelf::Verdict v = BackupShelf::Examine(copy);
    EXPECT_TRUE(v.refusal.isEmpty()) << v.refusal.toStdString();
    EXPECT_FALSE(v.unverifiable);
    EXPECT_EQ(v.version, Schema::CurrentVersion);
    ASSERT_EQ(v.findings.size(), 1);
    EXPECT_EQ(v.findings[0].kind, BooksFinding::Kind::Orphan);
    QFile::remove(BackupShelf::ChecksumPath(copy));
    v = BackupShelf::Examine(copy);
    EXPECT_TRUE(v.refusal.isEmpty());
    EXPECT_TRUE(v.unverifiable);
}

// Books of a newer program are refused.
TEST_F(RestoreTest, RefusesBooksOfANewerProgram)
{
    const QString copy = takeNow();
    {
        QProcess shell;
        shell.start(QStringLiteral("sqlite3"),
                    {copy, QStringLiteral("update SchemaVersion set Version = %1;").arg(Schema::CurrentVersion + 1)});
        ASSERT_TRUE(shell.waitForFinished(10000));
        ASSERT_EQ(shell.exitCode(), 0) << shell.readAllStandardError().toStdString();
    }
    QFile::remove(BackupShelf::ChecksumPath(copy));
    EXPECT_FALSE(BackupShelf::Examine(copy).refusal.isEmpty());
    EXPECT_THROW(BackupShelf::Restore(copy, liveFile(), m_folder), DbError);
}

// While another program has the books open the restore is refused, the live
// books stay as they were and the shared connection keeps working; once it
// lets go, the restore goes through.
TEST_F(RestoreTest, RefusedWhileAnotherProgramHoldsTheBooks)
{
    mark(QStringLiteral("at the backup"));
    const QString copy = takeNow();
    mark(QStringLiteral("live"));
    const QByteArray before = liveBytes();
    holdElsewhere();
    ASSERT_EQ(m_holder.state(), QProcess::Running);
    try {
        BackupShelf::Restore(copy, liveFile(), m_folder);
        ADD_FAILURE() << "restored under another program";
    } catch (const DbError &e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("正在使用账本"))) << e.Message().toStdString();
    }
    EXPECT_EQ(marker(), QStringLiteral("live"));
    EXPECT_EQ(liveBytes(), before);
    EXPECT_TRUE(safetyCopies().isEmpty());

    m_holder.closeWriteChannel();
    ASSERT_TRUE(m_holder.waitForFinished(10000));
    BackupShelf::Restore(copy, liveFile(), m_folder);
    EXPECT_EQ(marker(), QStringLiteral("at the backup"));
}

// The backup folder holds the copies and their checksums, nothing more: no
// journal files are left beside a copy once it was listed, examined or
// restored from, not even beside a copy of books in WAL mode (a plain copy
// of the live file); the checksums are the owner's alone, as the copies are.
TEST_F(RestoreTest, TheBackupFolderHoldsOnlyCopiesAndOwnerOnlyChecksums)
{
    const QString copy = takeNow();
    BaseDao(live()).ExecSql(QStringLiteral("pragma wal_checkpoint(TRUNCATE)"));
    const QString walCopy = QDir(m_folder).filePath(QStringLiteral("手工复制.data"));
    ASSERT_TRUE(QFile::copy(liveFile(), walCopy));
    ASSERT_EQ(bytesOf(walCopy).mid(18, 2), QByteArray("\x02\x02", 2)) << "not a copy of books in WAL mode";
    BackupShelf::WriteChecksum(walCopy);
    BackupShelf::Restore(copy, liveFile(), m_folder);
    for (const BackupShelf::Copy &c : BackupShelf::List(m_folder, false)) {
        EXPECT_TRUE(c.problem.isEmpty()) << c.name.toStdString() << ": " << c.problem.toStdString();
        EXPECT_TRUE(BackupShelf::Examine(c.path).refusal.isEmpty()) << c.name.toStdString();
    }
    const QStringList files = QDir(m_folder).entryList(QDir::Files | QDir::Hidden);
    EXPECT_EQ(files.size(), 6) << files.join(' ').toStdString();
    for (const QString &name : files) {
        EXPECT_TRUE(name.endsWith(QStringLiteral(".data")) || name.endsWith(QStringLiteral(".sha256")))
            << name.toStdString();
        if (name.endsWith(QStringLiteral(".sha256"))) {
            // Owner, group and others (not the bits of whoever runs the test).
            const int mode = int(QFile::permissions(QDir(m_folder).filePath(name))) & 0x7077;
            EXPECT_EQ(mode, int(QFileDevice::ReadOwner | QFileDevice::WriteOwner)) << name.toStdString();
        }
    }
}

// The list gives the reason a copy cannot be used first, with the copy's
// name, not its path, in it; the books in use, lying in the backup folder,
// are neither read nor offered as a copy.
TEST_F(RestoreTest, TheListTellsTheReasonFirst)
{
    const QString copy = takeNow();
    const QString cut = QDir(m_folder).filePath(QStringLiteral("数据备份_20200101_000000.data"));
    writeBytes(cut, bytesOf(copy).left(int(QFileInfo(copy).size() / 2)));
    const QString notBooks = QDir(m_folder).filePath(QStringLiteral("笔记.data"));
    writeBytes(notBooks, QByteArray("not a database at all\n").repeated(200));
    QString cutProblem;
    QString notBooksProblem;
    for (const BackupShelf::Copy &c : BackupShelf::List(m_folder, false)) {
        if (c.path == QFileInfo(cut).absoluteFilePath())
            cutProblem = c.problem;
        if (c.path == QFileInfo(notBooks).absoluteFilePath())
            notBooksProblem = c.problem;
    }
    EXPECT_TRUE(cutProblem.startsWith(QStringLiteral("文件已损坏或不完整"))) << cutProblem.toStdString();
    EXPECT_TRUE(notBooksProblem.startsWith(QStringLiteral("不是本程序的账本"))) << notBooksProblem.toStdString();
    for (const QString &problem : {cutProblem, notBooksProblem})
        EXPECT_FALSE(problem.contains(QDir::toNativeSeparators(m_folder))) << problem.toStdString();

    // Books opened from the backup folder.
    const QString inFolder = QDir(m_folder).filePath(QStringLiteral("在用的账本.data"));
    {
        QSqlDatabase db = DbConnector::CreateNew(DbLocation::File(inFolder), QString(), QStringLiteral("in-folder"));
        QString problem;
        for (const BackupShelf::Copy &c : BackupShelf::List(m_folder, false))
            if (c.name == QFileInfo(inFolder).fileName())
                problem = c.problem;
        EXPECT_EQ(problem, QStringLiteral("这是正在使用的账本,不是备份"));
        EXPECT_TRUE(BackupShelf::Examine(inFolder).refusal.startsWith(QStringLiteral("这是正在使用的账本")));
    }
    ReleaseConnection(QStringLiteral("in-folder"));
}

// Books opened from the backup folder under a copy's name are never
// rotated away, however old their name.
TEST_F(RestoreTest, TheRotationLeavesBooksInUseAlone)
{
    const QString old = QDir(m_folder).filePath(QStringLiteral("数据备份_20200101_000000.data"));
    ASSERT_TRUE(QDir().mkpath(m_folder));
    {
        QSqlDatabase db = DbConnector::CreateNew(DbLocation::File(old), QString(), QStringLiteral("old-copy"));
        takeNow();
        takeNow();
        EXPECT_TRUE(BackupShelf::Rotate(m_folder, false, 1).size() == 1);
        EXPECT_TRUE(QFile::exists(old));
        EXPECT_EQ(Schema::VersionOf(db), Schema::CurrentVersion);
    }
    ReleaseConnection(QStringLiteral("old-copy"));
}

// The restored books' log says which copy replaced them, and when.
TEST_F(RestoreTest, TheRestoreIsInTheLogOfTheRestoredBooks)
{
    const QString copy = takeNow();
    const QString safety = BackupShelf::Restore(copy, liveFile(), m_folder);
    DbRows rows = BaseDao(live()).Select(
        QStringLiteral("select Kind, Detail, LoggedAt from OperationLog where Kind = '恢复账本'"));
    ASSERT_TRUE(rows.next());
    const QString detail = rows.value(1).toString();
    EXPECT_TRUE(detail.contains(QDir::toNativeSeparators(copy))) << detail.toStdString();
    EXPECT_TRUE(detail.contains(QFileInfo(safety).fileName())) << detail.toStdString();
    // When the copy was taken, from its name.
    const QString stamp = QFileInfo(copy).completeBaseName().mid(5, 15);
    EXPECT_TRUE(detail.contains(QDateTime::fromString(stamp, QStringLiteral("yyyyMMdd_HHmmss"))
                                    .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))))
        << detail.toStdString();
    EXPECT_FALSE(rows.value(2).toString().isEmpty());
    EXPECT_FALSE(rows.next());
}

// Another connection of this program still on the books (the daily check
// reading them) refuses the restore: replacing the file would pull it from
// under that connection.
TEST_F(RestoreTest, RefusedWhileThisProgramStillReadsTheBooks)
{
    mark(QStringLiteral("at the backup"));
    const QString copy = takeNow();
    mark(QStringLiteral("live"));
    {
        QSqlDatabase reading =
            DbConnector::OpenForReading(DbLocation::File(liveFile()), QString(), QStringLiteral("reading"));
        try {
            BackupShelf::Restore(copy, liveFile(), m_folder);
            ADD_FAILURE() << "restored under a reading connection";
        } catch (const DbError &e) {
            EXPECT_TRUE(e.Message().contains(QStringLiteral("本程序还在读取账本"))) << e.Message().toStdString();
        }
        EXPECT_EQ(SysDao(reading).LoadSetting(kMarker), QStringLiteral("live"));
    }
    ReleaseConnection(QStringLiteral("reading"));
    EXPECT_EQ(marker(), QStringLiteral("live"));
    EXPECT_TRUE(safetyCopies().isEmpty());
    BackupShelf::Restore(copy, liveFile(), m_folder);
    EXPECT_EQ(marker(), QStringLiteral("at the backup"));
}

// A restore killed part-way leaves hidden files beside the books; the next
// start removes them before the books open and says what became of the
// books. The books themselves are left as they are.
TEST(InterruptedRestore, TheNextStartClearsItAwayAndSaysSo)
{
    struct Case
    {
        const char *what;
        QStringList left;         // beside the books
        const char *said;         // the first words of what the user is told
    };
    const Case cases[] = {
        {"nothing left", {}, nullptr},
        {"killed while preparing the copy", {".恢复中_0123456789ab.tmp"}, "上次从备份恢复账本没有完成"},
        {"killed with the copy prepared and its journal beside it",
         {".恢复中_0123456789ab.tmp", ".恢复中_0123456789ab.tmp-wal", ".恢复中_0123456789ab.tmp-shm"},
         "上次从备份恢复账本没有完成"},
        {"killed before the books were replaced", {".恢复中_0123456789ab.tmp", ".恢复前_0123456789ab.tmp"},
         "上次从备份恢复账本没有完成"},
        {"killed after the books were replaced", {".恢复前_0123456789ab.tmp"}, "上次从备份恢复账本时,账本已经换成了备份"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const QString books = dir.filePath(QStringLiteral("Lumora.db"));
        writeBytes(books, "the books");
        const QString other = dir.filePath(QStringLiteral("别的.tmp"));
        writeBytes(other, "not ours");
        for (const QString &name : c.left)
            writeBytes(dir.filePath(name), "left");
        const QString said = BackupShelf::FinishInterruptedRestore(books);
        if (!c.said) {
            EXPECT_TRUE(said.isEmpty()) << said.toStdString();
        } else {
            EXPECT_TRUE(said.startsWith(QString::fromUtf8(c.said))) << said.toStdString();
            EXPECT_TRUE(said.contains(QStringLiteral("临时文件已删除"))) << said.toStdString();
        }
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
                  QStringList({QStringLiteral("Lumora.db"), QStringLiteral("别的.tmp")}));
        EXPECT_EQ(bytesOf(books), QByteArray("the books"));
    }
}

} // namespace

namespace {

// Server books: restored into a new database, the old one marked so that it
// refuses to be opened for booking and names the new one.
class ServerRestoreTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!TestDatabase::ServerConfigured())
            GTEST_SKIP() << "LUMORA_TEST_PG is not set";
        if (!UpgradeBackup::ServerToolsInstalled())
            GTEST_SKIP() << "pg_dump is not installed";
        m_db = std::make_unique<TestDatabase>(Engine::PostgreSQL);
        m_live = DbLocation::Parse(m_db->location());
        m_target = m_live;
        m_target.database = BackupShelf::ProposedDatabaseName(m_live, QDateTime::currentDateTime())
            + QUuid::createUuid().toString(QUuid::Id128).left(6);
    }
    void TearDown() override
    {
        if (m_db && ServerAdmin::DatabaseExists(m_target.database))
            BackupShelf::DiscardServerCopy(m_target, QString());
        m_db.reset();
    }
    QSqlDatabase live() const { return DBMgr::GetInstance().GetConnection(); }
    QString takeNow() { return BackupShelf::TakeNow(live(), m_live, QString(), m_dir.path()); }
    QString settingIn(const DbLocation &where, const QString &key)
    {
        const QString name = QStringLiteral("restored-") + QUuid::createUuid().toString(QUuid::Id128);
        QString value;
        {
            QSqlDatabase db = DbConnector::OpenForReading(where, QString(), name);
            value = SysDao(db).LoadSetting(key);
            db.close();
        }
        ReleaseConnection(name);
        return value;
    }

    QTemporaryDir m_dir;
    std::unique_ptr<TestDatabase> m_db;
    DbLocation m_live;
    DbLocation m_target;
};

TEST_F(ServerRestoreTest, RestoresIntoANewDatabaseAndTheOldOneRefusesNamingIt)
{
    SysDao(live()).SaveSetting(kMarker, QStringLiteral("at the backup"));
    const QString copy = takeNow();
    SysDao(live()).SaveSetting(kMarker, QStringLiteral("after the backup"));

    EXPECT_TRUE(BackupShelf::RestoreServerCopy(copy, m_target, QString()).isEmpty());
    EXPECT_EQ(settingIn(m_target, kMarker), QStringLiteral("at the backup"));
    // The live database is untouched by the restore itself.
    EXPECT_EQ(SysDao(live()).LoadSetting(kMarker), QStringLiteral("after the backup"));

    BackupShelf::MarkReplaced(live(), m_target);
    try {
        DbConnector::OpenExisting(m_live, QString(), QStringLiteral("old-books"));
        ADD_FAILURE() << "the replaced books opened";
    } catch (const DbConnector::DbOpenError &e) {
        EXPECT_EQ(e.Problem(), DbConnector::OpenProblem::Replaced);
        EXPECT_TRUE(e.Message().contains(m_target.ToString())) << e.Message().toStdString();
    }
    EXPECT_FALSE(QSqlDatabase::contains(QStringLiteral("old-books")));
    EXPECT_EQ(DbConnector::LastReplacement(), m_target.ToString());
    // The window shown at start-up names the new books and offers no new ones.
    const Startup::Notice notice = Startup::Explain(DbConnector::OpenProblem::Replaced, m_live.ToString());
    EXPECT_TRUE(notice.message.contains(m_target.ToString())) << notice.message.toStdString();
    EXPECT_FALSE(Startup::MayOfferNewBooks(DbConnector::OpenProblem::Replaced));
    // A computer that opened the books before they were replaced is refused
    // at its next login.
    EXPECT_THROW(DbConnector::RefuseIfReplaced(live(), m_live.ToString()), DbConnector::DbOpenError);
    // The new books open for booking.
    {
        QSqlDatabase fresh = DbConnector::OpenExisting(m_target, QString(), QStringLiteral("new-books"));
        EXPECT_EQ(SysDao(fresh).LoadSetting(kMarker), QStringLiteral("at the backup"));
        // Both logs tell the restore: the new books which copy they came
        // from, the old ones where the books went.
        for (QSqlDatabase db : {fresh, live()}) {
            DbRows rows = BaseDao(db).Select(QStringLiteral("select Detail from OperationLog where Kind = '恢复账本'"));
            ASSERT_TRUE(rows.next());
            const QString detail = rows.value(0).toString();
            EXPECT_TRUE(detail.contains(m_target.database)) << detail.toStdString();
            if (db.connectionName() == fresh.connectionName()) {
                EXPECT_TRUE(detail.contains(QFileInfo(copy).fileName())) << detail.toStdString();
            }
            EXPECT_FALSE(rows.next());
        }
    }
    ReleaseConnection(QStringLiteral("new-books"));
}

// A damaged dump is refused before any database is made; a dump pg_restore
// cannot read leaves no new database behind.
TEST_F(ServerRestoreTest, RefusesADamagedDumpAndLeavesNoNewDatabase)
{
    const QString copy = takeNow();
    const QByteArray good = bytesOf(copy);
    QByteArray changed = good;
    changed[changed.size() / 2] = char(changed[changed.size() / 2] ^ 1);
    writeBytes(copy, changed);
    EXPECT_THROW(BackupShelf::RestoreServerCopy(copy, m_target, QString()), DbError);
    EXPECT_FALSE(ServerAdmin::DatabaseExists(m_target.database));

    writeBytes(copy, good.left(good.size() / 2));
    QFile::remove(BackupShelf::ChecksumPath(copy));
    EXPECT_THROW(BackupShelf::RestoreServerCopy(copy, m_target, QString()), DbError);
    EXPECT_FALSE(ServerAdmin::DatabaseExists(m_target.database));
    EXPECT_TRUE(SysDao(live()).LoadSetting(DbConnector::ReplacedBySetting()).isEmpty());
}

} // namespace

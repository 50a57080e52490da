/*
 * Tests the backup and restore window for each database engine by clicking its buttons by object
 * name and reading its labels and grids. Message boxes go through a test seam: takeMessages
 * returns what was said, and m_seam->answers queues the yes/no replies to confirmations. SetUp
 * points the shared CommonInfo at the test database and at a backup folder inside a temporary
 * directory. It also swaps the window's restart action for a counter, so a restore can be seen
 * without relaunching. Embedded books are restored in place, while PostgreSQL books need pg_dump
 * and are restored into a new database.
 */
#include "AppPaths.h"
#include "BackupShelf.h"
#include "DbConnector.h"
#include "LumoraIni.h"
#include "DBMgr.h"
#include "Schema.h"
#include "Screenshots.h"
#include "ServerAdmin.h"
#include "SysDao.h"
#include "TBackupFrm.h"
#include "UpgradeBackup.h"
#include "WindowTestKit.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>

namespace {

// A loss row for product P0999 with no matching product, which the tests expect the self-check to
// list as "无主记录" with P0999 as its object.
const char *const kOrphanLoss = "insert into PdtLoss (PdtCode, PdtStyleString, PdtCount, PdtPrice, LossDate, OperatorId) "
                                "values ('P0999', '', 1, 2, '2026-05-01', 1)";

// A fixture parameterised by SqlDialect::Engine, so every test runs once per engine that
// LUMORA_ENGINES instantiates.
class BackupWindowTest : public EngineSeamTest
{
protected:
    void SetUp() override
    {
        EngineSeamTest::SetUp();
        // Returns before touching m_db when the base fixture has skipped this engine.
        if (IsSkipped())
            return;
        // The folder name is non-ASCII, so the backup code's path handling is always exercised
        // with such characters.
        m_folder = m_dir.path() + QStringLiteral("/数据库备份");
        CommonInfo &common = CommonInfo::GetInstance();
        common.DataPath = m_db->location();
        common.BakDataPath = m_folder;
        // The restart hook is static and this lambda captures the fixture, so TearDown must reset
        // it before the fixture is destroyed.
        TBackupFrm::SetRestart([this] { ++m_restarts; });
    }
    void TearDown() override
    {
        TBackupFrm::SetRestart([] {});
        EngineSeamTest::TearDown();
    }
    bool server() const { return GetParam() == SqlDialect::Engine::PostgreSQL; }
    static QString cell(TBackupFrm &w, int row, int column)
    {
        const QTableWidgetItem *item = child<QTableWidget>(&w, "gridBackups")->item(row, column);
        return item ? item->text() : QStringLiteral("<none>");
    }
    static QString label(TBackupFrm &w, const char *name) { return child<QLabel>(&w, name)->text(); }

    QTemporaryDir m_dir;
    QString m_folder;
    int m_restarts = 0;
};

// 立即备份 lists the new copy as sound; the self-check lists nothing on sound
// books and a planted fault when there is one, exportable.
TEST_P(BackupWindowTest, BacksUpListsAndChecksTheBooks)
{
    // Server backups are made with pg_dump, so without it there is nothing to test.
    if (server() && !UpgradeBackup::ServerToolsInstalled())
        GTEST_SKIP() << "pg_dump is not installed";
    TBackupFrm w;
    EXPECT_EQ(w.windowTitle(), QStringLiteral("数据备份与恢复"));
    EXPECT_EQ(child<QTableWidget>(&w, "gridBackups")->rowCount(), 0);
    // The label shows the folder with native separators, so the expectation converts it the same
    // way.
    EXPECT_TRUE(label(w, "lblFolder").contains(QDir::toNativeSeparators(m_folder)));

    child(&w, "btnBackup")->click();
    // Expects exactly one message; if more arrive, they are all printed joined by '|'.
    const QStringList said = takeMessages();
    ASSERT_EQ(said.size(), 1) << said.join('|').toStdString();
    EXPECT_TRUE(said[0].startsWith(QStringLiteral("info:备份完成:"))) << said[0].toStdString();
    ASSERT_EQ(w.Copies().size(), 1);
    EXPECT_EQ(child<QTableWidget>(&w, "gridBackups")->rowCount(), 1);
    EXPECT_EQ(cell(w, 0, 1), w.Copies()[0].name);
    EXPECT_TRUE(cell(w, 0, 1).startsWith(QStringLiteral("数据备份_")));
    EXPECT_EQ(cell(w, 0, 4), QStringLiteral("完好(校验值相符)"));
    // Column 3 holds the schema version for embedded copies and a dash for server copies.
    EXPECT_EQ(cell(w, 0, 3), server() ? QStringLiteral("—") : QString::number(Schema::CurrentVersion));

    child(&w, "btnCheck")->click();
    EXPECT_TRUE(takeMessages().isEmpty());
    EXPECT_EQ(label(w, "lblCheckResult"), QStringLiteral("没有发现问题"));
    EXPECT_EQ(w.FindingsGrid()->RowCount(), 0);
    // Export stays disabled while the check has no findings.
    EXPECT_FALSE(child(&w, "tbExport")->isEnabled());

    // The fault is planted after the clean check, so the same window must rerun the check and
    // report the change.
    BaseDao(m_db->db()).ExecSql(QString::fromLatin1(kOrphanLoss));
    child(&w, "btnCheck")->click();
    EXPECT_EQ(label(w, "lblCheckResult"), QStringLiteral("发现 1 个问题:"));
    EXPECT_EQ(gridTitles(w.FindingsGrid()),
              QStringList({"问题", "对象", "账上数", "应为", "说明", "处理办法"}));
    const QStringList found = gridRows(w.FindingsGrid());
    ASSERT_EQ(found.size(), 1);
    // The grid row is joined by '|'. After the object P0999 come empty 账上数 and 应为 cells, then the
    // explanation.
    EXPECT_TRUE(found[0].startsWith(QStringLiteral("无主记录|P0999|||"))) << found[0].toStdString();
    EXPECT_TRUE(child(&w, "tbExport")->isEnabled());
    // The current finding is shown whole below the grid.
    const QString detail = label(w, "lblFindingDetail");
    EXPECT_TRUE(detail.startsWith(QStringLiteral("说明:")) && detail.contains(QStringLiteral("P0999"))
                && detail.contains(QStringLiteral("\n处理办法:")))
        << detail.toStdString();
    // Exports the findings to an .xlsx file in the temporary directory and checks that it matches
    // the grid.
    expectExportShowsGrid(&w, w.FindingsGrid(), m_seam, m_dir.filePath(QStringLiteral("自检.xlsx")));

    // The number to keep is saved in the books.
    child<QSpinBox>(&w, "spnKeep")->setValue(4);
    child(&w, "btnSaveKeep")->click();
    EXPECT_EQ(takeMessages(), QStringList({"info:保存成功!"}));
    // Reading KeepCount from the database shows the value was stored, not only left in the spin
    // box.
    EXPECT_EQ(BackupShelf::KeepCount(m_db->db()), 4);

    w.show();
    SaveScreenshot(&w, server() ? QStringLiteral("backup-window-server") : QStringLiteral("backup-window"));
}

// The finding shown whole below the grid follows the current row, however
// it moves (a click, the arrow keys).
TEST_P(BackupWindowTest, TheDetailFollowsTheCurrentFinding)
{
    BaseDao(m_db->db()).ExecSql(QString::fromLatin1(kOrphanLoss));
    // A second orphan row with code P0998 gives the grid two rows to move between.
    BaseDao(m_db->db()).ExecSql(QString::fromLatin1(kOrphanLoss).replace(QStringLiteral("P0999"), QStringLiteral("P0998")));
    TBackupFrm w;
    child(&w, "btnCheck")->click();
    ASSERT_EQ(w.FindingsGrid()->RowCount(), 2);
    // Visits row 1, then row 0, so the detail must change in both directions; the check lists
    // P0998 first.
    for (int row : {1, 0}) {
        w.FindingsGrid()->selectRow(row);
        const QString code = row == 0 ? QStringLiteral("P0998") : QStringLiteral("P0999");
        EXPECT_TRUE(label(w, "lblFindingDetail").contains(code)) << label(w, "lblFindingDetail").toStdString();
    }
}

// A restore chosen in the window asks before it replaces the books, then
// starts the program again; a "no" changes nothing.
TEST_P(BackupWindowTest, RestoresTheChosenCopyAfterAsking)
{
    if (server())
        GTEST_SKIP() << "server books are restored into a new database (below)";
    // The marker value "backed up" is written before the backup and "later" after it, so the
    // marker shows whether the restore took effect.
    SysDao(m_db->db()).SaveSetting(QStringLiteral("WindowMarker"), QStringLiteral("backed up"));
    TBackupFrm w;
    child(&w, "btnBackup")->click();
    takeMessages();
    SysDao(DBMgr::GetInstance().GetConnection()).SaveSetting(QStringLiteral("WindowMarker"), QStringLiteral("later"));
    child<QTableWidget>(&w, "gridBackups")->selectRow(0);

    // Queues a "no" for the confirmation, so the restore must stop after asking.
    m_seam->answers = {false};
    child(&w, "btnRestore")->click();
    QStringList said = takeMessages();
    ASSERT_EQ(said.size(), 1);
    EXPECT_TRUE(said[0].startsWith(QStringLiteral("question:用备份"))) << said[0].toStdString();
    EXPECT_EQ(m_restarts, 0);
    EXPECT_EQ(SysDao(DBMgr::GetInstance().GetConnection()).LoadSetting(QStringLiteral("WindowMarker")),
              QStringLiteral("later"));

    m_seam->answers = {true};
    child(&w, "btnRestore")->click();
    said = takeMessages();
    // A confirmed restore says two things, the question and then the completion notice.
    ASSERT_EQ(said.size(), 2) << said.join('|').toStdString();
    EXPECT_TRUE(said[1].startsWith(QStringLiteral("info:恢复完成。"))) << said[1].toStdString();
    EXPECT_EQ(m_restarts, 1);
    EXPECT_EQ(SysDao(DBMgr::GetInstance().GetConnection()).LoadSetting(QStringLiteral("WindowMarker")),
              QStringLiteral("backed up"));
}

// Server books: the window proposes the new database's name and restores
// there only once it is confirmed; this computer then uses the new books and
// the old ones name them when opened.
TEST_P(BackupWindowTest, RestoresServerBooksIntoANewDatabaseOnceItsNameIsConfirmed)
{
    if (!server())
        GTEST_SKIP() << "embedded books are replaced in place (above)";
    if (!UpgradeBackup::ServerToolsInstalled())
        GTEST_SKIP() << "pg_dump is not installed";
    // Points the program home into the temporary directory before the restore; ReadIniInfo later
    // reads the settings back from there.
    ASSERT_TRUE(AppPaths::SetHome(m_dir.path() + QStringLiteral("/主目录")));
    const QString oldLocation = m_db->location();
    TBackupFrm w;
    child(&w, "btnBackup")->click();
    takeMessages();
    child<QTableWidget>(&w, "gridBackups")->selectRow(0);

    m_seam->answers = {false};
    child(&w, "btnRestore")->click();
    QStringList said = takeMessages();
    ASSERT_EQ(said.size(), 1) << said.join('|').toStdString();
    // Captures the proposed database name between the Chinese quotation marks of the question.
    const QRegularExpression named(QStringLiteral("新数据库“([^”]+)”"));
    const QRegularExpressionMatch match = named.match(said[0]);
    ASSERT_TRUE(match.hasMatch()) << said[0].toStdString();
    // A declined restore must not have created the proposed database.
    EXPECT_FALSE(ServerAdmin::DatabaseExists(match.captured(1)));
    EXPECT_EQ(m_restarts, 0);

    m_seam->answers = {true};
    child(&w, "btnRestore")->click();
    said = takeMessages();
    ASSERT_EQ(said.size(), 2) << said.join('|').toStdString();
    // The name is proposed afresh with each restore (it carries the time).
    const QRegularExpressionMatch confirmed = named.match(said[0]);
    ASSERT_TRUE(confirmed.hasMatch()) << said[0].toStdString();
    const QString newName = confirmed.captured(1);
    EXPECT_TRUE(said[1].startsWith(QStringLiteral("info:恢复完成,本机已改用新的数据库"))) << said[1].toStdString();
    EXPECT_EQ(m_restarts, 1);
    // The expected new location is the old one with only the database name replaced.
    DbLocation target = DbLocation::Parse(oldLocation);
    target.database = newName;
    EXPECT_TRUE(ServerAdmin::DatabaseExists(newName));
    EXPECT_EQ(ReadIniInfo().DataPath, target.ToString());
    EXPECT_EQ(CommonInfo::GetInstance().DataPath, target.ToString());
    // Opening the old books must fail with OpenProblem::Replaced, and the message must name the
    // new location.
    try {
        DbConnector::OpenExisting(DbLocation::Parse(oldLocation), QString(), QStringLiteral("old-books"));
        ADD_FAILURE() << "the replaced books opened";
    } catch (const DbConnector::DbOpenError &e) {
        EXPECT_EQ(e.Problem(), DbConnector::OpenProblem::Replaced);
        EXPECT_TRUE(e.Message().contains(target.ToString())) << e.Message().toStdString();
    }
    // Drops the restored database, so repeated runs do not pile up databases on the server.
    BackupShelf::DiscardServerCopy(target, QString());
}

// A copy without its checksum is restored only after the user agrees to an
// unverifiable copy.
TEST_P(BackupWindowTest, AnUnverifiableCopyNeedsAConfirmation)
{
    if (server())
        GTEST_SKIP() << "server books are not restored over the live database";
    TBackupFrm w;
    child(&w, "btnBackup")->click();
    takeMessages();
    // Deletes the copy's checksum file; Refresh rereads the shelf, so the status column reports it
    // missing.
    QFile::remove(BackupShelf::ChecksumPath(w.Copies()[0].path));
    child(&w, "btnRefresh")->click();
    EXPECT_EQ(cell(w, 0, 4), QStringLiteral("完好(无校验文件)"));
    // Declining the warning about the unverifiable copy must leave the program unrestarted.
    m_seam->answers = {false};
    child(&w, "btnRestore")->click();
    const QStringList said = takeMessages();
    ASSERT_EQ(said.size(), 1);
    EXPECT_TRUE(said[0].contains(QStringLiteral("没有校验文件"))) << said[0].toStdString();
    EXPECT_EQ(m_restarts, 0);
}

// Server books on a computer without pg_dump: the window says so plainly and
// offers no backup.
TEST_P(BackupWindowTest, SaysSoWhenTheServerToolsAreMissing)
{
    if (!server())
        GTEST_SKIP() << "embedded books need no tools";
    const QByteArray path = qgetenv("PATH");
    // The window is built while PATH names only the empty temporary directory, so pg_dump cannot
    // be found then. PATH is restored at once, so nothing after the construction is affected.
    qputenv("PATH", m_dir.path().toLocal8Bit());
    TBackupFrm w;
    qputenv("PATH", path);
    EXPECT_TRUE(label(w, "lblNotice").contains(QStringLiteral("postgresql-client"))) << label(w, "lblNotice").toStdString();
    EXPECT_FALSE(child(&w, "btnBackup")->isEnabled());
    w.show();
    SaveScreenshot(&w, QStringLiteral("backup-window-no-tools"));
}

// Instantiates the suite once for each supported engine.
LUMORA_ENGINES(BackupWindowTest);

} // namespace

/*
 * Runs the same database tests against SQLite and PostgreSQL to show that reads and settings saves
 * fail openly, never partly. A ReadFault breaks a read of the Codes table after a set number of
 * rows, and the tests expect the BaseDao row walk, the SysDao readers and ResultGrid each to raise
 * DbError carrying the statement. For settings, a temporary trigger refuses one key during each
 * save. The test then checks that the stored values are unchanged, and that the same save succeeds
 * once the trigger is dropped.
 */
#include "BaseDao.h"
#include "DbError.h"
#include "ReadFault.h"
#include "ResultGrid.h"
#include "SysDao.h"
#include "TestDatabase.h"

#include <gtest/gtest.h>

namespace {

using Engine = SqlDialect::Engine;

class HonestReadsTest : public ::testing::TestWithParam<Engine>
{
protected:
    void SetUp() override
    {
        // Skips the test when the parameter's engine is not available, before a TestDatabase is
        // built for it.
        LUMORA_SKIP_WITHOUT_ENGINE(GetParam());
        m_db = std::make_unique<TestDatabase>(GetParam());
    }
    // The database is released after each test, so no test sees another test's data.
    void TearDown() override { m_db.reset(); }

    std::unique_ptr<TestDatabase> m_db;
};

// Predicate for ReadFault that selects which statements it disturbs: only those whose SQL reads
// from Codes.
bool readsCodes(const QString &sql)
{
    return sql.contains(QLatin1String("from Codes"));
}

// A read that breaks after some rows have come is an error, never a short
// list: through the row walk of every data-access class, and in the grids.
TEST_P(HonestReadsTest, AReadFailingAfterItsFirstRowsRaises)
{
    const QString all = QStringLiteral("select * from Codes order by Id");
    const int rows = SysDao().GetCodes(QStringLiteral("0"), all).size();
    // The table needs more than three rows, so that breaking after two rows interrupts a read
    // partway and does not look like the natural end of the rows.
    ASSERT_GT(rows, 3);

    ReadFault fault(m_db->db(), QStringLiteral("Codes"), readsCodes, 2);
    // SQLite hands rows over one by one, so the error comes from the walk
    // after two good rows; PostgreSQL sends the result whole, so it comes
    // with the statement. Either way it is an error with the statement.
    int delivered = 0;
    // If the walk reaches its end without throwing, the failure is recorded with the number of
    // rows seen. A thrown DbError has to name the failing statement and carry a message.
    try {
        DbRows q = BaseDao().Select(all);
        while (q.next())
            ++delivered;
        ADD_FAILURE() << "the rows ended quietly after " << delivered;
    } catch (const DbError &e) {
        EXPECT_EQ(e.Sql(), all);
        EXPECT_FALSE(e.Message().isEmpty());
    }
    // Exact row counts can be checked only on SQLite, where rows arrive one at a time.
    if (GetParam() == Engine::SQLite) {
        EXPECT_EQ(delivered, 2);
        EXPECT_EQ(fault.RowsPassed(), 2);
    }
    EXPECT_THROW(SysDao().GetCodes(QStringLiteral("0"), all), DbError);
    EXPECT_THROW(SysDao().GetCodes(QStringLiteral("PayType")), DbError);

    ResultGrid grid;
    // A grid whose open fails has to stay closed and empty, not show the rows it received before
    // the error.
    EXPECT_THROW(grid.Open(all, m_db->db()), DbError);
    EXPECT_FALSE(grid.IsOpen());
    EXPECT_EQ(grid.RowCount(), 0);
}

TEST_P(HonestReadsTest, AnUndisturbedReadStillReturnsEveryRow)
{
    const QString all = QStringLiteral("select * from Codes order by Id");
    const int rows = SysDao().GetCodes(QStringLiteral("0"), all).size();
    // The predicate matches nothing and the row limit is 0, so the fault is installed but never
    // fires. The read must return the same count taken before the fault existed.
    ReadFault fault(m_db->db(), QStringLiteral("Codes"), [](const QString &) { return false; }, 0);
    EXPECT_EQ(SysDao().GetCodes(QStringLiteral("0"), all).size(), rows);
    ResultGrid grid;
    grid.Open(all, m_db->db());
    EXPECT_EQ(grid.RowCount(), rows);
}

// A settings save that fails part-way stores none of its keys.
TEST_P(HonestReadsTest, ASettingsSaveFailingHalfwayStoresNothing)
{
    // Each case names a settings group, the key whose update is refused, a save that writes new
    // values, and a load that joins all the group's values into one string so a single comparison
    // covers every key.
    struct Case
    {
        const char *name;
        const char *failingKey;
        std::function<void(SysDao &)> save;
        std::function<QString(SysDao &)> load;
    };
    const auto mailText = [](SysDao &d) {
        const SendMailInfo m = d.LoadMailSettings();
        return QStringList{m.MailAddr, m.MailUserName, m.MailPass, m.SendServerAddr,
                           QString::number(m.SendServerPort)}
            .join('|');
    };
    const Case cases[] = {
        {"mail", "SendServerAddr",
         [](SysDao &d) { d.SaveMailSettings({"新@shop.cn", "新用户", "新密码", "smtp.new.cn", 465}); }, mailText},
        {"picture folders", "PdtRootDirType", [](SysDao &d) { d.SavePdtDirSettings({"/新/图片", 1, 1}); },
         [](SysDao &d) {
             const PdtDirInfo p = d.LoadPdtDirSettings();
             return QStringList{p.PdtRootDir, QString::number(p.PdtCreateFlg), QString::number(p.PdtRootDirType)}
                 .join('|');
         }},
        {"commission", "SalaryAddAmount",
         [](SysDao &d) {
             EmployeeSettingInfo e;
             e.SalaryAddType = 26;
             e.SalaryAddRate = 0.05;
             e.SalaryAddAmount = 3;
             d.SaveSalarySettings(e);
         },
         [](SysDao &d) {
             EmployeeSettingInfo e;
             d.LoadSalarySettings(e);
             return QStringList{QString::number(e.SalaryAddType), QString::number(e.SalaryAddRate),
                                QString::number(e.SalaryAddAmount)}
                 .join('|');
         }},
        {"working hours", "OffWorkTime",
         [](SysDao &d) {
             EmployeeSettingInfo e;
             e.WorkTime = QTime(7, 45);
             e.OffWorkTime = QTime(16, 15);
             d.SaveWorkTimeSettings(e);
         },
         [](SysDao &d) {
             EmployeeSettingInfo e;
             d.LoadWorkTimeSettings(e);
             return e.WorkTime.toString() + '|' + e.OffWorkTime.toString();
         }},
    };
    SysDao dao;
    // Old mail values are stored first, so the mail case's starting state differs from what its
    // save writes, and the inequality check at the end of the loop can detect a save that took
    // effect.
    dao.SaveMailSettings({"old@shop.cn", "旧用户", "旧密码", "smtp.old.cn", 25});
    BaseDao setup;
    for (const Case &c : cases) {
        const QString before = c.load(dao);
        // The store refuses one key, as a full disk or a lost connection would.
        if (GetParam() == Engine::SQLite) {
            // SQLite can abort from a trigger body directly. PostgreSQL needs a trigger function
            // first, and the function is replaced on each pass with the current key.
            setup.ExecSql(QStringLiteral("create trigger refuse_key before update on SysSetting "
                                         "when new.SettingType = '%1' begin select raise(abort, 'disk full'); end")
                              .arg(c.failingKey));
        } else {
            setup.ExecSql(QStringLiteral("create or replace function refuse_key() returns trigger language plpgsql as $$ "
                                         "begin if new.SettingType = '%1' then raise exception 'disk full'; end if; "
                                         "return new; end $$")
                              .arg(c.failingKey));
            setup.ExecSql("create trigger refuse_key before update on SysSetting for each row execute function refuse_key()");
        }
        // The save has to raise an error and leave every key of the group as it was, including any
        // keys written before the refused one.
        EXPECT_THROW(c.save(dao), DbError) << c.name;
        EXPECT_EQ(c.load(dao), before) << c.name;
        // The two engines need different syntax to drop a trigger: PostgreSQL has to name the
        // table.
        setup.ExecSql(GetParam() == Engine::SQLite ? QStringLiteral("drop trigger refuse_key")
                                                   : QStringLiteral("drop trigger refuse_key on SysSetting"));
        // Without the fault the same save stores every key.
        c.save(dao);
        // A changed load shows that the earlier equality came from the rollback and not from a
        // save that writes nothing.
        EXPECT_NE(c.load(dao), before) << c.name;
    }
}

// Test names get the engine's name as a suffix.
INSTANTIATE_TEST_SUITE_P(Engines, HonestReadsTest, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         [](const auto &info) { return TestDatabase::EngineName(info.param).toStdString(); });

} // namespace

/*
 * Checks that each PdtStockDao booking writes exactly one OperationLog row naming its kind, its
 * table, the new record's Id and the actor set in SetUp. It also checks that a booking that throws
 * part-way leaves no log row, and that the period lock refuses bookings on or before its date
 * unless the override is set, with the override noted in the log detail. Each test opens a fresh
 * TestDatabase for its engine and is skipped when that engine is unavailable. loggedAfter reads
 * only log rows above a mark taken just before the action.
 */
#include "BaseDao.h"
#include "DbTransaction.h"
#include "OperationLog.h"
#include "PdtStockDao.h"
#include "TestDatabase.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

using Engine = SqlDialect::Engine;

class LedgerLogTest : public ::testing::TestWithParam<Engine>
{
protected:
    // Actor id 4 and its name are what the tests expect in every log row; TearDown resets the
    // actor so later suites do not inherit it.
    void SetUp() override { OperationLog::SetActor(4, QStringLiteral("店员甲"), QStringLiteral("仓库电脑")); }
    void TearDown() override { OperationLog::SetActor(-1, QString(), QString()); }
};

// Returns the first column of the first row as an integer, or -1 when the query yields no row.
qint64 scalar(const QString &sql)
{
    DbRows q = BaseDao().Select(sql);
    return q.next() ? q.value(0).toLongLong() : -1;
}

struct Logged
{
    int userId;
    QString userName;
    QString kind;
    QString table;
    qint64 recordId;
    QString detail;
};

// Ordered by Id, so the first element is the oldest row written after the mark.
QList<Logged> loggedAfter(qint64 id)
{
    QList<Logged> rows;
    DbRows q = BaseDao().Select(
        QStringLiteral("select UserId, UserName, Kind, RecordTable, RecordId, Detail from OperationLog where Id > %1 order by Id")
            .arg(id));
    while (q.next())
        rows << Logged{q.value(0).toInt(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
                       q.value(4).toLongLong(), q.value(5).toString()};
    return rows;
}

TEST_P(LedgerLogTest, EachEntryOfTheLedgerLeavesOneRowNamingItsRecord)
{
    LUMORA_SKIP_WITHOUT_ENGINE(GetParam());
    TestDatabase tdb(GetParam());
    const QDate day(2024, 3, 10);
    PdtStockDao ledger;
    // The stock of 10 at 6 lets the sale, return, loss and adjustment cases run; it is booked
    // before any mark, so its log row is never counted.
    ledger.SavePurchase("P01", "", 10, 6, 0, 0, "", 7, 1, day, "", {}, {});

    struct Case
    {
        const char *kind;
        const char *table;
        std::function<void()> run;
    };
    const Case cases[] = {
        {"进货", "PdtIncRecord", [&] { ledger.SavePurchase("P01", "", 2, 5, 1, 3, "", 7, 1, day, "", {}, {}); }},
        {"退货给供应商", "SupplierPdtReturn", [&] { ledger.SaveSupplierReturn("P01", "", 1, 7, 0, 0, "", 7, 1, day, "", {}, {}); }},
        {"销售", "PdtDecRecord", [&] { ledger.SaveSale("P01", "", 2, 9, 1, 5, "", 1, day, 1, 5, "", {}, {}); }},
        {"客户退货", "ClientPdtReturn", [&] { ledger.SaveClientReturn("P01", "", 1, 9, 0, 0, "", 1, day, 1, 5, "", {}, {}); }},
        {"报损", "PdtLoss", [&] { ledger.SaveLoss("P01", "", 1, day, 1, "", {}, {}); }},
        {"入库", "PdtChange", [&] { ledger.SaveStockChange("P02", "", "", 5, 4, day, 1, "", {}, {}); }},
        {"出库", "PdtChange", [&] { ledger.SaveStockChange("P02", "", "", -2, std::nullopt, day, 1, "", {}, {}); }},
        {"收支记账", "OtherIncome", [&] { ledger.SaveOtherIncome(day, 42, 3, 5, -1, -1, 1, ""); }},
        {"库存调整", "PdtCount",
         [&] { EXPECT_TRUE(ledger.AdjustStock(ledger.ReadStock("P01", "").Id, "P01", "", "", 20, 6, {}, {}, day)); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.kind);
        // A fresh mark per case keeps each case's single row apart from the rows of earlier cases.
        const qint64 mark = scalar("select max(Id) from OperationLog");
        c.run();
        const QList<Logged> rows = loggedAfter(mark);
        ASSERT_EQ(rows.size(), 1);
        EXPECT_EQ(rows[0].kind, QString::fromUtf8(c.kind));
        EXPECT_EQ(rows[0].table, QString::fromLatin1(c.table));
        // The logged record id must be the newest Id in the case's own table.
        EXPECT_EQ(rows[0].recordId, scalar(QStringLiteral("select max(Id) from %1").arg(QString::fromLatin1(c.table))));
        EXPECT_EQ(rows[0].userId, 4);
        EXPECT_EQ(rows[0].userName, QStringLiteral("店员甲"));
    }
}

TEST_P(LedgerLogTest, AFailedEntryLeavesNoRow)
{
    LUMORA_SKIP_WITHOUT_ENGINE(GetParam());
    TestDatabase tdb(GetParam());
    PdtStockDao ledger;
    const qint64 mark = scalar("select max(Id) from OperationLog");
    // Every other statement runs normally; only the sale's insert into PdtDecRecord throws.
    BaseDao::SetStatementHook([](const QString &sql) {
        if (sql.startsWith(QStringLiteral("insert into PdtDecRecord")))
            throw DbError(QStringLiteral("planted"), sql);
    });
    EXPECT_THROW(ledger.SaveSale("P01", "", 2, 9, 0, 0, "", 1, QDate(2024, 3, 10), 1, 5, "", {}, {}), DbError);
    // Clears the hook so it stays in force for no later statement.
    BaseDao::SetStatementHook({});
    EXPECT_TRUE(loggedAfter(mark).isEmpty());
    // No purchase was made in this test, so no stock row may remain from the failed sale either.
    EXPECT_EQ(scalar("select count(*) from PdtCount"), 0);
}

TEST_P(LedgerLogTest, TheLockRefusesItsDayAcceptsTheNextAndLogsAnOverride)
{
    LUMORA_SKIP_WITHOUT_ENGINE(GetParam());
    TestDatabase tdb(GetParam());
    const QDate lock(2024, 3, 31);
    PdtStockDao ledger;
    // Booked five days before the lock date and before the lock is saved, so it is accepted.
    ledger.SavePurchase("P01", "", 10, 6, 0, 0, "", 7, 1, lock.addDays(-5), "", {}, {});
    OperationLogDao().SaveLockDate(lock);
    const qint64 mark = scalar("select max(Id) from OperationLog");
    auto sell = [&](const QDate &date) { ledger.SaveSale("P01", "", 1, 9, 0, 0, "", 1, date, 1, 5, "", {}, {}); };

    // The lock day itself and a day 20 days earlier are both refused with a message naming the
    // lock date.
    for (const QDate &refused : {lock, lock.addDays(-20)}) {
        try {
            sell(refused);
            ADD_FAILURE() << "booked on " << refused.toString(Qt::ISODate).toStdString();
        } catch (const PeriodLockedError &e) {
            EXPECT_EQ(e.Message(), QStringLiteral("该日期在账期锁定日 2024-03-31 之前或当天,不能记账"));
        }
    }
    EXPECT_THROW(ledger.SaveOtherIncome(lock, 42, 3, 5, -1, -1, 1, ""), PeriodLockedError);
    EXPECT_EQ(scalar("select count(*) from PdtDecRecord"), 0);
    EXPECT_EQ(ledger.ReadStock("P01", "").Count, 10);
    EXPECT_TRUE(loggedAfter(mark).isEmpty());

    // The day after the lock is open: one sale record.
    sell(lock.addDays(1));
    EXPECT_EQ(scalar("select count(*) from PdtDecRecord"), 1);

    ledger.SetLockOverride(true);
    // With the override set the lock day is accepted; two single-unit sales take the stock from 10
    // to 8.
    sell(lock);
    ledger.SetLockOverride(false);
    EXPECT_EQ(scalar("select count(*) from PdtDecRecord"), 2);
    EXPECT_EQ(ledger.ReadStock("P01", "").Count, 8);
    const QList<Logged> rows = loggedAfter(mark);
    ASSERT_EQ(rows.size(), 2);
    // The ordinary sale's detail mentions no lock; the overridden one records the confirmed
    // booking on or before the lock date.
    EXPECT_FALSE(rows[0].detail.contains(QStringLiteral("锁定")));
    EXPECT_TRUE(rows[1].detail.contains(QStringLiteral("账期锁定日 2024-03-31 之前或当天记账(已确认)")))
        << rows[1].detail.toStdString();
    EXPECT_THROW(sell(lock), PeriodLockedError) << "the override holds only while it is set";
}

// Runs every test on SQLite and PostgreSQL, naming each instance after its engine.
INSTANTIATE_TEST_SUITE_P(Engines, LedgerLogTest, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         [](const auto &info) { return TestDatabase::EngineName(info.param).toStdString(); });

} // namespace

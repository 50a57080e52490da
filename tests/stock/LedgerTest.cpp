/*
 * Checks the stock ledger in PdtStockDao on SQLite and PostgreSQL against worked examples. Each
 * test books purchases, sales, returns, stock changes, losses, other income, adjustments or
 * reversals, then reads results back through helpers that fetch one number. They check the
 * weighted average unit cost per stock row, the monthly stock value in PdtCost, each client or
 * supplier balance with its monthly history, and rounding to the cent. SetUp gives every test a
 * fresh database, and tests looping over cases replace it per case so cases never see each other's
 * rows.
 */
#include "BaseDao.h"
#include "DbError.h"
#include "NumberFormat.h"
#include "PdtCountQryDao.h"
#include "PdtStockDao.h"
#include "TestDatabase.h"

#include <QSqlRecord>
#include <functional>
#include <gtest/gtest.h>

namespace {

using Engine = SqlDialect::Engine;

// Parameterised by engine only; every test runs once per engine.
class LedgerTest : public ::testing::TestWithParam<Engine>
{
protected:
    // Skips before any database is created when the engine is not available; otherwise each test
    // starts from a new TestDatabase and a default-constructed dao.
    void SetUp() override
    {
        LUMORA_SKIP_WITHOUT_ENGINE(GetParam());
        m_db = std::make_unique<TestDatabase>(GetParam());
        dao = PdtStockDao();
    }
    // Clears any statement hook a test installed so it cannot reach later tests, then drops the
    // database.
    void TearDown() override
    {
        BaseDao::SetStatementHook({});
        m_db.reset();
    }

    // First column of the first row as a double; -99999 when no row comes back, a value no check
    // expects, so a missing row fails instead of reading as 0.
    double number(const QString &sql)
    {
        DbRows q = BaseDao().Select(sql);
        return q.next() ? q.value(0).toDouble() : -99999;
    }
    // The table argument may carry a where clause, as in count("ShouldIncomeHistory where ClientId
    // = 5").
    int count(const QString &table)
    {
        return int(number("select count(*) from " + table));
    }
    // Reads the PdtCost row for d's year and month; the day is ignored.
    double monthValue(const QDate &d)
    {
        return number(QStringLiteral("select PdtPrice from PdtCost where CostYear = %1 and CostMonth = %2")
                          .arg(d.year())
                          .arg(d.month()));
    }
    // -1 means no party on that side: balance(-1, 7) is supplier 7's account, and balance(5, -1)
    // is client 5's.
    double balance(int client, int supplier)
    {
        return number(QStringLiteral("select ShouldIncomeAmount from ShouldIncomeAmount where ClientId = %1 and "
                                     "SupplierId = %2")
                          .arg(client)
                          .arg(supplier));
    }

    PdtStockDao dao;
    std::unique_ptr<TestDatabase> m_db;
    // Shared booking date; tests needing several months build their own dates.
    const QDate march{2024, 3, 10};
};

TEST_P(LedgerTest, TheWorkedExamplesToTheCent)
{
    PdtStockDao d;
    // Empty stock, purchase of 10 at 5 with extra pay 10 and 40 paid.
    d.SavePurchase("P0101", "1:3", 10, 5, 10, 40, "红", 7, 1, march, "首批", {1}, {3});
    // The extra pay goes into the cost: (10 x 5 + 10) / 10 = 6, so the month holds 10 x 6 = 60.
    PdtStockDao::Stock s = d.ReadStock("P0101", "1:3");
    EXPECT_EQ(s.Count, 10);
    EXPECT_DOUBLE_EQ(s.Price, 6);
    EXPECT_DOUBLE_EQ(monthValue(march), 60);
    // Still owed is 50 + 10 - 40 = 20, booked on supplier 7's account as -20.
    EXPECT_DOUBLE_EQ(number("select ShouldPay from PdtIncRecord"), 20);
    EXPECT_DOUBLE_EQ(balance(-1, 7), -20);
    EXPECT_EQ(number("select ShouldIncomeType from ShouldIncomeAmount where SupplierId = 7"), 40);

    // Stock 10 at 6: sale of 4 at 9 with extra pay 2 and 30 received.
    d.SaveSale("P0101", "1:3", 4, 9, 2, 30, "红", 1, march, 1, 5, "", {1}, {3});
    s = d.ReadStock("P0101", "1:3");
    EXPECT_EQ(s.Count, 6);
    EXPECT_DOUBLE_EQ(s.Price, 6);
    // Profit is 4 x 9 - 4 x 6 - 2 = 10, and still to receive is 36 - 2 - 30 = 4 on client 5's
    // account; the unit cost stays 6.
    EXPECT_DOUBLE_EQ(number("select PdtProfit from PdtDecRecord"), 10);
    EXPECT_DOUBLE_EQ(number("select ShouldIncome from PdtDecRecord"), 4);
    EXPECT_DOUBLE_EQ(balance(5, -1), 4);
    EXPECT_EQ(number("select ShouldIncomeType from ShouldIncomeAmount where ClientId = 5"), 42);
    // 6 left at 6.
    EXPECT_DOUBLE_EQ(monthValue(march), 36);

    // Stock 6 at 6: return of 1 from the client at 9, nothing paid back.
    d.SaveClientReturn("P0101", "1:3", 1, 9, 0, 0, "红", 1, march, 1, 5, "", {1}, {3});
    s = d.ReadStock("P0101", "1:3");
    EXPECT_EQ(s.Count, 7);
    // The unit comes back at the row's cost 6, so the profit is 6 - 9 = -3. The 9 owed to the
    // client turns the balance from 4 to 4 - 9 = -5, and stock is 7 x 6 = 42.
    EXPECT_DOUBLE_EQ(s.Price, 6);
    EXPECT_DOUBLE_EQ(number("select PdtProfit from ClientPdtReturn"), -3);
    EXPECT_DOUBLE_EQ(number("select ShouldPay from ClientPdtReturn"), 9);
    EXPECT_DOUBLE_EQ(balance(5, -1), -5);
    EXPECT_DOUBLE_EQ(monthValue(march), 42);
    // Two postings to the client in one month: one history row with the latest balance.
    EXPECT_EQ(count("ShouldIncomeHistory where ClientId = 5"), 1);
    EXPECT_DOUBLE_EQ(number("select ShouldIncomeAmount from ShouldIncomeHistory where ClientId = 5"), -5);

    // A posting in the next month adds a second history row.
    d.SaveSale("P0101", "1:3", 1, 9, 0, 0, "红", 1, QDate(2024, 4, 2), 1, 5, "", {1}, {3});
    // April's sale of 9 unpaid takes -5 to 4 and adds a row for month 4 holding 4.
    EXPECT_EQ(count("ShouldIncomeHistory where ClientId = 5"), 2);
    EXPECT_DOUBLE_EQ(number("select ShouldIncomeAmount from ShouldIncomeHistory where ClientId = 5 and "
                            "ShouldIncomeMonth = 4"),
                     4);
    EXPECT_DOUBLE_EQ(balance(5, -1), 4);
}

// 10 x 5 + 10 = 60 paid 60 and 2 x 8 = 16 received 16 leave nothing open.
TEST_P(LedgerTest, PaidInFullWritesNoAccountRow)
{
    dao.SavePurchase("P01", "", 10, 5, 10, 60, "", 7, 1, march, "", {}, {});
    dao.SaveSale("P01", "", 2, 8, 0, 16, "", 1, march, 1, 3, "", {}, {});
    EXPECT_EQ(count("ShouldIncomeAmount"), 0);
    EXPECT_EQ(count("ShouldIncomeHistory"), 0);
    // A float residue of a paid-in-full entry is not a balance either.
    dao.SavePurchase("P01", "", 3, 0.1, 0.2, 0.5, "", 7, 1, march, "", {}, {});
    EXPECT_EQ(count("ShouldIncomeAmount"), 0);
}

TEST_P(LedgerTest, SupplierReturnBooksProfitAndWhatIsStillToBeReceived)
{
    dao.SavePurchase("P01", "", 10, 6, 0, 60, "", 7, 1, march, "", {}, {});
    dao.SaveSupplierReturn("P01", "", 2, 8, 1, 10, "", 7, 1, march, "", {}, {});
    EXPECT_EQ(dao.ReadStock("P01", "").Count, 8);
    EXPECT_DOUBLE_EQ(number("select Profit from SupplierPdtReturn"), 3);        // (8 - 6) x 2 - 1
    EXPECT_DOUBLE_EQ(number("select ShouldIncome from SupplierPdtReturn"), 5);  // 16 - 1 - 10
    // Positive, because the supplier owes 5 after a purchase that was paid in full; stock is 8 x 6
    // = 48.
    EXPECT_DOUBLE_EQ(balance(-1, 7), 5);
    EXPECT_EQ(number("select ShouldIncomeType from ShouldIncomeAmount"), 43);
    EXPECT_DOUBLE_EQ(monthValue(march), 48);
}

TEST_P(LedgerTest, ImportTransferAndLossMoveStockAtCost)
{
    dao.SaveStockChange("P01", "", "", 5, 6, march, 1, "期初", {}, {});
    // 5 at 6 and 5 at 4 average to (30 + 20) / 10 = 5.
    dao.SaveStockChange("P01", "", "", 5, 4, march, 1, "", {}, {});
    PdtStockDao::Stock s = dao.ReadStock("P01", "");
    EXPECT_EQ(s.Count, 10);
    EXPECT_DOUBLE_EQ(s.Price, 5);
    // A negative count is a transfer-out; it is stored negative in PdtChange and taken at the
    // row's cost, so the unit cost stays 5.
    dao.SaveStockChange("P01", "", "", -5, 5, march, 1, "", {}, {});
    s = dao.ReadStock("P01", "");
    EXPECT_EQ(s.Count, 5);
    EXPECT_DOUBLE_EQ(s.Price, 5);
    EXPECT_DOUBLE_EQ(number("select PdtCount from PdtChange order by Id desc limit 1"), -5);

    // A loss is booked at the row's exact unit cost.
    dao.SaveStockChange("P02", "", "", 3, 19.0 / 3, march, 1, "", {}, {});
    dao.SaveLoss("P02", "", 2, march, 1, "破损", {}, {});
    EXPECT_DOUBLE_EQ(number("select PdtPrice from PdtLoss"), 19.0 / 3);
    EXPECT_EQ(dao.ReadStock("P02", "").Count, 1);
    // P01's 5 x 5 = 25 plus P02's remaining 1 x 19/3; the tolerance covers the month value being
    // rounded to the cent.
    EXPECT_NEAR(monthValue(march), 25 + 19.0 / 3, 0.011);

    // The record queries: newest first, the sum row last; transfers shown positive.
    BaseDao reader;
    // The day before march through march: one transfer-out row listed as 5 with value 25, then the
    // sum row, and nothing more.
    DbRows q = reader.Select(dao.ExportQuery(march.addDays(-1), march));
    ASSERT_TRUE(q.next());
    EXPECT_DOUBLE_EQ(q.value(3).toDouble(), 5);
    EXPECT_DOUBLE_EQ(q.value(5).toDouble(), 25);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), QStringLiteral("合计"));
    EXPECT_DOUBLE_EQ(q.value(3).toDouble(), 5);
    EXPECT_FALSE(q.next());
    // Imports newest first, P02's 3 and then P01's two 5s, with the sum row 13 last; the
    // transfer-out is not listed.
    DbRows imports = reader.Select(dao.ImportQuery(march, march));
    QList<double> counts;
    while (imports.next())
        counts << imports.value(3).toDouble();
    EXPECT_EQ(counts, QList<double>({3, 5, 5, 13}));
    // A range with no loss still gives the sum row, at 0.
    DbRows losses = reader.Select(dao.LossQuery(march.addDays(1), march.addDays(5)));
    ASSERT_TRUE(losses.next());
    EXPECT_EQ(losses.value(0).toString(), QStringLiteral("合计"));
    EXPECT_DOUBLE_EQ(losses.value(3).toDouble(), 0);
}

TEST_P(LedgerTest, NoStockBeforeAPurchaseCostsWhatCameIn)
{
    dao.SaveSale("P01", "", 4, 10, 0, 40, "", 1, march, 1, -1, "", {}, {});  // sold before bought
    PdtStockDao::Stock s = dao.ReadStock("P01", "");
    EXPECT_EQ(s.Count, -4);
    // Selling from no stock leaves the row negative with no cost.
    EXPECT_EQ(s.Price, 0);
    dao.SavePurchase("P01", "", 10, 5, 10, 60, "", 7, 1, march, "", {}, {});
    s = dao.ReadStock("P01", "");
    EXPECT_EQ(s.Count, 6);
    EXPECT_DOUBLE_EQ(s.Price, 6);  // (10 x 5 + 10) / 10, not (0 + 60) / 6
    // 6 x 6 = 36, within the half cent of rounding.
    EXPECT_NEAR(monthValue(march), 36, 0.005);
    EXPECT_DOUBLE_EQ(PdtStockDao::AveragePrice(4, 5, -4, 5, 0), 5);   // nothing left keeps its cost
    EXPECT_DOUBLE_EQ(PdtStockDao::AveragePrice(10, 6, 5, 4, 0), 16.0 / 3);
}

TEST_P(LedgerTest, BackDatedMovementsMoveEveryLaterMonth)
{
    const QDate jan(2024, 1, 15), feb(2024, 2, 15), apr(2024, 4, 15);
    dao.SavePurchase("P01", "", 10, 5, 0, 0, "", 7, 1, feb, "", {}, {});   // Feb: 50, supplier -50
    dao.SavePurchase("P01", "", 10, 5, 0, 0, "", 7, 1, apr, "", {}, {});   // Apr: 100, supplier -100
    EXPECT_DOUBLE_EQ(monthValue(feb), 50);
    EXPECT_DOUBLE_EQ(monthValue(apr), 100);
    // Back-dated into a month that has a row, and into one that has none.
    dao.SavePurchase("P01", "", 2, 5, 0, 0, "", 7, 1, feb.addDays(3), "", {}, {});
    EXPECT_DOUBLE_EQ(monthValue(feb), 60);
    EXPECT_DOUBLE_EQ(monthValue(apr), 110);
    // January had no row, so it gets 5, and every later month with a row rises by 5.
    dao.SavePurchase("P01", "", 1, 5, 0, 0, "", 7, 1, jan, "", {}, {});
    EXPECT_DOUBLE_EQ(monthValue(jan), 5);
    EXPECT_DOUBLE_EQ(monthValue(feb), 65);
    EXPECT_DOUBLE_EQ(monthValue(apr), 115);
    const QDate mar(2024, 3, 1);
    // March had no row, so it is created from February's 65; the sold unit's cost comes off March
    // and April alike.
    dao.SaveSale("P01", "", 1, 9, 0, 0, "", 1, mar, 1, 3, "", {}, {});
    EXPECT_DOUBLE_EQ(monthValue(mar), 60);   // Feb's 65 less 5
    EXPECT_DOUBLE_EQ(monthValue(apr), 110);

    // Supplier 7's history balance for a given month of 2024.
    auto history = [&](int month) {
        return number(QStringLiteral("select ShouldIncomeAmount from ShouldIncomeHistory where SupplierId = 7 and "
                                     "ShouldIncomeMonth = %1")
                          .arg(month));
    };
    // Each row is the balance at its month's close: January -5, February -5 - 50 - 10 = -65, April
    // -65 - 50 = -115. There is no March row for supplier 7, since its only March movement was a
    // sale to client 3.
    EXPECT_DOUBLE_EQ(history(1), -5);
    EXPECT_DOUBLE_EQ(history(2), -65);
    EXPECT_DOUBLE_EQ(history(4), -115);
    EXPECT_DOUBLE_EQ(balance(-1, 7), -115);
}

TEST_P(LedgerTest, OtherIncomeSettlesAccounts)
{
    // Client 5 owes 100, and 80 is owed to supplier 7.
    dao.SaveSale("P01", "", 1, 100, 0, 0, "", 1, march, 1, 5, "", {}, {});
    dao.SavePurchase("P01", "", 1, 80, 0, 0, "", 7, 1, march, "", {}, {});
    dao.SaveOtherIncome(march, 42, 60, 5, -1, -1, 1, "收款");
    dao.SaveOtherIncome(march, 40, -80, -1, 7, -1, 1, "付款");
    dao.SaveOtherIncome(march, 19, 12.345, -1, -1, -1, 1, "广告");
    // 60 received takes client 5 from 100 to 40; -80 paid takes supplier 7 from -80 to 0.
    EXPECT_DOUBLE_EQ(balance(5, -1), 40);
    EXPECT_DOUBLE_EQ(balance(-1, 7), 0);
    EXPECT_EQ(number("select ShouldIncomeType from ShouldIncomeHistory where SupplierId = 7"), 40);
    // With no party, only the OtherIncome row is written, and 12.345 is stored at the cent as
    // 12.35.
    EXPECT_DOUBLE_EQ(number("select IncomeAmount from OtherIncome where IncomeType = 19"), 12.35);
    // Supplier 7's row stays at 0 instead of being removed, so both account rows remain.
    EXPECT_EQ(count("ShouldIncomeAmount"), 2);
}

TEST_P(LedgerTest, StyleIsMarkedInUseByTheFirstStockRowOnly)
{
    BaseDao b;
    // Style groups 3, 5 and 6 with values 12, 20 and 21, none of them in use.
    for (int id : {3, 5, 6})
        b.InsertRow("StyleDefine", {"Id", "StyleCode", "StyleName", "InUse"}, {id, "", QStringLiteral("组%1").arg(id), 0});
    for (int id : {12, 20, 21})
        b.InsertRow("AllStyle", {"Id", "StyleId", "ItemName", "InUse"}, {id, 3, QStringLiteral("值%1").arg(id), 0});
    // The first stock row for 3:12,5:20 marks groups 3 and 5 and values 12 and 20; 6 and 21 stay
    // unmarked.
    dao.SavePurchase("P01", "3:12,5:20", 1, 5, 0, 5, "红 大", 7, 1, march, "", {3, 5}, {12, 20});
    auto inUse = [&](const QString &table) {
        DbRows q = b.Select("select Id from " + table + " where InUse = 1 order by Id");
        QList<int> ids;
        while (q.next())
            ids << q.value(0).toInt();
        return ids;
    };
    EXPECT_EQ(inUse("StyleDefine"), QList<int>({3, 5}));
    EXPECT_EQ(inUse("AllStyle"), QList<int>({12, 20}));
    // Unmark everything so any marking by the next movement shows up.
    b.ExecSql("update StyleDefine set InUse = 0");
    b.ExecSql("update AllStyle set InUse = 0");
    // A later movement on the same row marks nothing.
    dao.SaveSale("P01", "3:12,5:20", 1, 9, 0, 9, "红 大", 1, march, 1, -1, "", {3, 5}, {12, 21});
    // The row already exists, so nothing is marked, not even 21 from the passed lists, and the
    // name map keeps one entry.
    EXPECT_TRUE(inUse("StyleDefine").isEmpty());
    EXPECT_TRUE(inUse("AllStyle").isEmpty());
    EXPECT_EQ(number("select count(*) from PdtStyleStringMap where PdtStyleStringName = '红 大'"), 1);
}

TEST_P(LedgerTest, AReturnStoresAStyleNameOnlyWhenThereIsNone)
{
    // A client return on a row with no stored name stores the name it is given.
    dao.SaveClientReturn("P01", "1:3", 1, 9, 0, 9, "蓝", 1, march, 1, -1, "", {}, {});
    EXPECT_EQ(BaseDao().Select("select PdtStyleStringName from PdtStyleStringMap").next(), true);
    dao.SaveSale("P01", "1:3", 1, 9, 0, 9, "藏青", 1, march, 1, -1, "", {}, {});
    dao.SaveSupplierReturn("P01", "1:3", 1, 9, 0, 9, "别名", 7, 1, march, "", {}, {});
    // The sale replaces the name, and the supplier return leaves it alone, so the sale's name
    // remains.
    DbRows q = BaseDao().Select("select PdtStyleStringName from PdtStyleStringMap");
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), QStringLiteral("藏青"));
}

TEST_P(LedgerTest, AdjustmentReplacesTheRowAndMovesTheMonthValue)
{
    const QDate today = QDate::currentDate();
    dao.SavePurchase("P01", "1:3", 8, 5, 0, 40, "红", 7, 1, today, "", {}, {});
    const PdtStockDao::Stock before = dao.ReadStock("P01", "1:3");
    EXPECT_DOUBLE_EQ(monthValue(today), 40);
    // AdjustStock replaces the row with a new Id, and the month value moves by 10 x 5 - 8 x 5 =
    // 10.
    ASSERT_TRUE(dao.AdjustStock(before.Id, "P01", "1:3", "红", 10, 5, {}, {}, today));
    const PdtStockDao::Stock after = dao.ReadStock("P01", "1:3");
    EXPECT_EQ(after.Count, 10);
    EXPECT_NE(after.Id, before.Id);
    EXPECT_DOUBLE_EQ(monthValue(today), 50);

    // A month after it (a movement dated ahead) moves by the same change.
    const QDate next = today.addMonths(1);
    dao.SaveStockChange("P02", "", "", 1, 10, next, 1, "", {}, {});
    EXPECT_DOUBLE_EQ(monthValue(next), 60);
    ASSERT_TRUE(dao.AdjustStock(after.Id, "P01", "1:3", "红", 12, 5, {}, {}, today));
    // Adjusting to 12 at 5 adds 10 to this month and to the later month with a row: 60 becomes 70.
    EXPECT_DOUBLE_EQ(monthValue(next), 70);

    // The row read by another computer's list has been replaced meanwhile:
    // nothing is written, the goods are not counted twice.
    EXPECT_FALSE(dao.AdjustStock(after.Id, "P01", "1:4", "蓝", 12, 5, {}, {}, today));
    EXPECT_EQ(count("PdtCount where PdtCode = 'P01'"), 1);
    EXPECT_EQ(dao.ReadStock("P01", "1:4").Id, -1);
}

// A movement whose change of value rounds to nothing must leave the months
// as they are, however it is dated; only the latest month may be set from all
// stock as it stands now.
TEST_P(LedgerTest, AMovementWithoutValueKeepsPastMonths)
{
    // A label for SCOPED_TRACE and the booking to run on a given day.
    struct Case
    {
        const char *what;
        std::function<void(PdtStockDao &, const QDate &)> book;
    };
    // Each booking moves no value: the never-stocked product, P08 and the import all carry cost 0,
    // and the transfer-out with no cost takes P08's own 0.
    const Case cases[] = {
        {"sale of a product never stocked",
         [](PdtStockDao &d, const QDate &day) { d.SaveSale("P09", "", 1, 9, 0, 9, "", 1, day, 1, -1, "", {}, {}); }},
        {"loss at cost 0",
         [](PdtStockDao &d, const QDate &day) { d.SaveLoss("P08", "", 1, day, 1, "", {}, {}); }},
        {"import at cost 0",
         [](PdtStockDao &d, const QDate &day) { d.SaveStockChange("P07", "", "", 3, 0, day, 1, "", {}, {}); }},
        {"transfer-out at cost 0",
         [](PdtStockDao &d, const QDate &day) { d.SaveStockChange("P08", "", "", -1, std::nullopt, day, 1, "", {}, {}); }},
    };
    const QDate feb(2024, 2, 10), mar(2024, 3, 10), apr(2024, 4, 10);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Replaces SetUp's database, so every case starts from P08 at cost 0 and the same two P01
        // purchases.
        m_db = std::make_unique<TestDatabase>(GetParam());
        PdtStockDao d;
        d.SaveStockChange("P08", "", "", 4, 0, feb, 1, "", {}, {});   // a row at cost 0
        d.SavePurchase("P01", "", 10, 5, 0, 50, "", 7, 1, feb, "", {}, {});
        d.SavePurchase("P01", "", 10, 5, 0, 50, "", 7, 1, apr, "", {}, {});
        ASSERT_DOUBLE_EQ(monthValue(feb), 50);
        ASSERT_DOUBLE_EQ(monthValue(apr), 100);

        // February has a row and April follows it; February must stay 50.
        c.book(d, feb);   // a month with a row, a later month present
        EXPECT_DOUBLE_EQ(monthValue(feb), 50);
        // If March gets a row, it must carry February's 50, not the 100 of all stock now; April
        // stays 100.
        c.book(d, mar);   // a month without a row between two
        EXPECT_DOUBLE_EQ(monthValue(mar), 50);
        EXPECT_DOUBLE_EQ(monthValue(apr), 100);
    }
}

// 1.5 × 0.11 = 0.165: the screen shows the total 0.17 and, paid in full,
// nothing open. The ledger must book the same: no phantom cent, no account.
TEST_P(LedgerTest, PaidInFullAtAHalfCentLeavesNothingOpen)
{
    struct Case
    {
        const char *what;
        std::function<void(PdtStockDao &)> book;
        const char *table;
        const char *open;
    };
    // Every case books 1.5 x 0.11 paid 0.17. The last one has an extra 0.005, so 0.165 - 0.005 =
    // 0.16 paid 0.16 is also paid in full.
    const Case cases[] = {
        {"purchase", [&](PdtStockDao &d) { d.SavePurchase("P01", "", 1.5, 0.11, 0, 0.17, "", 7, 1, march, "", {}, {}); },
         "PdtIncRecord", "ShouldPay"},
        {"supplier return", [&](PdtStockDao &d) { d.SaveSupplierReturn("P01", "", 1.5, 0.11, 0, 0.17, "", 7, 1, march, "", {}, {}); },
         "SupplierPdtReturn", "ShouldIncome"},
        {"sale", [&](PdtStockDao &d) { d.SaveSale("P01", "", 1.5, 0.11, 0, 0.17, "", 1, march, 1, -1, "", {}, {}); },
         "PdtDecRecord", "ShouldIncome"},
        {"client return", [&](PdtStockDao &d) { d.SaveClientReturn("P01", "", 1.5, 0.11, 0, 0.17, "", 1, march, 1, -1, "", {}, {}); },
         "ClientPdtReturn", "ShouldPay"},
        {"sale with extra cost", [&](PdtStockDao &d) { d.SaveSale("P01", "", 1.5, 0.11, 0.005, 0.16, "", 1, march, 1, 5, "", {}, {}); },
         "PdtDecRecord", "ShouldIncome"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // A new database per case, so each table starts empty.
        m_db = std::make_unique<TestDatabase>(GetParam());
        PdtStockDao d;
        c.book(d);
        // The record's open amount must be exactly 0, and neither account nor history gets a row.
        EXPECT_EQ(number(QStringLiteral("select %1 from %2").arg(c.open, c.table)), 0);
        EXPECT_EQ(count("ShouldIncomeAmount"), 0);
        EXPECT_EQ(count("ShouldIncomeHistory"), 0);
    }
}

TEST_P(LedgerTest, ATransferOutWithoutACostTakesTheRowsOwn)
{
    // 3 imported at 19/3; a transfer-out with no cost takes that exact cost, so the record and the
    // 2 left both stay at 19/3.
    dao.SaveStockChange("P01", "", "", 3, 19.0 / 3, march, 1, "", {}, {});
    dao.SaveStockChange("P01", "", "", -1, std::nullopt, march, 1, "", {}, {});
    EXPECT_DOUBLE_EQ(number("select PdtPrice from PdtChange where PdtCount < 0"), 19.0 / 3);
    EXPECT_DOUBLE_EQ(dao.ReadStock("P01", "").Price, 19.0 / 3);
    EXPECT_DOUBLE_EQ(dao.ReadStock("P01", "").Count, 2);
}

// Each way of taking a row to exactly 0 keeps its last unit cost (5, the
// average of 2 at 4 and 2 at 6), so a client return afterwards comes back at
// that cost: 1 returned at 9 loses 4, not the whole 9; the month value stays
// the value of the stock.
TEST_P(LedgerTest, AMovementThatEmptiesARowKeepsItsUnitCost)
{
    // The highest Id in a table, which is the row booked last.
    const auto lastId = [this](const char *table) {
        return qint64(number(QStringLiteral("select max(Id) from %1").arg(QString::fromLatin1(table))));
    };
    // A failing ASSERT_GT ends only this lambda, not the test.
    const auto reverse = [&](EntryKind kind, const char *table) {
        ASSERT_GT(dao.Reverse(kind, lastId(table), march, QStringLiteral("录错"), 1), 0);
    };
    // 4 at 5 in one purchase or in two at 4 and 6.
    const auto fourAtFive = [&](const QString &code, bool mixed) {
        if (mixed) {
            dao.SavePurchase(code, "", 2, 4, 0, 0, "", 7, 1, march, "", {}, {});
            dao.SavePurchase(code, "", 2, 6, 0, 0, "", 7, 1, march, "", {}, {});
        } else {
            dao.SavePurchase(code, "", 4, 5, 0, 0, "", 7, 1, march, "", {}, {});
        }
    };
    // Each case takes its own product row to exactly 0 by a different movement.
    const struct
    {
        const char *what;
        std::function<void(const QString &code)> empty;
    } cases[] = {
        {"transfer-out", [&](const QString &c) {
             fourAtFive(c, true);
             dao.SaveStockChange(c, "", "", -4, std::nullopt, march, 1, "", {}, {});
         }},
        {"transfer-out at a typed cost", [&](const QString &c) {
             fourAtFive(c, true);
             // The typed 5.5 is booked, but the emptied row still keeps its own cost 5.
             dao.SaveStockChange(c, "", "", -4, 5.5, march, 1, "", {}, {});
         }},
        {"loss", [&](const QString &c) {
             fourAtFive(c, true);
             dao.SaveLoss(c, "", 4, march, 1, "", {}, {});
         }},
        {"sale", [&](const QString &c) {
             fourAtFive(c, true);
             dao.SaveSale(c, "", 4, 9, 0, 36, "", 1, march, 1, -1, "", {}, {});
         }},
        {"return to the supplier", [&](const QString &c) {
             fourAtFive(c, true);
             dao.SaveSupplierReturn(c, "", 4, 5, 0, 20, "", 7, 1, march, "", {}, {});
         }},
        {"negative purchase", [&](const QString &c) {
             fourAtFive(c, true);
             dao.SavePurchase(c, "", -4, 5, 0, -20, "", 7, 1, march, "", {}, {});
         }},
        {"reversal of the purchase", [&](const QString &c) {
             fourAtFive(c, false);
             // A single purchase of 4 at 5, so the reversal removes exactly what came in.
             reverse(EntryKind::Purchase, "PdtIncRecord");
         }},
        {"reversal of an import", [&](const QString &c) {
             dao.SaveStockChange(c, "", "", 4, 5, march, 1, "", {}, {});
             reverse(EntryKind::StockChange, "PdtChange");
         }},
        {"reversal of a client return", [&](const QString &c) {
             // Stock goes 4, 0, 4, and the reversal takes it back to 0.
             fourAtFive(c, true);
             dao.SaveSale(c, "", 4, 9, 0, 36, "", 1, march, 1, -1, "", {}, {});
             dao.SaveClientReturn(c, "", 4, 9, 0, 36, "", 1, march, 1, -1, "", {}, {});
             reverse(EntryKind::ClientReturn, "ClientPdtReturn");
         }},
    };
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // A distinct product code per case: the cases share one database but never a row.
        const QString code = QStringLiteral("E%1").arg(++n);
        c.empty(code);
        const PdtStockDao::Stock emptied = dao.ReadStock(code, "");
        EXPECT_DOUBLE_EQ(emptied.Count, 0);
        EXPECT_DOUBLE_EQ(emptied.Price, 5);

        // 1 back at 9 against the kept cost 5 gives a profit of 5 - 9 = -4 and leaves the row at 1
        // at 5.
        dao.SaveClientReturn(code, "", 1, 9, 0, 0, "", 1, march, 1, -1, "", {}, {});
        EXPECT_DOUBLE_EQ(number(QStringLiteral("select PdtProfit from ClientPdtReturn where Id = %1")
                                    .arg(lastId("ClientPdtReturn"))),
                         -4);
        const PdtStockDao::Stock back = dao.ReadStock(code, "");
        EXPECT_DOUBLE_EQ(back.Count, 1);
        EXPECT_DOUBLE_EQ(back.Price, 5);
        // The month value must equal the value of every case's rows booked so far.
        EXPECT_NEAR(monthValue(march), number("select sum(PdtCount * PdtPrice) from PdtCount"), 1e-6);
    }
}

TEST_P(LedgerTest, CurrentStockListsRowsWithAWeightedAverageSumRow)
{
    BaseDao b;
    // Category P01 (SortFlg 1) with the two products P0101 and P0102 under it.
    b.InsertRow("ProductDefine", {"PdtCode", "ParentCode", "SortFlg", "Pdt_Name"}, {"P01", "P", 1, "服装"});
    b.InsertRow("ProductDefine", {"PdtCode", "ParentCode", "SortFlg", "Pdt_Name"}, {"P0101", "P01", 0, "T恤"});
    b.InsertRow("ProductDefine", {"PdtCode", "ParentCode", "SortFlg", "Pdt_Name"}, {"P0102", "P01", 0, "衬衫"});
    dao.SavePurchase("P0101", "1:3", 10, 4, 0, 40, "红", 7, 1, march, "", {}, {});
    dao.SavePurchase("P0102", "", 30, 8, 0, 240, "", 7, 1, march, "", {}, {});
    PdtCountQryDao query;
    // At category P01, both products are listed, then a sum row flagged IsSum = 1.
    DbRows q = b.Select(query.CurrentStockQuery({"P01", true, {}}));
    QStringList codes;
    double sumCount = 0, sumCost = 0, sumValue = 0;
    while (q.next()) {
        codes << q.value(0).toString();
        if (q.value("IsSum").toString() == "1") {
            sumCount = q.value(3).toDouble();
            sumCost = q.value(4).toDouble();
            sumValue = q.value(5).toDouble();
            EXPECT_EQ(q.value(8).toInt(), -1);
        }
    }
    EXPECT_EQ(codes, QStringList({"P0101", "P0102", "合计"}));
    EXPECT_EQ(sumCount, 40);
    // 10 x 4 + 30 x 8 = 280.
    EXPECT_DOUBLE_EQ(sumValue, 280);
    EXPECT_DOUBLE_EQ(sumCost, 7);   // 280 / 40, not 4 + 8
    // One product with the style pattern 1:%, which matches the red row's string 1:3.
    DbRows one = b.Select(query.CurrentStockQuery({"P0101", false, "1:%"}));
    ASSERT_TRUE(one.next());
    EXPECT_EQ(one.value(1).toString(), QStringLiteral("T恤"));
    EXPECT_EQ(one.value(2).toString(), QStringLiteral("红"));
    EXPECT_EQ(one.value(9).toString(), QStringLiteral("1:3"));
}

// One instance per engine, named by TestDatabase::EngineName.
INSTANTIATE_TEST_SUITE_P(Engines, LedgerTest, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         [](const auto &info) { return TestDatabase::EngineName(info.param).toStdString(); });

} // namespace

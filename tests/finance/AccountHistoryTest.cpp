/*
 * Checks the account-history and open-amount queries of FinanceDao on both SQLite and PostgreSQL,
 * and the windows that show them. Each parameterised test books movements through PdtStockDao on a
 * fresh TestDatabase. It runs the SQL that a FinanceDao method returns through BaseDao and
 * compares the rows, their order and the closing sum row. The account tests also compare that sum
 * with the balance stored in ShouldIncomeAmount. The window tests drive TFinanceHistoryFrm,
 * TShouldIncomeQryFrm and TShouldPayQryFrm over the same kind of data and read what their
 * ResultGrid shows.
 */
#include "BaseDao.h"
#include "FinanceDao.h"
#include "ResultGrid.h"
#include "Screenshots.h"
#include "PeriodQueryWindow.h"
#include "TFinanceHistoryFrm.h"
#include "TQryFrm3.h"

#include <QComboBox>
#include "PdtStockDao.h"
#include "TestDatabase.h"

#include <QSqlRecord>
#include <gtest/gtest.h>

namespace {

using Engine = SqlDialect::Engine;

// One history row as these tests read it; the query's other columns are left unread.
struct Row
{
    QString date, kind;
    // amount is the movement's value, paid what was settled with it, and open what it adds to or
    // removes from the party's balance.
    double amount, paid, open;
    // True only on the closing sum row, whose flag column holds the string "1".
    bool sum;
};

// Runs an account-history query and keeps column 0 (date), 4 (kind), 5, 6 and 7 (amount, paid,
// open) and 9 (sum flag), failing the test for any row that does not carry exactly 12 columns.
QList<Row> rows(const QString &sql)
{
    DbRows q = BaseDao().Select(sql);
    QList<Row> result;
    while (q.next()) {
        EXPECT_EQ(q.record().count(), 12);
        result << Row{q.value(0).toString(), q.value(4).toString(), q.value(5).toDouble(), q.value(6).toDouble(),
                      q.value(7).toDouble(), q.value(9).toString() == "1"};
    }
    return result;
}

class AccountHistoryTest : public ::testing::TestWithParam<Engine>
{
protected:
    void SetUp() override
    {
        LUMORA_SKIP_WITHOUT_ENGINE(GetParam());
        // Each test gets its own TestDatabase for the engine under test, held in m_db until the
        // fixture is destroyed.
        m_db = std::make_unique<TestDatabase>(GetParam());
    }
    std::unique_ptr<TestDatabase> m_db;
};

// Client 5's movements are a sale leaving 4 open, a settlement of 4 (type 42), a return of 9 owed
// back, and a refund of 9 (type 39). The open column sums to 4 − 9 − 4 + 9 = 0, which must equal
// the balance stored for the client.
TEST_P(AccountHistoryTest, AClientsHistorySumsToItsBalance)
{
    PdtStockDao ledger;
    const QDate march(2024, 3, 15), may(2024, 5, 2);
    // A purchase from supplier 7 stocks P01; it must not appear in any client's history.
    ledger.SavePurchase("P01", "", 10, 6, 0, 60, "", 7, 1, march, "", {}, {});
    // 4 at 9 is 36; the expected paid of 32 counts the arguments 2 and 30 together, so 36 − 32 = 4
    // stays open.
    ledger.SaveSale("P01", "", 4, 9, 2, 30, "", 1, march, 1, 5, "首单", {}, {});   // +4
    ledger.SaveOtherIncome(may, 42, 4, 5, -1, -1, 1, "结清");                     // -4
    ledger.SaveClientReturn("P01", "", 1, 9, 0, 0, "", 1, march.addDays(1), 1, 5, "", {}, {});  // -9
    ledger.SaveOtherIncome(may.addDays(1), 39, -9, 5, -1, -1, 1, "退款");         // +9
    // A sale to client 6, which client 5's history must leave out.
    ledger.SaveSale("P01", "", 1, 9, 0, 9, "", 1, march, 1, 6, "别的客户", {}, {});

    // Rows come by date: the sale of 15 March, the return of 16 March, the entries of 2 and 3 May,
    // then the sum row.
    const QList<Row> history = rows(FinanceDao().GetClientAccountSql(5));
    ASSERT_EQ(history.size(), 5);
    EXPECT_EQ(history[0].date, QStringLiteral("2024-03-15"));
    EXPECT_EQ(history[0].kind, QStringLiteral("销售收入"));
    EXPECT_DOUBLE_EQ(history[0].amount, 36);
    EXPECT_DOUBLE_EQ(history[0].paid, 32);
    EXPECT_DOUBLE_EQ(history[0].open, 4);
    EXPECT_EQ(history[1].kind, QStringLiteral("顾客退货支出"));
    EXPECT_DOUBLE_EQ(history[1].open, -9);
    EXPECT_EQ(history[2].kind, QStringLiteral("收销售欠款"));
    EXPECT_DOUBLE_EQ(history[2].open, -4);
    EXPECT_EQ(history[3].kind, QStringLiteral("付客户应付款"));
    EXPECT_DOUBLE_EQ(history[3].amount, 9);
    EXPECT_DOUBLE_EQ(history[3].open, 9);
    EXPECT_TRUE(history[4].sum);
    EXPECT_EQ(history[4].date, QStringLiteral("合计"));
    EXPECT_DOUBLE_EQ(history[4].open, 0);
    // The stored balance is read on its own, so the history's sum is checked against the running
    // balance and not against itself.
    DbRows balance = BaseDao().Select("select ShouldIncomeAmount from ShouldIncomeAmount where ClientId = 5");
    ASSERT_TRUE(balance.next());
    EXPECT_DOUBLE_EQ(balance.value(0).toDouble(), history[4].open);
}

// On one day the kinds come in their fixed order whatever order they were
// booked in, and each kind in booking order, on both engines.
TEST_P(AccountHistoryTest, OneDaysRowsComeInKindOrder)
{
    PdtStockDao ledger;
    const QDate day(2024, 3, 15);
    ledger.SaveOtherIncome(day, 39, -2, 5, -1, -1, 1, "付");
    ledger.SaveOtherIncome(day, 42, 3, 5, -1, -1, 1, "收");
    ledger.SaveClientReturn("P01", "", 1, 9, 0, 0, "", 1, day, 1, 5, "", {}, {});
    ledger.SaveSale("P01", "", 1, 7, 0, 0, "", 1, day, 1, 5, "第一笔", {}, {});
    ledger.SaveSale("P01", "", 1, 8, 0, 0, "", 1, day, 1, 5, "第二笔", {}, {});
    // Booked last but dated the day before, so it must still come first.
    ledger.SaveSale("P01", "", 1, 1, 0, 0, "", 1, day.addDays(-1), 1, 5, "前一天", {}, {});
    QStringList order;
    // Each row is reduced to kind plus amount, so one list comparison checks both the order and
    // which row is which.
    for (const Row &r : rows(FinanceDao().GetClientAccountSql(5)))
        order << r.kind + QString::number(r.amount);
    // The sum row's amount is 1 + 7 + 8 + 9 + 3 + 2 = 30: amounts add up whatever their kind.
    EXPECT_EQ(order, QStringList({"销售收入1", "销售收入7", "销售收入8", "顾客退货支出9", "收销售欠款3",
                                  "付客户应付款2", "30"}));   // the sum row's kind is empty
}

// Supplier 7's history: the purchase leaves 20 owed, the return takes 6 off, and a payment of type
// 40 booked as −14 takes 14 off, so the open column sums to 20 − 6 − 14 = 0.
TEST_P(AccountHistoryTest, ASuppliersHistoryShowsWhatIsStillOwed)
{
    PdtStockDao ledger;
    const QDate day(2024, 3, 15);
    ledger.SavePurchase("P01", "", 10, 5, 10, 40, "", 7, 1, day, "", {}, {});      // owes 20
    ledger.SaveSupplierReturn("P01", "", 1, 6, 0, 0, "", 7, 1, day, "", {}, {});   // supplier owes 6
    // Client −1 and supplier 7 make this a payment to the supplier.
    ledger.SaveOtherIncome(day, 40, -14, -1, 7, -1, 1, "付款");
    const QList<Row> history = rows(FinanceDao().GetSupplierAccountSql(7));
    ASSERT_EQ(history.size(), 4);
    EXPECT_EQ(history[0].kind, QStringLiteral("采购支出"));
    EXPECT_DOUBLE_EQ(history[0].paid, 30);
    EXPECT_DOUBLE_EQ(history[0].open, 20);
    EXPECT_EQ(history[1].kind, QStringLiteral("采购退货收入"));
    EXPECT_DOUBLE_EQ(history[1].open, -6);
    EXPECT_EQ(history[2].kind, QStringLiteral("付采购欠款"));
    EXPECT_DOUBLE_EQ(history[2].open, -14);
    EXPECT_DOUBLE_EQ(history[3].open, 0);
    DbRows balance = BaseDao().Select("select ShouldIncomeAmount from ShouldIncomeAmount where SupplierId = 7");
    ASSERT_TRUE(balance.next());
    // The stored supplier balance has the opposite sign to the history's open column, so the sum
    // is negated before comparing.
    EXPECT_DOUBLE_EQ(balance.value(0).toDouble(), -history[3].open);
}

TEST_P(AccountHistoryTest, APartyWithoutMovementsShowsOnlyTheSumRow)
{
    // Party 42 has no movements in the fresh database, so each query must still return exactly one
    // sum row of zeros rather than no rows.
    for (const QString &sql : {FinanceDao().GetClientAccountSql(42), FinanceDao().GetSupplierAccountSql(42)}) {
        const QList<Row> history = rows(sql);
        ASSERT_EQ(history.size(), 1);
        EXPECT_TRUE(history[0].sum);
        EXPECT_EQ(history[0].amount, 0);
        EXPECT_EQ(history[0].paid, 0);
        EXPECT_EQ(history[0].open, 0);
    }
}

// Runs every AccountHistoryTest on SQLite and on PostgreSQL, naming each instance by
// TestDatabase::EngineName.
INSTANTIATE_TEST_SUITE_P(Engines, AccountHistoryTest, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         [](const auto &info) { return TestDatabase::EngineName(info.param).toStdString(); });

} // namespace

namespace {

// Runs on SQLite only. Clients 5 and 6 exist and only client 5 has a sale (36, with 4 open), so
// the window first shows one data row plus the sum row, then only the sum row for client 6.
TEST(AccountHistoryWindow, ShowsTheChosenPartysHistoryWithItsSumRow)
{
    TestDatabase tdb(SqlDialect::Engine::SQLite);
    BaseDao b;
    b.InsertRow("ClientInfo", {"Id", "ClientName"}, {5, "王小姐"});
    b.InsertRow("ClientInfo", {"Id", "ClientName"}, {6, "李先生"});
    PdtStockDao().SaveSale("P01", "", 4, 9, 2, 30, "", 1, QDate(2024, 3, 15), 1, 5, "", {}, {});
    QWidget mainWindow;   // made as the main window makes it: with a parent
    TFinanceHistoryFrm window(&mainWindow);
    // Prepare(false) sets the window up for clients; as the checks show, it selects the first
    // client and runs that client's query.
    window.Prepare(false);
    // The grid must be at least 300 pixels high and lie wholly inside the window.
    EXPECT_GE(window.Grid()->height(), 300);
    EXPECT_TRUE(window.rect().contains(window.Grid()->geometry()));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("客户信息帐务往来"));
    EXPECT_EQ(window.Chooser()->currentText(), QStringLiteral("王小姐"));
    ResultGrid *grid = window.Grid();
    ASSERT_EQ(grid->RowCount(), 2);
    // Column 7 is the column read as open in rows(); its sum-row cell shows the 4 left open.
    EXPECT_EQ(grid->Model()->headerData(7, Qt::Horizontal).toString(), QStringLiteral("增加应收金额"));
    EXPECT_EQ(grid->Model()->DisplayText(0, 5), QStringLiteral("36"));
    EXPECT_TRUE(grid->Model()->IsSumRow(1));
    EXPECT_EQ(grid->Model()->DisplayText(1, 7), QStringLiteral("4"));
    // Columns 9 to 11 hold the sum flag and the two columns after it, none of which is shown.
    for (int hidden : {9, 10, 11})
        EXPECT_TRUE(grid->isColumnHidden(hidden)) << hidden;
    window.show();
    SaveScreenshot(&window, "account-history");

    // Query() reruns the history for the second client, who has no movements, so only the sum row
    // remains.
    window.Chooser()->setCurrentIndex(1);
    window.Query();
    EXPECT_EQ(grid->RowCount(), 1);

    window.Prepare(true);  // no suppliers at all: an empty grid, no message
    EXPECT_EQ(window.windowTitle(), QStringLiteral("供应商帐务往来"));
    EXPECT_EQ(grid->RowCount(), 0);
    // With no party to choose, no query is opened, as IsOpen() returning false shows.
    EXPECT_FALSE(grid->IsOpen());
}

} // namespace

namespace {

class OpenAmountsTest : public ::testing::TestWithParam<SqlDialect::Engine>
{
protected:
    // Books one purchase in February, open sales from March to May, a fully paid sale, a supplier
    // return at the end of May and a sale in June. Each period and grouping mode below therefore
    // selects a different subset.
    void SetUp() override
    {
        LUMORA_SKIP_WITHOUT_ENGINE(GetParam());
        m_db = std::make_unique<TestDatabase>(GetParam());
        BaseDao b;
        b.InsertRow("ClientInfo", {"Id", "ClientName"}, {5, "王小姐"});
        b.InsertRow("SupplierInfo", {"Id", "SupplierName"}, {7, "义乌工厂"});
        PdtStockDao ledger;
        ledger.SavePurchase("P01", "", 100, 5, 0, 400, "", 7, 1, QDate(2024, 2, 20), "", {}, {});   // payable 100
        ledger.SaveSale("P01", "", 4, 9, 2, 30, "", 1, QDate(2024, 3, 15), 1, 5, "", {}, {});        // 4
        ledger.SaveSale("P01", "", 2, 10, 0, 0, "", 1, QDate(2024, 4, 2), 1, 5, "", {}, {});         // 20
        ledger.SaveSale("P01", "", 1, 10, 0, 0, "", 1, QDate(2024, 4, 3), 1, 5, "", {}, {});         // 10
        ledger.SaveSale("P01", "", 1, 7, 0, 0, "", 1, QDate(2024, 5, 10), 1, 5, "", {}, {});         // 7
        ledger.SaveSale("P01", "", 1, 9, 0, 9, "", 1, QDate(2024, 5, 12), 1, 5, "", {}, {});         // paid: none open
        ledger.SaveSupplierReturn("P01", "", 1, 6, 0, 0, "", 7, 1, QDate(2024, 5, 31), "", {}, {}); // 6
        ledger.SaveSale("P01", "", 1, 50, 0, 0, "", 1, QDate(2024, 6, 1), 1, 5, "", {}, {});         // June: outside
    }
    // Unlike the free function rows(), this reads every column as text, so tests can check the
    // date, kind and sort columns by position.
    QList<QStringList> rows(const QString &sql)
    {
        DbRows q = BaseDao().Select(sql);
        QList<QStringList> result;
        while (q.next()) {
            QStringList cells;
            for (int i = 0; i < q.record().count(); ++i)
                cells << q.value(i).toString();
            result << cells;
        }
        return result;
    }
    std::unique_ptr<TestDatabase> m_db;
};

// For 15 March to 10 May per record, the open sales of 4, 20, 10 and 7 are listed and summed to
// 41; the supplier return of 31 May and the June sale fall outside.
TEST_P(OpenAmountsTest, ReceivablesPerRecordAndGrouped)
{
    FinanceDao dao;
    const QDate b(2024, 3, 15), e(2024, 5, 10);
    const auto perRecord = rows(dao.GetReceivableSql(b, e, StatMode::PerRecord));
    ASSERT_EQ(perRecord.size(), 5);
    EXPECT_EQ(perRecord[0][0], QStringLiteral("2024年3月15日"));
    EXPECT_EQ(perRecord[0][1], QStringLiteral("销售应收款"));
    EXPECT_EQ(perRecord[0][2], QStringLiteral("王小姐"));
    EXPECT_DOUBLE_EQ(perRecord[0][3].toDouble(), 4);
    EXPECT_EQ(perRecord[3][0], QStringLiteral("2024年5月10日"));
    EXPECT_EQ(perRecord[4][0], QStringLiteral("合计"));
    EXPECT_DOUBLE_EQ(perRecord[4][3].toDouble(), 41);
    // The last column is the sum flag, "1" on the sum row.
    EXPECT_EQ(perRecord[4].last(), QStringLiteral("1"));

    // Per month the period widens to whole months: all of March to May.
    const auto perMonth = rows(dao.GetReceivableSql(b, e, StatMode::PerMonth));
    // The rows are the sales of March, April and May, the May supplier return, then the sum 4 + 30
    // + 7 + 6 = 47; the sale of 12 May is fully paid and adds nothing.
    ASSERT_EQ(perMonth.size(), 5);
    EXPECT_EQ(perMonth[0].mid(0, 2), QStringList({"2024年", "3月"}));
    EXPECT_EQ(perMonth[1].mid(0, 2), QStringList({"2024年", "4月"}));
    // April groups 20 and 10 into 30. Year, month and kind take columns 0 to 2 here, so the amount
    // sits in column 4.
    EXPECT_DOUBLE_EQ(perMonth[1][4].toDouble(), 30);
    EXPECT_EQ(perMonth.last()[0], QStringLiteral("合计"));
    EXPECT_DOUBLE_EQ(perMonth.last()[4].toDouble(), 4 + 30 + 7 + 6);

    // Per day keeps the four dates within the period, each as its own group, then the sum row.
    const auto perDay = rows(dao.GetReceivableSql(b, e, StatMode::PerDay));
    ASSERT_EQ(perDay.size(), 5);
    EXPECT_EQ(perDay[1].mid(0, 3), QStringList({"2024年", "4月", "2日"}));
    EXPECT_EQ(perDay.last()[0], QStringLiteral("合计"));

    // Per year widens to all of 2024, so the June sale of 50 now counts: one group of sales, one
    // of the supplier return, then the sum of 97.
    const auto perYear = rows(dao.GetReceivableSql(b, e, StatMode::PerYear));
    ASSERT_EQ(perYear.size(), 3);  // sales and the supplier return, then the sum row
    EXPECT_DOUBLE_EQ(perYear.last()[3].toDouble(), 4 + 30 + 7 + 6 + 50);
}

// On one day the supplier returns come before the sales, each in booking
// order, on both engines; per month the groups of one month come by kind.
TEST_P(OpenAmountsTest, OneDaysRowsComeByKindThenBookingOrder)
{
    PdtStockDao ledger;
    const QDate day(2024, 5, 10);   // the fixture sold 1 at 7 that day
    // Extra sales of 8 and 2 come before and after a supplier return of 3, so the booking order
    // differs from the expected kind order.
    ledger.SaveSale("P01", "", 1, 8, 0, 0, "", 1, day, 1, 5, "", {}, {});
    ledger.SaveSupplierReturn("P01", "", 1, 3, 0, 0, "", 7, 1, day, "", {}, {});
    ledger.SaveSale("P01", "", 1, 2, 0, 0, "", 1, day, 1, 5, "", {}, {});
    QStringList order;
    for (const QStringList &r : rows(FinanceDao().GetReceivableSql(day, day, StatMode::PerRecord)))
        order << r[1] + QString::number(r[3].toDouble());
    // Per record the return comes first, then the sales 7, 8 and 2 in booking order, then the sum
    // 20.
    EXPECT_EQ(order, QStringList({"采购退货应收款3", "销售应收款7", "销售应收款8", "销售应收款2", "20"}));

    order.clear();
    for (const QStringList &r : rows(FinanceDao().GetReceivableSql(day, day, StatMode::PerMonth)))
        order << r[2] + QString::number(r[4].toDouble());
    // Per month the whole of May counts: returns 3 + 6 = 9, sales 7 + 8 + 2 = 17 (the sale of 12
    // May is paid), and the sum is 26.
    EXPECT_EQ(order, QStringList({"采购退货应收款9", "销售应收款17", "26"}));
}

// February holds only the purchase, which leaves 100 payable: one row plus the sum. A month with
// no movements still yields the sum row, valued 0.
TEST_P(OpenAmountsTest, PayablesAndAnEmptyPeriod)
{
    FinanceDao dao;
    const auto payables = rows(dao.GetPayableSql(QDate(2024, 2, 1), QDate(2024, 2, 29), StatMode::PerRecord));
    ASSERT_EQ(payables.size(), 2);
    EXPECT_EQ(payables[0][1], QStringLiteral("采购应付款"));
    EXPECT_EQ(payables[0][2], QStringLiteral("义乌工厂"));
    EXPECT_DOUBLE_EQ(payables[0][3].toDouble(), 100);
    const auto none = rows(dao.GetPayableSql(QDate(2023, 1, 1), QDate(2023, 1, 31), StatMode::PerMonth));
    ASSERT_EQ(none.size(), 1);
    EXPECT_EQ(none[0][0], QStringLiteral("合计"));
    EXPECT_DOUBLE_EQ(none[0][4].toDouble(), 0);
}

INSTANTIATE_TEST_SUITE_P(Engines, OpenAmountsTest,
                         ::testing::Values(SqlDialect::Engine::SQLite, SqlDialect::Engine::PostgreSQL),
                         [](const auto &info) { return TestDatabase::EngineName(info.param).toStdString(); });

} // namespace

namespace {

// Uses the OpenAmountsTest fixture, so on each engine the receivables window shows the same 41 and
// 47 as the queries above.
TEST_P(OpenAmountsTest, TheWindowsFollowTheMode)
{
    QWidget mainWindow;
    TShouldIncomeQryFrm receivables(&mainWindow);
    receivables.Period()->SetPeriod(QDate(2024, 3, 15), QDate(2024, 5, 10));
    ResultGrid *grid = receivables.Grid();
    QFont large = grid->font();   // a font in which a date is wider than 100 pixels
    large.setPointSize(16);
    grid->setFont(large);
    receivables.show();  // runs the query
    EXPECT_GE(grid->height(), 300);
    EXPECT_TRUE(receivables.rect().contains(grid->geometry()));
    EXPECT_EQ(receivables.windowTitle(), QStringLiteral("应收查询"));
    ASSERT_EQ(grid->RowCount(), 5);
    EXPECT_EQ(grid->Model()->headerData(3, Qt::Horizontal).toString(), QStringLiteral("应收金额"));
    EXPECT_TRUE(grid->Model()->IsSumRow(4));
    EXPECT_EQ(grid->Model()->DisplayText(4, 3), QStringLiteral("41"));
    for (int c = 6; c < grid->Model()->columnCount(); ++c)   // sort keys and IsSum
        EXPECT_TRUE(grid->isColumnHidden(c)) << c;
    // The longest date of a month and its cell's margins fit.
    EXPECT_GT(grid->columnWidth(0), grid->fontMetrics().horizontalAdvance(QStringLiteral("2024年12月28日")) + 6);
    SaveScreenshot(&receivables, "receivables-per-record");

    // Switching to per month and querying again moves the amount to column 4, whose sum row shows
    // 47.
    receivables.Period()->SetStatMode(StatMode::PerMonth);
    receivables.Query();
    EXPECT_EQ(grid->Model()->headerData(4, Qt::Horizontal).toString(), QStringLiteral("应收金额"));
    EXPECT_EQ(grid->Model()->DisplayText(grid->RowCount() - 1, 4), QStringLiteral("47"));
    SaveScreenshot(&receivables, "receivables-per-month");

    // Made without a parent, unlike the receivables window.
    TShouldPayQryFrm payables;
    // All of 2024 per year: the February purchase is the only payable, so the sum row shows 100.
    payables.Period()->SetPeriod(QDate(2024, 1, 1), QDate(2024, 12, 31));
    payables.Period()->SetStatMode(StatMode::PerYear);
    payables.show();
    EXPECT_EQ(payables.windowTitle(), QStringLiteral("应付查询"));
    EXPECT_EQ(payables.Grid()->Model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("应付款类型"));
    EXPECT_EQ(payables.Grid()->Model()->DisplayText(payables.Grid()->RowCount() - 1, 3), QStringLiteral("100"));
    SaveScreenshot(&payables, "payables-per-year");
}

} // namespace

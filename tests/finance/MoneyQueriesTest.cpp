/*
 * Checks the income, expense and year-summary SQL that FinanceDao builds, running each query on a
 * fresh test database for both SQLite and PostgreSQL. Each test posts purchases, sales, returns
 * and other income through PdtStockDao, then runs the generated SQL through the rows helper, which
 * turns every result row into strings for comparison. SetUp seeds one client, supplier, employee
 * and user, and the DAOs are built lazily on first use so they bind to that database. Listing
 * queries end with a sum row flagged in the last column.
 */
#include "BaseDao.h"
#include "FinanceDao.h"
#include "PdtStockDao.h"
#include "TestDatabase.h"

#include <QSqlRecord>
#include <optional>
#include <gtest/gtest.h>

namespace {

using Engine = SqlDialect::Engine;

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

// The money received and paid, and the year's money summary, over books
// with a client (5), a supplier (7) and an employee (3).
class MoneyQueriesTest : public ::testing::TestWithParam<Engine>
{
protected:
    void SetUp() override
    {
        // Skips the test before any database is created when the parameter's engine is not
        // available.
        LUMORA_SKIP_WITHOUT_ENGINE(GetParam());
        m_db = std::make_unique<TestDatabase>(GetParam());
        BaseDao b;
        // Ids 5, 7, 3 and 9 are the client, supplier, employee and user passed to the postings
        // below, so result rows show these names.
        b.InsertRow("ClientInfo", {"Id", "ClientName"}, {5, "王小姐"});
        b.InsertRow("SupplierInfo", {"Id", "SupplierName"}, {7, "义乌工厂"});
        b.InsertRow("EmployeeInfo", {"Id", "EmployeeName"}, {3, "小李"});
        b.InsertRow("SysUser", {"Id", "UserName"}, {9, "老板"});
    }
    std::unique_ptr<TestDatabase> m_db;
    // Bound to the test's database, which exists only after SetUp.
    std::optional<PdtStockDao> m_ledger;
    std::optional<FinanceDao> m_dao;
    // The first call emplaces the DAO and later calls return the same instance, so it is only
    // built after SetUp has made the database.
    PdtStockDao &ledger() { return m_ledger ? *m_ledger : m_ledger.emplace(); }
    FinanceDao &dao() { return m_dao ? *m_dao : m_dao.emplace(); }
};

TEST_P(MoneyQueriesTest, ASettlementReceiptClearsTheBalanceAndIsListedWithoutObject)
{
    ledger().SavePurchase("P01", "", 10, 5, 0, 50, "", 7, 9, QDate(2024, 3, 1), "", {}, {});
    ledger().SaveSale("P01", "", 4, 9, 2, 30, "", 9, QDate(2024, 3, 15), 1, 5, "", {}, {});   // open 4
    // A type 42 receipt of 4 for client 5 equals the open amount, so the balance read below drops
    // to 0.
    ledger().SaveOtherIncome(QDate(2024, 4, 2), 42, 4, 5, -1, -1, 9, "结清");
    DbRows balance = BaseDao().Select("select ShouldIncomeAmount from ShouldIncomeAmount where ClientId = 5");
    ASSERT_TRUE(balance.next());
    EXPECT_DOUBLE_EQ(balance.value(0).toDouble(), 0);

    // Per record a row is date, type, object, amount, user and note; the object cell stays empty
    // although the receipt names client 5.
    const auto april = rows(dao().GetIncomeQuerySql(QDate(2024, 4, 1), QDate(2024, 4, 30), StatMode::PerRecord));
    ASSERT_EQ(april.size(), 2);
    EXPECT_EQ(april[0].mid(0, 6), QStringList({"2024年4月2日", "收到客户货款", "", "4", "老板", "结清"}));
    EXPECT_EQ(april[1][0], QStringLiteral("合计"));
    EXPECT_DOUBLE_EQ(april[1][3].toDouble(), 4);
    // The last cell flags the sum row with 1.
    EXPECT_EQ(april[1].last(), QStringLiteral("1"));
}

TEST_P(MoneyQueriesTest, AnExpenseStoredNegativeIsListedPositive)
{
    ledger().SaveOtherIncome(QDate(2024, 5, 6), 6, -100, -1, -1, -1, 9, "房租");
    ledger().SaveOtherIncome(QDate(2024, 5, 31), 10, -2640, -1, -1, 3, 9, "五月工资");
    // Expenses are saved negative; the expense query lists them positive, and its sum row gives
    // 100 + 2640 = 2740.
    DbRows stored = BaseDao().Select("select IncomeAmount from OtherIncome where IncomeType = 6");
    ASSERT_TRUE(stored.next());
    EXPECT_DOUBLE_EQ(stored.value(0).toDouble(), -100);

    const auto may = rows(dao().GetExpenseQuerySql(QDate(2024, 5, 1), QDate(2024, 5, 31), StatMode::PerRecord));
    ASSERT_EQ(may.size(), 3);
    EXPECT_EQ(may[0].mid(0, 6), QStringList({"2024年5月6日", "房租水电", "", "100", "老板", "房租"}));
    // The employee-pay row shows employee 3 in its object column.
    EXPECT_EQ(may[1].mid(1, 3), QStringList({"员工薪酬", "小李", "2640"}));
    EXPECT_DOUBLE_EQ(may[2][3].toDouble(), 2740);
    // No income in the month: only the sum row, at 0.
    const auto income = rows(dao().GetIncomeQuerySql(QDate(2024, 5, 1), QDate(2024, 5, 31), StatMode::PerRecord));
    ASSERT_EQ(income.size(), 1);
    EXPECT_DOUBLE_EQ(income[0][3].toDouble(), 0);
}

// Per month one row per month, type and object; the refunds of one supplier
// in one month form one row. The layout matches the open-amount queries.
TEST_P(MoneyQueriesTest, PerMonthOneRowPerMonthTypeAndObject)
{
    ledger().SavePurchase("P01", "", 100, 5, 0, 0, "", 7, 9, QDate(2024, 2, 1), "", {}, {});
    ledger().SaveSupplierReturn("P01", "", 1, 5, 0, 5, "", 7, 9, QDate(2024, 3, 2), "", {}, {});
    ledger().SaveSupplierReturn("P01", "", 2, 5, 0, 10, "", 7, 9, QDate(2024, 3, 20), "", {}, {});
    ledger().SaveSupplierReturn("P01", "", 1, 5, 0, 5, "", 7, 9, QDate(2024, 4, 1), "", {}, {});
    ledger().SaveSale("P01", "", 1, 9, 0, 9, "", 9, QDate(2024, 3, 5), 1, 5, "", {}, {});
    ledger().SaveSale("P01", "", 1, 8, 0, 8, "", 9, QDate(2024, 3, 6), 1, 5, "", {}, {});
    ledger().SaveOtherIncome(QDate(2024, 3, 7), 19, 30, -1, -1, -1, 9, "");
    ledger().SaveOtherIncome(QDate(2024, 3, 8), 19, 20, -1, -1, -1, 9, "");
    ledger().SaveOtherIncome(QDate(2024, 3, 9), 20, 1.5, -1, -1, -1, 9, "");

    // The range starts on March 10, yet the March 2 refund and the March 5 to 9 postings are
    // counted, so per month the whole months the range touches are included.
    const auto perMonth = rows(dao().GetIncomeQuerySql(QDate(2024, 3, 10), QDate(2024, 4, 2), StatMode::PerMonth));
    QStringList shown;
    // Keeps the first four cells plus the amount in cell 4 reformatted by QString::number, so 1.5
    // and 50 compare without trailing zeros; 50 = 30 + 20, 17 = 9 + 8 from the sales, 15 = 5 + 10
    // from the March refunds, and 88.5 sums all five rows.
    for (const QStringList &r : perMonth)
        shown << QStringList(r.mid(0, 4) << QString::number(r[4].toDouble())).join('|');
    // In a month: other income, sales, refunds; each kind by type and object.
    EXPECT_EQ(shown, QStringList({"2024年|3月|利息收入||1.5", "2024年|3月|广告收入||50", "2024年|3月|销售收入|王小姐|17",
                                  "2024年|3月|采购退货回款|义乌工厂|15", "2024年|4月|采购退货回款|义乌工厂|5",
                                  "合计||||88.5"}));

    // Same columns and hidden keys as the receivables of the same mode.
    for (StatMode mode : {StatMode::PerRecord, StatMode::PerDay, StatMode::PerMonth, StatMode::PerYear}) {
        // Returns the last four column names lowercased, which are the hidden sort, kind, id and
        // sum-flag keys.
        const auto layout = [&](const QString &sql) {
            DbRows q = BaseDao().Select(sql);
            QStringList names;
            for (int i = 0; i < q.record().count(); ++i)
                names << q.record().fieldName(i).toLower();
            return names.mid(names.size() - 4);
        };
        const QDate b(2024, 1, 1), e(2024, 12, 31);
        const QStringList keys({"fsort", "fkind", "fid", "issum"});
        EXPECT_EQ(layout(dao().GetIncomeQuerySql(b, e, mode)), keys);
        EXPECT_EQ(layout(dao().GetExpenseQuerySql(b, e, mode)), keys);
        // Equal column counts show that income rows line up with receivable rows of the same mode.
        EXPECT_EQ(rows(dao().GetIncomeQuerySql(b, e, mode)).first().size(),
                  rows(dao().GetReceivableSql(b, e, mode)).first().size());
        // The sum row comes last and sums the rows above it.
        const int amount = mode == StatMode::PerRecord ? 3 : 6 - int(mode);
        const auto listed = rows(dao().GetIncomeQuerySql(b, e, mode));
        double total = 0;
        // Every row but the last is a detail row flagged 0, and their amounts are summed to check
        // the sum row.
        for (int i = 0; i + 1 < listed.size(); ++i) {
            EXPECT_EQ(listed[i].last(), QStringLiteral("0"));
            total += listed[i][amount].toDouble();
        }
        EXPECT_EQ(listed.last().last(), QStringLiteral("1")) << int(mode);
        EXPECT_EQ(listed.last()[0], QStringLiteral("合计"));
        // Compared with a tolerance because amounts such as 1.5 are added as doubles.
        EXPECT_NEAR(listed.last()[amount].toDouble(), total, 1e-9) << int(mode);
    }
}

TEST_P(MoneyQueriesTest, AnEmptyYearGivesTwelveZeroMonths)
{
    // The only posting lies in 2023, so the 2024 summary still has one row per month with zero
    // money and zero balances.
    ledger().SaveOtherIncome(QDate(2023, 12, 31), 19, 30, -1, -1, -1, 9, "");
    const auto year = rows(dao().GetYearSummarySql(2024));
    ASSERT_EQ(year.size(), 12);
    for (int m = 0; m < 12; ++m) {
        // Cell 0 is the month label and cells 1 to 4 hold the four figures.
        EXPECT_EQ(year[m][0], QString::number(m + 1) + "月");
        for (int c = 1; c <= 4; ++c)
            EXPECT_DOUBLE_EQ(year[m][c].toDouble(), 0) << m << " " << c;
    }
}

// Money in and out per month: pay counts as money paid, a settlement receipt
// as money received; the balances are each party's latest at the month's end.
TEST_P(MoneyQueriesTest, TheYearSummaryCountsMoneyAndLatestBalances)
{
    ledger().SavePurchase("P01", "", 10, 5, 0, 30, "", 7, 9, QDate(2023, 11, 3), "", {}, {});   // owes 20
    ledger().SaveSale("P01", "", 4, 9, 0, 30, "", 9, QDate(2024, 2, 10), 1, 5, "", {}, {});    // open 6
    ledger().SaveOtherIncome(QDate(2024, 4, 2), 42, 4, 5, -1, -1, 9, "");                       // open 2
    ledger().SaveOtherIncome(QDate(2024, 4, 30), 10, -300, -1, -1, 3, 9, "");
    ledger().SaveOtherIncome(QDate(2024, 6, 1), 40, -20, -1, 7, -1, 9, "");                     // settles 20
    // This client return of 9 counts as money paid in June.
    ledger().SaveClientReturn("P01", "", 1, 9, 0, 9, "", 9, QDate(2024, 6, 3), 1, 5, "", {}, {});
    const auto year = rows(dao().GetYearSummarySql(2024));
    ASSERT_EQ(year.size(), 12);
    const auto figures = [&](int month) {
        QList<double> f;
        for (int c = 1; c <= 4; ++c)
            f << year[month - 1][c].toDouble();
        return f;
    };
    // paid, received, payables, receivables
    EXPECT_EQ(figures(1), QList<double>({0, 0, 20, 0}));   // the supplier's November row still counts
    EXPECT_EQ(figures(2), QList<double>({0, 30, 20, 6}));
    EXPECT_EQ(figures(3), QList<double>({0, 0, 20, 6}));   // no posting in March
    EXPECT_EQ(figures(4), QList<double>({300, 4, 20, 2}));
    // Paid 29 is the 20 supplier settlement plus the 9 client refund; payables fall to 0.
    EXPECT_EQ(figures(6), QList<double>({29, 0, 0, 2}));
    // December still shows receivables of 2 from April, the latest balance before the month's end.
    EXPECT_EQ(figures(12), QList<double>({0, 0, 0, 2}));
}

// Each test runs once per engine, named by TestDatabase::EngineName.
INSTANTIATE_TEST_SUITE_P(Engines, MoneyQueriesTest, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         [](const auto &info) { return TestDatabase::EngineName(info.param).toStdString(); });

} // namespace

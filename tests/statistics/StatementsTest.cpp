#include "BaseDao.h"
#include "FinanceDao.h"
#include "NumberFormat.h"
#include "PdtStockDao.h"
#include "StatisticsDao.h"
#include "TestDatabase.h"

#include <QSqlRecord>
#include <gtest/gtest.h>

namespace {

using Engine = SqlDialect::Engine;

QList<QList<QVariant>> rows(const QString &sql)
{
    DbRows q = BaseDao().Select(sql);
    QList<QList<QVariant>> result;
    while (q.next()) {
        QList<QVariant> cells;
        for (int i = 0; i < q.record().count(); ++i)
            cells << q.value(i);
        result << cells;
    }
    return result;
}

class StatementsTest : public ::testing::TestWithParam<Engine>
{
protected:
    void SetUp() override
    {
        LUMORA_SKIP_WITHOUT_ENGINE(GetParam());
        m_db = std::make_unique<TestDatabase>(GetParam());
    }
    std::unique_ptr<TestDatabase> m_db;
};

enum ProfitColumn { Sell = 1, SellCost, ClientRefund, ReturnCost, SupplierRefund, SupplierReturnCost,
                    OtherIncome, OtherPay, Loss, Profit };

TEST_P(StatementsTest, AnEmptyYearGivesTwelveZeroMonthsOfProfit)
{
    PdtStockDao().SaveOtherIncome(QDate(2025, 1, 1), 19, 30, -1, -1, -1, 1, "");
    const auto table = rows(StatisticsDao().GetProfitTableSql(2024));
    ASSERT_EQ(table.size(), 12);
    for (int m = 0; m < 12; ++m) {
        ASSERT_EQ(table[m].size(), 11);
        EXPECT_EQ(table[m][0].toString(), QString::number(m + 1) + "月");
        for (int c = Sell; c <= Profit; ++c)
            EXPECT_DOUBLE_EQ(table[m][c].toDouble(), 0) << m << " " << c;
    }
}

// Each figure enters with its sign; settlements are neither income nor
// payments, pay is a payment.
TEST_P(StatementsTest, TheProfitTableSignsAndSettlements)
{
    PdtStockDao ledger;
    ledger.SavePurchase("P01", "", 10, 5, 0, 0, "", 7, 1, QDate(2024, 2, 1), "", {}, {});     // cost 5
    ledger.SaveSale("P01", "", 4, 9, 2, 0, "", 1, QDate(2024, 3, 15), 1, 5, "", {}, {});     // profit 14
    ledger.SaveClientReturn("P01", "", 1, 9, 1, 0, "", 1, QDate(2024, 3, 16), 1, 5, "", {}, {});  // -5
    ledger.SaveSupplierReturn("P01", "", 2, 6, 0.5, 0, "", 7, 1, QDate(2024, 3, 17), "", {}, {}); // 1.5
    ledger.SaveLoss("P01", "", 1, QDate(2024, 3, 18), 1, "", {}, {});                         // -5
    ledger.SaveOtherIncome(QDate(2024, 3, 19), 42, 20, 5, -1, -1, 1, "");
    ledger.SaveOtherIncome(QDate(2024, 3, 19), 43, 3, -1, 7, -1, 1, "");
    ledger.SaveOtherIncome(QDate(2024, 3, 20), 39, -4, 5, -1, -1, 1, "");
    ledger.SaveOtherIncome(QDate(2024, 3, 20), 40, -10, -1, 7, -1, 1, "");
    ledger.SaveOtherIncome(QDate(2024, 3, 21), 19, 7, -1, -1, -1, 1, "");
    ledger.SaveOtherIncome(QDate(2024, 3, 31), 10, -300, -1, -1, 2, 1, "");
    const auto march = rows(StatisticsDao().GetProfitTableSql(2024))[2];
    const QList<double> expected{34, -20, -10, 5, 11.5, -10, 7, -300, -5};   // c1..c9
    for (int c = Sell; c <= Loss; ++c)
        EXPECT_NEAR(march[c].toDouble(), expected[c - 1], 1e-9) << c;
    EXPECT_NEAR(march[Profit].toDouble(), 14 - 5 + 1.5 + 7 - 300 - 5, 1e-9);

    // The summary counts the receipt and the pay as money.
    const auto summary = rows(FinanceDao().GetYearSummarySql(2024))[2];
    EXPECT_NEAR(summary[1].toDouble(), 4 + 10 + 300, 1e-9);    // 总支出
    EXPECT_NEAR(summary[2].toDouble(), 20 + 3 + 7, 1e-9);      // 总收入
}

enum SheetColumn { Label, Net, Receivables, Stock, Assets, Payables, Equity, Total };

// The balance sheet of a closing month against the one before it; party
// balances and stock values carried from earlier months; the current month
// shows the stock as it stands.
TEST_P(StatementsTest, TheBalanceSheetCarriesLatestBalancesAndStockValues)
{
    PdtStockDao ledger;
    ledger.SavePurchase("P01", "", 10, 5, 0, 20, "", 7, 1, QDate(2023, 10, 5), "", {}, {});   // owes 30
    ledger.SaveSale("P01", "", 2, 9, 0, 10, "", 1, QDate(2023, 12, 5), 1, 5, "", {}, {});     // open 8
    ledger.SaveOtherIncome(QDate(2023, 12, 20), 19, 100, -1, -1, -1, 1, "");
    ledger.SaveOtherIncome(QDate(2024, 1, 3), 6, -40, -1, -1, -1, 1, "");
    const auto [openYear, openMonth] = StatisticsDao::OpeningMonth(2024, 1);
    const auto sheet = rows(StatisticsDao().GetBalanceSheetSql(openYear, openMonth, 2024, 1, QDate(2024, 6, 1)));
    ASSERT_EQ(sheet.size(), 2);
    ASSERT_EQ(sheet[0].size(), 8);
    EXPECT_EQ(sheet[0][Label].toString(), QStringLiteral("期初"));
    EXPECT_EQ(sheet[1][Label].toString(), QStringLiteral("期末"));
    // December 2023: money 10 + 100, receivable 8, stock 40, owes 30.
    // January: no posting and no stock movement, so December's balances and
    // stock value carry over; only its own money counts.
    const QList<double> december{110, 8, 40, 158, 30, 128, 158};
    const QList<double> january{-40, 8, 40, 8, 30, -22, 8};
    for (int c = Net; c <= Total; ++c) {
        EXPECT_NEAR(sheet[0][c].toDouble(), december[c - 1], 1e-9) << c;
        EXPECT_NEAR(sheet[1][c].toDouble(), january[c - 1], 1e-9) << c;
    }
    EXPECT_DOUBLE_EQ(sheet[0][Assets].toDouble(), sheet[0][Total].toDouble());

    // Before any stock month: 0. The current month: the stock as it stands,
    // although its month row is behind (a row written, then stock changed
    // behind the ledger's back).
    BaseDao().ExecSql("update PdtCount set PdtPrice = 5.004");
    const auto now = rows(StatisticsDao().GetBalanceSheetSql(2023, 9, 2024, 6, QDate(2024, 6, 1)));
    EXPECT_DOUBLE_EQ(now[0][Stock].toDouble(), 0);
    EXPECT_NEAR(now[1][Stock].toDouble(), 40.03, 1e-9);   // 8 × 5.004 = 40.032, to the cent
    const auto past = rows(StatisticsDao().GetBalanceSheetSql(2024, 5, 2024, 6, QDate(2024, 7, 1)));
    EXPECT_NEAR(past[1][Stock].toDouble(), 40, 1e-9);   // December's row, the latest before June
}

// The stock value of the current month and of every later month is the
// stock as it stands, never the month row (kept in cents movement by
// movement); an earlier month keeps its row.
TEST_P(StatementsTest, TheCurrentAndEveryLaterMonthShowTheLiveStock)
{
    PdtStockDao ledger;
    for (int i = 0; i < 3; ++i)   // 0.333 each, booked 0.33 at a time
        ledger.SavePurchase("P01", "", 1, 0.333, 0, 0.33, "", 7, 1, QDate(2024, 5, 10 + i), "", {}, {});
    const QDate today(2024, 6, 15);
    const auto value = [](const QString &sql) {
        const auto r = rows(sql);
        return r.isEmpty() ? -1.0 : r[0][0].toDouble();
    };
    const double live = RoundCents(value("select sum(PdtCount * PdtPrice) from PdtCount"));
    const double mayRow = value("select PdtPrice from PdtCost where CostYear = 2024 and CostMonth = 5");
    EXPECT_DOUBLE_EQ(live, 1.00);
    ASSERT_NE(mayRow, live);   // the row is behind by a rounding cent
    StatisticsDao statistics;
    const struct
    {
        int year, month;
    } later[] = {{2024, 6}, {2024, 7}, {2024, 12}, {2025, 3}};
    for (const auto &m : later) {
        SCOPED_TRACE(QStringLiteral("%1-%2").arg(m.year).arg(m.month).toStdString());
        const auto [openYear, openMonth] = StatisticsDao::OpeningMonth(m.year, m.month);
        const auto sheet = rows(statistics.GetBalanceSheetSql(openYear, openMonth, m.year, m.month, today));
        ASSERT_EQ(sheet.size(), 2);
        EXPECT_DOUBLE_EQ(sheet[1][Stock].toDouble(), live);
        // The opening month is May (its row) or a month from June on (live).
        EXPECT_DOUBLE_EQ(sheet[0][Stock].toDouble(), openYear == 2024 && openMonth == 5 ? mayRow : live);
    }
}

TEST(OpeningMonth, IsTheMonthBefore)
{
    EXPECT_EQ(StatisticsDao::OpeningMonth(2011, 1), std::make_pair(2010, 12));
    EXPECT_EQ(StatisticsDao::OpeningMonth(2011, 5), std::make_pair(2011, 4));
}

INSTANTIATE_TEST_SUITE_P(Engines, StatementsTest, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         [](const auto &info) { return TestDatabase::EngineName(info.param).toStdString(); });

} // namespace

// The year summary's month-end balances, read in one pass over the account
// history, are each month's balances as the month-end statement looks them
// up (each party's latest row at or before the month), on random books over
// several years with parties that skip months and rows after the year.

#include "FinanceDao.h"
#include "PdtStockDao.h"
#include "RandomBooks.h"
#include "RecordQueryKit.h"
#include "TestDatabase.h"

#include <gtest/gtest.h>

namespace {

using Engine = SqlDialect::Engine;
using RecordQueryKit::rows;

class YearSummaryBalancesTest : public ::testing::TestWithParam<Engine>
{
protected:
    void SetUp() override
    {
        LUMORA_SKIP_WITHOUT_ENGINE(GetParam());
        m_db = std::make_unique<TestDatabase>(GetParam());
        RecordQueryKit::AddSmallRegisters();
        RandomBooks books(20230601);
        PdtStockDao ledger;
        // Two years and a half, busy in some months and idle in others.
        const QDate first(2023, 6, 1);
        for (int i = 0; i < 400; ++i) {
            const QDate day = first.addDays(i * 900 / 400);
            if (day.month() % 4 != 2)
                books.BookOne(ledger, day);
        }
    }
    std::unique_ptr<TestDatabase> m_db;
};

TEST_P(YearSummaryBalancesTest, EachMonthsBalancesAreThoseOfItsMonthEnd)
{
    ASSERT_GT(rows("select count(*) from ShouldIncomeHistory")[0][0].toInt(), 20);
    FinanceDao finance;
    int nonZero = 0;
    for (int year = 2022; year <= 2026; ++year) {
        const QList<RecordQueryKit::Row> summary = rows(finance.GetYearSummarySql(year));
        ASSERT_EQ(summary.size(), 12) << year;
        for (int month = 1; month <= 12; ++month) {
            const RecordQueryKit::Row &row = summary[month - 1];
            ASSERT_EQ(row[0].toString(), QStringLiteral("%1月").arg(month));
            const RecordQueryKit::Row want = rows(FinanceDao::MonthEndBalancesSql(year, month))[0];
            // ShouldPay, ShouldIncome
            EXPECT_NEAR(row[3].toDouble(), want[1].toDouble(), 1e-6) << year << "-" << month;
            EXPECT_NEAR(row[4].toDouble(), want[0].toDouble(), 1e-6) << year << "-" << month;
            nonZero += row[3].toDouble() != 0 || row[4].toDouble() != 0;
        }
    }
    // The books leave balances open in many months, so the figures were compared.
    EXPECT_GT(nonZero, 12);
}

INSTANTIATE_TEST_SUITE_P(Engines, YearSummaryBalancesTest, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         [](const auto &info) { return TestDatabase::EngineName(info.param).toStdString(); });

} // namespace

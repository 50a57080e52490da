/*
 * Books 1000 random movements through RandomBooks and, after each one, checks the database against
 * the postings RandomBooks keeps. The current month's stock value is compared with the summed
 * stock rows. Each party's balance is compared with the sum of its postings, and each monthly
 * history row with the balance before the next month begins. At the end, every stored money column
 * must hold whole cents. Each run is parameterised by engine and seed, and failures carry the step
 * number and date.
 */
#include "BaseDao.h"
#include "NumberFormat.h"
#include "PdtStockDao.h"
#include "RandomBooks.h"
#include "TestDatabase.h"

#include <QSet>
#include <cmath>
#include <gtest/gtest.h>

namespace {

using Engine = SqlDialect::Engine;

// True when v x 100 is within 1e-6 of an integer: 12.35 passes, 12.345 fails, and the tolerance
// absorbs binary float error in values such as 0.1 + 0.2.
bool wholeCents(double v)
{
    return std::fabs(v * 100 - std::round(v * 100)) < 1e-6;
}

// The parameter is (engine, seed); the fixture holds no state, and the test builds its own
// database, books and daos.
class LedgerPropertyTest : public ::testing::TestWithParam<std::tuple<Engine, unsigned>>
{
};

TEST_P(LedgerPropertyTest, TheBooksBalanceAfterEveryMovement)
{
    const auto [engine, seed] = GetParam();
    LUMORA_SKIP_WITHOUT_ENGINE(engine);
    TestDatabase tdb(engine);
    RandomBooks books(seed);
    PdtStockDao dao;
    BaseDao reader;
    const QDate today = QDate::currentDate();
    // Movements since the current month's value was computed from all stock;
    // that value itself is rounded to the cent, hence one half cent more.
    int sinceCurrentRow = -1;

    // Dates fall up to 150 days back, so movements land in the current month and several earlier
    // ones, and back-dated updates of later months are exercised.
    const int steps = 1000;
    for (int step = 0; step < steps; ++step) {
        const QDate date = today.addDays(-books.uniform(0, 150));
        // Every failure below is labelled with the step and its ISO date.
        SCOPED_TRACE(QStringLiteral("step %1 %2").arg(step).arg(date.toString(Qt::ISODate)).toStdString());
        books.BookOne(dao, date);

        // The current month's value matches the stock, to half a cent per movement.
        DbRows cost = reader.Select(QStringLiteral("select PdtPrice from PdtCost where CostYear = %1 and CostMonth = %2")
                                           .arg(today.year())
                                           .arg(today.month()));
        // Counted only once the current month has a cost row. Starting from -1 makes the first
        // such step 0, so the tolerance is 0.005 for that row's own rounding plus 0.005 per
        // movement since; at the third step it is 0.015 + 1e-6.
        if (cost.next()) {
            ++sinceCurrentRow;
            // COALESCE yields 0 when there are no stock rows, so the comparison still has a value.
            DbRows stock = reader.Select("select COALESCE(SUM(PdtCount * PdtPrice),0) from PdtCount");
            ASSERT_TRUE(stock.next());
            EXPECT_NEAR(cost.value(0).toDouble(), stock.value(0).toDouble(), 0.005 * (sinceCurrentRow + 1) + 1e-6);
        }

        // Each party's balance is the sum of its postings; each history row
        // the balance at the end of its month.
        DbRows balances = reader.Select("select ClientId, SupplierId, ShouldIncomeAmount from ShouldIncomeAmount");
        int parties = 0;
        while (balances.next()) {
            ++parties;
            const Party party{balances.value(0).toInt(), balances.value(1).toInt()};
            // A stored balance for a party RandomBooks never posted to fails at once, printing the
            // client/supplier pair.
            ASSERT_TRUE(books.postings.contains(party)) << party.client << "/" << party.supplier;
            double expected = 0;
            for (const Posting &ps : books.postings[party])
                expected += ps.amount;
            EXPECT_NEAR(balances.value(2).toDouble(), expected, 1e-6);
            EXPECT_TRUE(wholeCents(balances.value(2).toDouble()));
        }
        // The row count must also equal the number of posted parties, so a party with postings but
        // no balance row is caught.
        EXPECT_EQ(parties, books.postings.size());
        DbRows history = reader.Select("select ClientId, SupplierId, ShouldIncomeYear, ShouldIncomeMonth, "
                                          "ShouldIncomeAmount from ShouldIncomeHistory");
        int months = 0;
        while (history.next()) {
            ++months;
            const Party party{history.value(0).toInt(), history.value(1).toInt()};
            // First day of the following month, so BalanceBefore gives the balance at the close of
            // the row's month; a 2024/3 row is checked against everything posted before
            // 2024-04-01.
            const QDate monthEnd = QDate(history.value(2).toInt(), history.value(3).toInt(), 1).addMonths(1);
            EXPECT_NEAR(history.value(4).toDouble(), books.BalanceBefore(party, monthEnd), 1e-6);
            EXPECT_TRUE(wholeCents(history.value(4).toDouble()));
        }
        // One key per party and calendar month with a posting; two postings to one client in March
        // make one key, matching the one history row expected.
        QSet<QString> postedMonths;
        for (auto it = books.postings.cbegin(); it != books.postings.cend(); ++it)
            for (const Posting &ps : it.value())
                postedMonths << QStringLiteral("%1/%2/%3/%4").arg(it.key().client).arg(it.key().supplier).arg(ps.date.year()).arg(ps.date.month());
        EXPECT_EQ(months, postedMonths.size());
    }

    // Every amount of money stored is whole cents.
    const char *const moneyColumns[] = {
        "select PdtPrice from PdtCost",
        "select ShouldPay from PdtIncRecord", "select ExtraPay from PdtIncRecord",
        "select ShouldIncome from SupplierPdtReturn", "select Profit from SupplierPdtReturn",
        "select ShouldIncome from PdtDecRecord", "select PdtProfit from PdtDecRecord",
        "select ShouldPay from ClientPdtReturn", "select PdtProfit from ClientPdtReturn",
        "select IncomeAmount from OtherIncome",
    };
    // ASSERT stops at the first amount that is not whole cents, printing its query and value.
    for (const char *sql : moneyColumns) {
        DbRows q = reader.Select(QString::fromLatin1(sql));
        while (q.next())
            ASSERT_TRUE(wholeCents(q.value(0).toDouble())) << sql << " " << q.value(0).toDouble();
    }
}

// Four instances: SQLite and PostgreSQL, each with seeds 11 and 29, named by EngineAndSeedName.
INSTANTIATE_TEST_SUITE_P(EnginesAndSeeds, LedgerPropertyTest,
                         ::testing::Combine(::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                                            ::testing::Values(11u, 29u)),
                         [](const auto &info) { return EngineAndSeedName(info); });

} // namespace

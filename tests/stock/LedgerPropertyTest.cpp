#include "BaseDao.h"
#include "NumberFormat.h"
#include "PdtStockDao.h"
#include "TestDatabase.h"

#include <QMap>
#include <cmath>
#include <gtest/gtest.h>
#include <random>

namespace {

using Engine = SqlDialect::Engine;

struct Party
{
    int client;
    int supplier;
    friend bool operator<(const Party &a, const Party &b)
    {
        return std::tie(a.client, a.supplier) < std::tie(b.client, b.supplier);
    }
};

struct Posting
{
    QDate date;
    double amount;
};

bool wholeCents(double v)
{
    return std::fabs(v * 100 - std::round(v * 100)) < 1e-6;
}

class LedgerPropertyTest : public ::testing::TestWithParam<std::tuple<Engine, unsigned>>
{
protected:
    std::mt19937 rng;
    int uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }
    double cents(int lo, int hi) { return uniform(lo * 100, hi * 100) / 100.0; }

    // What the books must show: every posting by party, from the entries' own figures.
    QMap<Party, QList<Posting>> postings;
    void post(const Party &p, const QDate &d, double amount)
    {
        if (!IsZeroCents(amount))
            postings[p] << Posting{d, RoundCents(amount)};
    }
};

TEST_P(LedgerPropertyTest, TheBooksBalanceAfterEveryMovement)
{
    const auto [engine, seed] = GetParam();
    LUMORA_SKIP_WITHOUT_ENGINE(engine);
    TestDatabase tdb(engine);
    rng.seed(seed);
    PdtStockDao dao;
    BaseDao reader;
    const QDate today = QDate::currentDate();
    const QStringList codes{"P0101", "P0102", "P0201"};
    const QStringList styles{"", "1:3", "1:4,2:7"};
    int sinceCurrentRow = -1;  // movements since the current month's value was computed from all stock

    const int steps = 1000;
    for (int step = 0; step < steps; ++step) {
        const QString code = codes[uniform(0, 2)];
        const QString style = styles[uniform(0, 2)];
        const QDate date = today.addDays(-uniform(0, 150));
        const double n = uniform(1, 12);
        const double p = cents(1, 60);
        const double e = uniform(0, 3) == 0 ? cents(0, 5) : 0;
        const int client = uniform(-1, 3);
        const int supplier = uniform(1, 2);
        const int kind = uniform(0, 7);
        SCOPED_TRACE(QStringLiteral("step %1 kind %2 %3 %4 %5").arg(step).arg(kind).arg(code, style, date.toString(Qt::ISODate)).toStdString());
        switch (kind) {
        case 0: {
            const double total = n * p + e;
            const double paid = uniform(0, 1) ? RoundCents(total) : cents(0, int(total));
            dao.SavePurchase(code, style, n, p, e, paid, "", supplier, 1, date, "", {}, {});
            post({-1, supplier}, date, -RoundCents(total - paid));
            break;
        }
        case 1: {
            const double paid = cents(0, int(n * p));
            dao.SaveSupplierReturn(code, style, n, p, e, paid, "", supplier, 1, date, "", {}, {});
            post({-1, supplier}, date, RoundCents(n * p - e - paid));
            break;
        }
        case 2: {
            const double paid = uniform(0, 1) ? RoundCents(n * p - e) : cents(0, int(n * p));
            dao.SaveSale(code, style, n, p, e, paid, "", 1, date, 1, client, "", {}, {});
            post({client, -1}, date, RoundCents(n * p - e - paid));
            break;
        }
        case 3: {
            const double paid = cents(0, int(n * p));
            dao.SaveClientReturn(code, style, n, p, e, paid, "", 1, date, 1, client, "", {}, {});
            post({client, -1}, date, -RoundCents(n * p + e - paid));
            break;
        }
        case 4:
            dao.SaveLoss(code, style, uniform(1, 3), date, 1, "", {}, {});
            break;
        case 5:
            dao.SaveStockChange(code, style, "", uniform(0, 2) ? n : -n, p, date, 1, "", {}, {});
            break;
        default: {
            const int types[] = {42, 39, 40, 43, 19};
            const int type = types[uniform(0, 4)];
            const double amount = (type == 39 || type == 40) ? -cents(1, 200) : cents(1, 200);
            dao.SaveOtherIncome(date, type, amount, client, supplier, -1, 1, "");
            if (type == 42 || type == 39)
                post({client, -1}, date, -amount);
            else if (type == 40 || type == 43)
                post({-1, supplier}, date, -amount);
            break;
        }
        }

        // The current month's value matches the stock, to half a cent per movement.
        DbRows cost = reader.Select(QStringLiteral("select PdtPrice from PdtCost where CostYear = %1 and CostMonth = %2")
                                           .arg(today.year())
                                           .arg(today.month()));
        if (cost.next()) {
            ++sinceCurrentRow;
            DbRows stock = reader.Select("select COALESCE(SUM(PdtCount * PdtPrice),0) from PdtCount");
            ASSERT_TRUE(stock.next());
            EXPECT_NEAR(cost.value(0).toDouble(), stock.value(0).toDouble(), 0.005 * sinceCurrentRow + 1e-6);
        }

        // Each party's balance is the sum of its postings; each history row
        // the balance at the end of its month.
        DbRows balances = reader.Select("select ClientId, SupplierId, ShouldIncomeAmount from ShouldIncomeAmount");
        int parties = 0;
        while (balances.next()) {
            ++parties;
            const Party party{balances.value(0).toInt(), balances.value(1).toInt()};
            ASSERT_TRUE(postings.contains(party)) << party.client << "/" << party.supplier;
            double expected = 0;
            for (const Posting &ps : postings[party])
                expected += ps.amount;
            EXPECT_NEAR(balances.value(2).toDouble(), expected, 1e-6);
            EXPECT_TRUE(wholeCents(balances.value(2).toDouble()));
        }
        EXPECT_EQ(parties, postings.size());
        DbRows history = reader.Select("select ClientId, SupplierId, ShouldIncomeYear, ShouldIncomeMonth, "
                                          "ShouldIncomeAmount from ShouldIncomeHistory");
        int months = 0;
        while (history.next()) {
            ++months;
            const Party party{history.value(0).toInt(), history.value(1).toInt()};
            const QDate monthEnd = QDate(history.value(2).toInt(), history.value(3).toInt(), 1).addMonths(1);
            double expected = 0;
            for (const Posting &ps : postings.value(party))
                if (ps.date < monthEnd)
                    expected += ps.amount;
            EXPECT_NEAR(history.value(4).toDouble(), expected, 1e-6);
            EXPECT_TRUE(wholeCents(history.value(4).toDouble()));
        }
        QSet<QString> postedMonths;
        for (auto it = postings.cbegin(); it != postings.cend(); ++it)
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
    for (const char *sql : moneyColumns) {
        DbRows q = reader.Select(QString::fromLatin1(sql));
        while (q.next())
            ASSERT_TRUE(wholeCents(q.value(0).toDouble())) << sql << " " << q.value(0).toDouble();
    }
}

INSTANTIATE_TEST_SUITE_P(EnginesAndSeeds, LedgerPropertyTest,
                         ::testing::Combine(::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                                            ::testing::Values(11u, 29u)),
                         [](const auto &info) {
                             return TestDatabase::EngineName(std::get<0>(info.param)).toStdString() + "_seed"
                                 + std::to_string(std::get<1>(info.param));
                         });

} // namespace

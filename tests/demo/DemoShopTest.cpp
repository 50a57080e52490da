/*
 * Generates a small demo shop with DemoShop::Generate on each engine and checks the result against
 * the ledger's rules. Stock counts and values must match every stock movement, the latest monthly
 * stock value must match live stock, and each client's or supplier's balance must match its
 * postings. It also checks the row counts the Summary reports, the span of dates, that a seed
 * fully fixes the books, and that cancelling through the progress callback keeps only the batches
 * already finished. Every fixed date follows from kToday and the options built by smallShop.
 */
#include "BaseDao.h"
#include "DemoShop.h"
#include "TestDatabase.h"

#include <QHash>
#include <QSqlRecord>
#include <QStringList>
#include <cmath>
#include <gtest/gtest.h>

namespace {

using Engine = SqlDialect::Engine;

// A fixed end date: the books depend on the seed and this date only.
const QDate kToday(2026, 3, 18);

// 400 movements over two years, written in batches of 150, so progress comes at 150, 300 and 400
// movements done, as the cancelling test relies on.
DemoShop::Options smallShop(quint32 seed)
{
    DemoShop::Options o;
    o.Movements = 400;
    o.Years = 2;
    o.Seed = seed;
    o.Today = kToday;
    o.BatchSize = 150;
    return o;
}

// Each test makes its own TestDatabase after skipping an engine that is not there; the helpers
// read through BaseDao.
class DemoShopTest : public ::testing::TestWithParam<Engine>
{
protected:

    double number(const QString &sql)
    {
        // Returns the first column of the first row as a double; a query with no row records a
        // failure but still returns.
        DbRows q = BaseDao().Select(sql);
        EXPECT_TRUE(q.next()) << sql.toStdString();
        return q.value(0).toDouble();
    }

    // The ledger's own rules checked against the stored records.
    void expectBooksBalance()
    {
        // Each stock row: its count is what came in less what went out, and
        // its value (count x average cost) what the records say came in less
        // what went out at cost, to half a cent per record whose cost is
        // only known through its rounded profit.
        struct Item
        {
            double count = 0;
            double value = 0;
            // The allowed gap between stock value and the summed flows: 1e-6 for floating error,
            // plus 0.005 for each record whose cost comes from its rounded profit.
            double slack = 1e-6;
        };
        // One entry per product and style, built up from all the flows below.
        QHash<QString, Item> items;
        const struct
        {
            // Each query gives code, style, count and value at cost. sign adds goods coming in and
            // takes away goods leaving, and viaProfit marks records whose cost is found as price
            // total less profit.
            const char *sql;
            double sign;
            bool viaProfit;
        } flows[] = {
            {"select PdtCode, PdtStyleString, IncCount, IncCount * IncPrice + ExtraPay from PdtIncRecord", 1, false},
            {"select PdtCode, PdtStyleString, ReturnCount, ReturnCount * ReturnPrice - ExtraPay - Profit "
             "from SupplierPdtReturn", -1, true},
            {"select PdtCode, PdtStyleString, PdtCount, PdtCount * PdtPrice - ExtraPay - PdtProfit from PdtDecRecord",
             -1, true},
            {"select PdtCode, PdtStyleString, PdtCount, PdtCount * PdtPrice + ExtraPay + PdtProfit "
             "from ClientPdtReturn", 1, true},
            {"select PdtCode, PdtStyleString, PdtCount, PdtCount * PdtPrice from PdtLoss", -1, false},
            {"select PdtCode, PdtStyleString, PdtCount, PdtCount * PdtPrice from PdtChange", 1, false},
        };
        for (const auto &flow : flows) {
            DbRows q = BaseDao().Select(QString::fromLatin1(flow.sql));
            while (q.next()) {
                Item &item = items[q.value(0).toString() + QLatin1Char('|') + q.value(1).toString()];
                item.count += flow.sign * q.value(2).toDouble();
                // A sale of 2 at 10.00 with profit 3.00 and no extra pay takes 2 from the count
                // and 2 × 10 − 0 − 3 = 17 from the value.
                item.value += flow.sign * q.value(3).toDouble();
                if (flow.viaProfit)
                    item.slack += 0.005;
            }
        }
        DbRows stock = BaseDao().Select("select PdtCode, PdtStyleString, PdtCount, PdtPrice from PdtCount");
        int rows = 0;
        double stockValue = 0;
        while (stock.next()) {
            ++rows;
            const QString key = stock.value(0).toString() + QLatin1Char('|') + stock.value(1).toString();
            // Every stock row must come from some movement of the same product and style.
            ASSERT_TRUE(items.contains(key)) << key.toStdString();
            const Item &item = items[key];
            const double count = stock.value(2).toDouble();
            const double price = stock.value(3).toDouble();
            EXPECT_GE(count, 0) << key.toStdString();
            EXPECT_NEAR(count, item.count, 1e-9) << key.toStdString();
            EXPECT_NEAR(count * price, item.value, item.slack) << key.toStdString();
            stockValue += count * price;
        }
        // Together with the check above, this matches stock rows and moved items one to one.
        EXPECT_EQ(rows, items.size());

        // The latest month's stock value is the live one, to half a cent per
        // movement of that month.
        DbRows month = BaseDao().Select(
            "select CostYear, CostMonth, PdtPrice from PdtCost order by CostYear desc, CostMonth desc");
        // PdtCost rows come newest first, so the first row is the latest month.
        ASSERT_TRUE(month.next());
        const int year = month.value(0).toInt();
        const int mon = month.value(1).toInt();
        const double monthValue = month.value(2).toDouble();
        // The query is finished before the selects below run.
        month.finish();
        // The first arg puts "%1" back in place of the column, keeping it for in.arg(column)
        // below. For March 2026 this gives " where %1 >= '2026-03-01' and %1 < '2026-04-01'".
        const QString in = QStringLiteral(" where %1 >= '%2' and %1 < '%3'")
                               .arg("%1", QDate(year, mon, 1).toString(Qt::ISODate),
                                    QDate(year, mon, 1).addMonths(1).toString(Qt::ISODate));
        double movements = 0;
        for (const auto &[table, column] : {std::pair{"PdtIncRecord", "IncDate"}, {"SupplierPdtReturn", "ReturnDate"},
                                            {"PdtDecRecord", "DecDate"}, {"ClientPdtReturn", "ReturnDate"},
                                            {"PdtLoss", "LossDate"}, {"PdtChange", "ChangeDate"}})
            movements += number(QStringLiteral("select count(*) from %1").arg(table) + in.arg(column));
        // With three movements in that month the allowed gap is 0.005 × 4 = 0.02.
        EXPECT_NEAR(monthValue, stockValue, 0.005 * (movements + 1));

        // Each party's balance is the sum of its postings, and its latest
        // month row carries that balance.
        QHash<QPair<int, int>, double> postings;
        const struct
        {
            // Each query gives client, supplier and amount, with -1 on the side that is not the
            // party; sign is the direction in which that kind of record moves the balance.
            const char *sql;
            double sign;
        } posts[] = {
            {"select -1, SupplierId, ShouldPay from PdtIncRecord", -1},
            {"select -1, SupplierId, ShouldIncome from SupplierPdtReturn", 1},
            {"select ClientId, -1, ShouldIncome from PdtDecRecord", 1},
            {"select ClientId, -1, ShouldPay from ClientPdtReturn", -1},
            {"select ClientId, -1, IncomeAmount from OtherIncome where IncomeType in (42, 39)", -1},
            {"select -1, SupplierId, IncomeAmount from OtherIncome where IncomeType in (40, 43)", -1},
        };
        for (const auto &post : posts) {
            DbRows q = BaseDao().Select(QString::fromLatin1(post.sql));
            while (q.next())
                postings[{q.value(0).toInt(), q.value(1).toInt()}] += post.sign * q.value(2).toDouble();
        }
        // The balances are read into a list first, so that query is done before the per-party
        // selects below.
        QList<std::tuple<int, int, double>> balances;
        {
            DbRows q = BaseDao().Select("select ClientId, SupplierId, ShouldIncomeAmount from ShouldIncomeAmount");
            while (q.next())
                balances.append({q.value(0).toInt(), q.value(1).toInt(), q.value(2).toDouble()});
        }
        const int parties = int(balances.size());
        for (const auto &[client, supplier, balance] : balances) {
            const QPair<int, int> party{client, supplier};
            // Every balance row must have postings behind it.
            ASSERT_TRUE(postings.contains(party)) << client << "/" << supplier;
            EXPECT_NEAR(balance, postings[party], 1e-6) << client << "/" << supplier;
            DbRows latest = BaseDao().Select(
                QStringLiteral("select ShouldIncomeYear, ShouldIncomeMonth, ShouldIncomeAmount from ShouldIncomeHistory "
                               "where ClientId = %1 and SupplierId = %2 "
                               "order by ShouldIncomeYear desc, ShouldIncomeMonth desc")
                    .arg(client)
                    .arg(supplier));
            ASSERT_TRUE(latest.next());
            // The latest history month starts on or before 2026-03-18, so no month after March
            // 2026 is booked.
            EXPECT_LE(QDate(latest.value(0).toInt(), latest.value(1).toInt(), 1), kToday);
            EXPECT_NEAR(latest.value(2).toDouble(), balance, 1e-6);
        }
        // The counts bound the balance rows: at least one per party whose postings do not net to
        // about zero, at most one per party with any posting.
        int posted = 0;
        for (auto it = postings.cbegin(); it != postings.cend(); ++it)
            posted += std::fabs(it.value()) > 0.004 ? 1 : 0;
        EXPECT_GE(parties, posted);
        EXPECT_LE(parties, postings.size());
    }

    // Movements and settlements, without the monthly rent, shipping and pay.
    double movementsBooked()
    {
        // OtherIncome types 6, 7 and 10 are left out; without them the count matches the Movements
        // option.
        return number("select (select count(*) from PdtIncRecord) + (select count(*) from SupplierPdtReturn) + "
                      "(select count(*) from PdtDecRecord) + (select count(*) from ClientPdtReturn) + "
                      "(select count(*) from PdtLoss) + (select count(*) from PdtChange) + "
                      "(select count(*) from OtherIncome where IncomeType not in (6, 7, 10))");
    }

    // Every business table's rows as text, in a fixed order.
    QStringList snapshot()
    {
        QStringList out;
        for (const char *table :
             {"ProductDefine", "StyleDefine", "AllStyle", "PdtStyle", "PdtStyleStringMap", "PdtCount", "PdtCost",
              "PdtIncRecord", "SupplierPdtReturn", "PdtDecRecord", "ClientPdtReturn", "PdtLoss", "PdtChange",
              "ShouldIncomeAmount", "ShouldIncomeHistory", "OtherIncome", "ClientInfo", "SupplierInfo",
              "EmployeeInfo", "EmployeeWork", "AuthGroup", "SysUser"}) {
            QStringList rows;
            DbRows q = BaseDao().Select(QStringLiteral("select * from %1").arg(table));
            // The record is taken before any row is read and gives the column count used for every
            // row.
            const QSqlRecord record = q.record();
            // A table with no columns would leave nothing of it to compare.
            EXPECT_GT(record.count(), 0) << table;
            while (q.next()) {
                QStringList fields{QString::fromLatin1(table)};
                for (int i = 0; i < record.count(); ++i)
                    fields << q.value(i).toString();
                rows << fields.join(QLatin1Char('\t'));
            }
            // Sorting makes the snapshot independent of the order in which the engine returns
            // rows.
            rows.sort();
            out << rows;
        }
        return out;
    }
};

TEST_P(DemoShopTest, ASmallShopKeepsTheLedgersRules)
{
    LUMORA_SKIP_WITHOUT_ENGINE(GetParam());
    TestDatabase tdb(GetParam());
    // Progress must report 400 as the total, rise with every call and end at 400; returning true
    // lets the run go on.
    qint64 lastDone = 0;
    const DemoShop::Summary s =
        DemoShop::Generate(tdb.db(), smallShop(3), [&](qint64 done, qint64 total) {
            EXPECT_EQ(total, 400);
            EXPECT_GT(done, lastDone);
            lastDone = done;
            return true;
        });
    EXPECT_FALSE(s.Cancelled);
    EXPECT_EQ(lastDone, 400);
    expectBooksBalance();

    // Every kind of row is there, as many as the summary tells.
    const struct
    {
        const char *sql;
        int expected;
        int least;
    } counts[] = {
        {"select count(*) from ProductDefine where SortFlg = 0", s.Products, 2000},
        {"select count(*) from ProductDefine where SortFlg <> 0", s.Categories, 10},
        {"select count(distinct PdtCode) from PdtStyle", -1, 1000},
        {"select count(*) from ClientInfo where ClientType between 1 and 5", s.Clients, 100},
        {"select count(*) from SupplierInfo", s.Suppliers, 10},
        {"select count(*) from EmployeeInfo", s.Employees, 3},
        {"select count(*) from SysUser u join EmployeeInfo e on u.UserIdInGroup = e.Id and u.AuthGroupId <> 1",
         s.Employees, 3},
        {"select count(*) from PdtIncRecord", s.Purchases, 1},
        {"select count(*) from PdtDecRecord", s.Sales, 100},
        {"select count(*) from SupplierPdtReturn", s.SupplierReturns, 1},
        {"select count(*) from ClientPdtReturn", s.ClientReturns, 1},
        {"select count(*) from PdtLoss", s.Losses, 1},
        {"select count(*) from PdtChange where PdtCount > 0", s.Imports, 1},
        {"select count(*) from PdtChange where PdtCount < 0", s.Exports, 0},
        {"select count(*) from OtherIncome where IncomeType in (42, 43)", s.Receipts, 1},
        {"select count(*) from OtherIncome where IncomeType in (40, 39)", s.Payments, 1},
        {"select count(*) from OtherIncome where IncomeType = 42", -1, 1},
        {"select count(*) from OtherIncome where IncomeType = 40", -1, 1},
        {"select count(*) from OtherIncome where IncomeType not in (39, 40, 42, 43)", s.OtherEntries, 24},
        {"select count(*) from OtherIncome where IncomeType = 10", -1, 24},
        {"select count(*) from EmployeeWork", s.AttendanceDays, 20},
        {"select count(*) from EmployeeWork where WorkTime is not null", -1, 20},
    };
    for (const auto &c : counts) {
        const int n = int(number(QString::fromLatin1(c.sql)));
        // An expected value of -1 marks a count the summary does not give, so only the lower bound
        // is checked.
        if (c.expected >= 0) {
            EXPECT_EQ(n, c.expected) << c.sql;
        }
        EXPECT_GE(n, c.least) << c.sql;
    }
    // The movement rows across all tables add up to exactly the 400 asked for.
    EXPECT_EQ(movementsBooked(), 400);

    // The history spans the years asked for and ends by the end date.
    EXPECT_EQ(number("select count(*) from PdtCost where CostYear = 2026 and CostMonth = 3"), 1);
    EXPECT_EQ(number("select count(*) from PdtCost where CostYear * 12 + CostMonth > 2026 * 12 + 3"), 0);
    // Two years back from 2026-03-18 puts the first allowed sale on 2024-03-19; the count must be
    // zero.
    EXPECT_LE(number("select count(*) from PdtDecRecord where DecDate > '2026-03-18' or DecDate < '2024-03-19'"), 0);
    EXPECT_GE(number("select count(*) from PdtIncRecord where IncDate < '2024-06-01'"), 1);
    EXPECT_GE(number("select count(*) from PdtDecRecord where DecDate >= '2026-01-01'"), 1);
    // Nothing is sold before it was bought or brought in.
    EXPECT_EQ(number("select count(*) from PdtDecRecord d where not exists (select 1 from PdtIncRecord i "
                     "where i.PdtCode = d.PdtCode and i.PdtStyleString = d.PdtStyleString and i.IncDate <= d.DecDate) "
                     "and not exists (select 1 from PdtChange c where c.PdtCode = d.PdtCode "
                     "and c.PdtStyleString = d.PdtStyleString and c.PdtCount > 0 and c.ChangeDate <= d.DecDate)"),
              0);
    // Goods sell above what they cost, nearly always.
    EXPECT_GE(number("select count(*) from PdtDecRecord where PdtProfit > 0"), 0.9 * s.Sales);
}

TEST_P(DemoShopTest, TheSameSeedGivesTheSameBooks)
{
    LUMORA_SKIP_WITHOUT_ENGINE(GetParam());
    QStringList first;
    QStringList second;
    QStringList other;
    // Seed 5 runs twice, each time on a new database, and seed 6 runs once.
    for (auto [seed, books] : {std::pair{5u, &first}, {5u, &second}, {6u, &other}}) {
        TestDatabase tdb(GetParam());
        DemoShop::Generate(tdb.db(), smallShop(seed));
        *books = snapshot();
    }
    // More than 3000 rows makes sure the comparison covers real books, not near-empty tables.
    ASSERT_GT(first.size(), 3000);
    EXPECT_EQ(first.size(), second.size());
    // Comparing row by row names the first row that differs.
    for (qsizetype i = 0; i < std::min(first.size(), second.size()); ++i)
        ASSERT_EQ(first[i], second[i]) << "row " << i;
    EXPECT_NE(first, other);
}

// Cancelling undoes the batch under way only: the books stay whole.
TEST_P(DemoShopTest, CancellingLeavesWholeBooks)
{
    LUMORA_SKIP_WITHOUT_ENGINE(GetParam());
    TestDatabase tdb(GetParam());
    qint64 calls = 0;
    const DemoShop::Summary s = DemoShop::Generate(tdb.db(), smallShop(9), [&](qint64 done, qint64) {
        ++calls;
        // Progress comes at 150 done, which goes on, then at 300, which stops the run, so the
        // callback is called twice.
        return done < 200;
    });
    EXPECT_TRUE(s.Cancelled);
    EXPECT_EQ(calls, 2);
    expectBooksBalance();
    // The first batch of 150 stayed, the second was under way and is gone.
    EXPECT_EQ(movementsBooked(), 150);
    // Once the run is cancelled, no attendance rows are written.
    EXPECT_EQ(number("select count(*) from EmployeeWork"), 0);
}

// Runs every DemoShopTest case once per engine, each named by TestDatabase::EngineName.
INSTANTIATE_TEST_SUITE_P(Engines, DemoShopTest, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         [](const auto &info) { return TestDatabase::EngineName(info.param).toStdString(); });

} // namespace

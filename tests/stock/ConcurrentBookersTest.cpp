#include "BaseDao.h"
#include "PdtStockDao.h"
#include "TestDatabase.h"
#include "booker/BookerOutput.h"

#include <QDate>
#include <QDeadlineTimer>
#include <QProcess>
#include <QSet>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <tuple>
#include <vector>

namespace {

using Engine = SqlDialect::Engine;

// The product, supplier, client and operator every booker shares.
const QString kProduct = QStringLiteral("P01");
const QString kStyle = QStringLiteral("1:3");
constexpr int kSupplier = 7;
constexpr int kClient = 5;
constexpr int kOperator = 1;
constexpr double kOpeningCount = 5000;
constexpr double kOpeningCost = 5.25;
// Each booker's bound: bookings, and seconds (a booker stops at the first).
constexpr int kSecondsEach = 20;

class ConcurrentBookers : public ::testing::TestWithParam<std::tuple<Engine, int, int>>
{
protected:
    void SetUp() override
    {
        LUMORA_SKIP_WITHOUT_ENGINE(std::get<0>(GetParam()));
        m_db = std::make_unique<TestDatabase>(std::get<0>(GetParam()));
        // Opening stock large enough that no sale finds too little.
        PdtStockDao().SaveStockChange(kProduct, kStyle, QStringLiteral("红"), kOpeningCount, kOpeningCost, day, 1,
                                      QStringLiteral("opening"), {}, {});
    }
    void TearDown() override { m_db.reset(); }

    double number(const QString &sql)
    {
        DbRows q = BaseDao().Select(sql);
        return q.next() ? q.value(0).toDouble() : 0;
    }
    QStringList remarks(const QString &table)
    {
        QStringList out;
        DbRows q = BaseDao().Select(
            QStringLiteral("select Rem from %1 where Rem <> 'opening'").arg(table));
        while (q.next())
            out << q.value(0).toString();
        return out;
    }
    double balance(int client, int supplier)
    {
        return number(QStringLiteral("select ShouldIncomeAmount from ShouldIncomeAmount where ClientId = %1 and "
                                     "SupplierId = %2")
                          .arg(client)
                          .arg(supplier));
    }
    double history(int client, int supplier)
    {
        return number(QStringLiteral("select ShouldIncomeAmount from ShouldIncomeHistory where ClientId = %1 and "
                                     "SupplierId = %2 and ShouldIncomeYear = %3 and ShouldIncomeMonth = %4")
                          .arg(client)
                          .arg(supplier)
                          .arg(day.year())
                          .arg(day.month()));
    }

    // Starts `processes` bookers together, each booking up to `each`, and
    // returns what each reported.
    std::vector<BookerRun> RunBookers(int processes, int each)
    {
        std::vector<std::unique_ptr<QProcess>> bookers;
        for (int i = 0; i < processes; ++i) {
            auto p = std::make_unique<QProcess>();
            p->setProgram(QStringLiteral(LUMORA_STOCK_BOOKER));
            p->setArguments({m_db->location(), QStringLiteral("computer%1").arg(i), QString::number(1000 + 17 * i),
                             QString::number(each), QString::number(kSecondsEach), day.toString(Qt::ISODate),
                             kProduct, kStyle, QString::number(kSupplier), QString::number(kClient),
                             QString::number(kOperator)});
            p->start();
            bookers.push_back(std::move(p));
        }
        // Every booker has its books open before any of them books.
        for (auto &p : bookers) {
            QDeadlineTimer opening(30000);
            while (!p->canReadLine() && p->state() != QProcess::NotRunning && !opening.hasExpired())
                p->waitForReadyRead(int(opening.remainingTime()));
            EXPECT_EQ(p->readLine().trimmed(), QByteArray("READY")) << p->readAllStandardError().toStdString();
        }
        for (auto &p : bookers)
            p->write("go\n");
        // QProcess writes only when waited on: send every go before waiting for any end.
        for (auto &p : bookers)
            p->waitForBytesWritten(5000);
        std::vector<BookerRun> runs;
        for (auto &p : bookers) {
            const bool finished = p->waitForFinished((kSecondsEach + 30) * 1000);
            if (!finished) {
                p->kill();
                p->waitForFinished();
            }
            EXPECT_TRUE(finished) << "a booker outran its time limit";
            EXPECT_EQ(p->exitStatus(), QProcess::NormalExit);
            EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
            runs.push_back(ReadBookerOutput(p->readAllStandardOutput()));
        }
        return runs;
    }

    std::unique_ptr<TestDatabase> m_db;
    const QDate day = QDate::currentDate();
};

// Several computers book purchases, sales and client receipts of the same
// product, supplier and client at the same moment: what they committed is
// exactly what the books hold, and no booking fails.
TEST_P(ConcurrentBookers, EveryCommittedBookingIsInTheBooksAndNoneFails)
{
    const int processes = std::get<1>(GetParam());
    const int each = std::get<2>(GetParam());
    const std::vector<BookerRun> runs = RunBookers(processes, each);

    QStringList failures;
    QSet<QString> purchases, sales, receipts;
    int refused = 0;
    double stock = kOpeningCount;
    double valueIn = kOpeningCount * kOpeningCost; // opening value plus every purchase
    qint64 saleTakings = 0;                        // count x price of every sale, cents
    qint64 clientOwes = 0;
    qint64 supplierOwed = 0;
    for (const BookerRun &run : runs) {
        EXPECT_TRUE(run.done) << "a booker stopped before its end";
        EXPECT_TRUE(run.unreadable.isEmpty()) << run.unreadable.toStdString();
        failures << run.failures;
        refused += run.refusedSales;
        for (const Booked &b : run.booked) {
            if (b.kind == QLatin1String("purchase")) {
                purchases << b.remark;
                stock += b.count;
                valueIn += (b.count * b.price + b.extra) / 100.0;
                supplierOwed += b.count * b.price + b.extra - b.paid;
            } else if (b.kind == QLatin1String("sale")) {
                sales << b.remark;
                stock -= b.count;
                saleTakings += b.count * b.price;
                clientOwes += b.count * b.price - b.paid;
            } else {
                receipts << b.remark;
                clientOwes -= b.paid;
            }
        }
    }
    // The bookers really booked side by side: each one's first booking began
    // before every other one's last had ended. (On one file the engine may
    // still let one computer finish many bookings while another waits its
    // turn; the order of the records need not interleave.)
    for (const BookerRun &a : runs) {
        for (const BookerRun &b : runs) {
            if (&a != &b && !a.booked.empty() && !b.booked.empty()) {
                EXPECT_LT(a.booked.front().started, b.booked.back().ended) << "the bookers did not overlap";
            }
        }
    }
    EXPECT_TRUE(failures.isEmpty()) << failures.size() << " bookings failed:\n"
                                    << failures.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(refused, 0);
    const int committed = purchases.size() + sales.size() + receipts.size();
    EXPECT_GE(committed, processes * each / 2) << "too few bookings to show anything";
    EXPECT_GT(purchases.size(), 0);
    EXPECT_GT(sales.size(), 0);
    EXPECT_GT(receipts.size(), 0);

    // Every committed booking has its record, once; nothing else has one.
    auto asSet = [](const QStringList &list) { return QSet<QString>(list.begin(), list.end()); };
    const QStringList incRecords = remarks(QStringLiteral("PdtIncRecord"));
    const QStringList decRecords = remarks(QStringLiteral("PdtDecRecord"));
    const QStringList incomeRecords = remarks(QStringLiteral("OtherIncome"));
    EXPECT_EQ(incRecords.size(), purchases.size());
    EXPECT_EQ(decRecords.size(), sales.size());
    EXPECT_EQ(incomeRecords.size(), receipts.size());
    EXPECT_EQ(asSet(incRecords), purchases);
    EXPECT_EQ(asSet(decRecords), sales);
    EXPECT_EQ(asSet(incomeRecords), receipts);

    // The stock row: every purchase in, every sale out.
    DbRows row = BaseDao().Select(
        QStringLiteral("select PdtCount, PdtPrice from PdtCount where PdtCode = '%1' and PdtStyleString = '%2'")
            .arg(kProduct, kStyle));
    ASSERT_TRUE(row.next());
    const double finalCount = row.value(0).toDouble();
    const double finalCost = row.value(1).toDouble();
    row.finish();
    EXPECT_EQ(finalCount, stock);
    EXPECT_EQ(number("select count(*) from PdtCount"), 1);

    // Whatever order the bookings committed in, the weighted average keeps
    // the value: what is left is what came in less each sale at the unit
    // cost it was sold at, which a sale's profit (rounded to the cent) tells.
    const double profits = number("select sum(PdtProfit) from PdtDecRecord");
    const double soldAtCost = saleTakings / 100.0 - profits;
    const double tolerance = 0.005 * (sales.size() + 1) + 1e-6 * valueIn;
    EXPECT_NEAR(finalCount * finalCost, valueIn - soldAtCost, tolerance);
    // The unit cost stays within the costs that came in.
    EXPECT_GE(finalCost, 4.00 - 1e-9);
    EXPECT_LE(finalCost, 6.50 + 3.00);
    // The month's stock value follows the stock, each booking rounded to the cent.
    const double monthValue = number(QStringLiteral("select PdtPrice from PdtCost where CostYear = %1 and "
                                                    "CostMonth = %2")
                                         .arg(day.year())
                                         .arg(day.month()));
    EXPECT_NEAR(monthValue, finalCount * finalCost, 0.005 * (committed + 1) + 1e-6 * valueIn);
    EXPECT_EQ(number("select count(*) from PdtCost"), 1);

    // The accounts, to the cent: the client owes what it bought and did not
    // pay less what it paid later; the shop owes the supplier what it did not
    // pay; the month's history says the same as the live balance.
    EXPECT_EQ(toCents(balance(kClient, -1)), clientOwes);
    EXPECT_EQ(toCents(history(kClient, -1)), clientOwes);
    EXPECT_EQ(toCents(balance(-1, kSupplier)), -supplierOwed);
    EXPECT_EQ(toCents(history(-1, kSupplier)), -supplierOwed);
    EXPECT_EQ(number("select count(*) from ShouldIncomeAmount"), 2);
    EXPECT_EQ(number("select count(*) from ShouldIncomeHistory"), 2);
    // The records' own amounts add up to the same balances.
    EXPECT_EQ(toCents(number("select sum(ShouldIncome) from PdtDecRecord") -
                      number("select sum(IncomeAmount) from OtherIncome")),
              clientOwes);
    EXPECT_EQ(toCents(number("select sum(ShouldPay) from PdtIncRecord")), supplierOwed);
}

INSTANTIATE_TEST_SUITE_P(Engines, ConcurrentBookers,
                         ::testing::Values(std::make_tuple(Engine::SQLite, 2, 120),
                                           std::make_tuple(Engine::SQLite, 4, 80),
                                           std::make_tuple(Engine::PostgreSQL, 2, 120),
                                           std::make_tuple(Engine::PostgreSQL, 4, 80)),
                         [](const auto &info) {
                             return (TestDatabase::EngineName(std::get<0>(info.param)) +
                                     QStringLiteral("_%1Computers").arg(std::get<1>(info.param)))
                                 .toStdString();
                         });

} // namespace

/*
 * Books 300 random movements and money entries over 2022-01-01 to 2023-10-15 through the ledger.
 * It then checks every month of 2022 and 2023, comparing the profit table, the year summary, the
 * per-record income and expense queries and the balance sheet with figures replayed from the side
 * record kept by RandomBooks. figures() and sumRow() turn query results into doubles. replay()
 * folds the entries into one month's MonthFigures. Cost and stock columns allow half a cent for
 * each record that rounds to the cent; everything else must match to 1e-6.
 */
#include "BaseDao.h"
#include "FinanceDao.h"
#include "NumberFormat.h"
#include "PdtStockDao.h"
#include "RandomBooks.h"
#include "StatisticsDao.h"
#include "TestDatabase.h"

#include <QSqlRecord>
#include <cmath>
#include <gtest/gtest.h>

namespace {

using Engine = SqlDialect::Engine;

// Returns each row's cells from the second column on, so index 0 of a returned row is the query's
// column 1; the first column (the label) is dropped.
QList<QList<double>> figures(const QString &sql)
{
    DbRows q = BaseDao().Select(sql);
    QList<QList<double>> result;
    while (q.next()) {
        QList<double> cells;
        for (int i = 1; i < q.record().count(); ++i)
            cells << q.value(i).toDouble();
        result << cells;
    }
    return result;
}

// The sum row's amount of an income or expense query per record.
double sumRow(const QString &sql)
{
    DbRows q = BaseDao().Select(sql);
    // NAN stays when no row is flagged as the sum row, and any EXPECT_NEAR against NAN fails, so a
    // missing sum row cannot pass.
    double sum = NAN;
    // The last column flags the sum row with "1" and its amount sits in column 3; if several rows
    // are flagged, the last one wins.
    while (q.next())
        if (q.value(q.record().count() - 1).toString() == QLatin1String("1"))
            sum = q.value(3).toDouble();
    return sum;
}

// replay() keeps these four income types out of otherIncome and otherPay, although their received
// and paid amounts still count.
bool isSettlement(int type)
{
    return type == 39 || type == 40 || type == 42 || type == 43;
}

// What the books say about one month, replayed from the bookings kept on
// the side.
struct MonthFigures
{
    // The first nine fields follow the order of the profit table's columns 1 to 9, so test code
    // can list them straight into `expected`.
    double sell = 0, sellCost = 0, clientRefund = 0, returnCost = 0, supplierRefund = 0, supplierReturnCost = 0,
           otherIncome = 0, otherPay = 0, loss = 0;
    int tradeRecords = 0;           // each rounds its profit to the cent
    double received = 0, paid = 0;
    double receivables = 0, payables = 0;   // at the month's end
    double stockValue = 0;          // at the month's end
    int stockMovementsUpToEnd = 0;  // each rounds its month delta to the cent
};

// Walks every booked entry once. Stock value accumulates over all earlier months, while the money
// and trade figures take only entries dated in [first, next). Each party's balance before `next`,
// rounded to the cent, goes to receivables when positive and to payables as its absolute value
// otherwise; for example a balance of -30 adds 30 to payables.
MonthFigures replay(const RandomBooks &books, int year, int month)
{
    const QDate first(year, month, 1);
    const QDate next = first.addMonths(1);
    MonthFigures f;
    for (const BookedEntry &b : books.entries) {
        // This check comes before the month filter because the month-end stock value includes
        // movements from every earlier month. Money entries carry no stock.
        if (b.kind != BookedEntry::Money && b.date < next) {
            f.stockValue += b.stockDelta;
            ++f.stockMovementsUpToEnd;
        }
        if (b.date < first || b.date >= next)
            continue;
        f.received += b.received;
        f.paid += b.paid;
        switch (b.kind) {
        case BookedEntry::Sale:
            f.sell += b.trade;
            f.sellCost += b.cost;
            ++f.tradeRecords;
            break;
        case BookedEntry::ClientReturn:
            f.clientRefund += b.trade;
            f.returnCost += b.cost;
            ++f.tradeRecords;
            break;
        case BookedEntry::SupplierReturn:
            f.supplierRefund += b.trade;
            f.supplierReturnCost += b.cost;
            ++f.tradeRecords;
            break;
        case BookedEntry::Loss:
            f.loss += b.cost;
            break;
        case BookedEntry::Money:
            if (!isSettlement(b.incomeType))
                (b.amount > 0 ? f.otherIncome : f.otherPay) += b.amount;
            break;
        // Purchases and stock changes only move stock and money, and both are already counted
        // above the switch.
        case BookedEntry::Purchase:
        case BookedEntry::StockChange:
            break;
        }
    }
    for (auto it = books.postings.cbegin(); it != books.postings.cend(); ++it) {
        const double balance = RoundCents(books.BalanceBefore(it.key(), next));
        (balance > 0 ? f.receivables : f.payables) += std::fabs(balance);
    }
    return f;
}

class StatementsAgreementTest : public ::testing::TestWithParam<std::tuple<Engine, unsigned>>
{
};

// Random movements and money entries over two years, booked in random date
// order up to "today"; every month's statements then agree with the records
// and with each other.
TEST_P(StatementsAgreementTest, EveryMonthAgreesWithTheRecords)
{
    // The skip must run before TestDatabase is built for an engine that is not available.
    const auto [engine, seed] = GetParam();
    LUMORA_SKIP_WITHOUT_ENGINE(engine);
    TestDatabase tdb(engine);
    RandomBooks books(seed);
    PdtStockDao ledger;
    const QDate start(2022, 1, 1), today(2023, 10, 15);
    const int span = int(start.daysTo(today));
    // Dates are drawn at random, so many bookings are back-dated behind ones already made, and the
    // ledger must walk later months.
    for (int step = 0; step < 300; ++step)
        books.BookOne(ledger, start.addDays(books.uniform(0, span)));

    FinanceDao finance;
    StatisticsDao statistics;
    // The live stock value is read once, after all bookings; it is expected for today's month and
    // every later one.
    DbRows live = BaseDao().Select("select COALESCE(sum(PdtCount * PdtPrice), 0) from PdtCount");
    ASSERT_TRUE(live.next());
    const double liveStock = live.value(0).toDouble();
    live.finish();

    for (int year : {2022, 2023}) {
        const auto profit = figures(statistics.GetProfitTableSql(year));
        const auto summary = figures(finance.GetYearSummarySql(year));
        ASSERT_EQ(profit.size(), 12);
        ASSERT_EQ(summary.size(), 12);
        for (int month = 1; month <= 12; ++month) {
            SCOPED_TRACE(QStringLiteral("%1-%2").arg(year).arg(month).toStdString());
            const MonthFigures f = replay(books, year, month);
            const QDate first(year, month, 1), last = first.addMonths(1).addDays(-1);

            // The profit table against the records.
            const QList<double> &p = profit[month - 1];
            const QList<double> expected{f.sell, f.sellCost, f.clientRefund, f.returnCost, f.supplierRefund,
                                         f.supplierReturnCost, f.otherIncome, f.otherPay, f.loss};
            // Half a cent per trade record, plus 1e-6; for example, 4 trade records give 0.020001.
            const double tolerance = 0.005 * f.tradeRecords + 1e-6;
            double total = 0;
            // The ten sums are p[0] to p[9]: nine figures with their stored signs, then the
            // profit, which must equal their plain sum.
            for (int c = 0; c < 9; ++c) {
                total += expected[c];
                // Sales amounts, refunds, money and losses are exact; costs
                // are what remains of a profit rounded to the cent.
                const bool fromProfit = c == 1 || c == 3 || c == 5;
                EXPECT_NEAR(p[c], expected[c], fromProfit ? tolerance : 1e-6) << "column " << c + 1;
            }
            EXPECT_NEAR(p[9], total, tolerance);

            // The summary's money against the money queries and the records.
            const double in = sumRow(finance.GetIncomeQuerySql(first, last, StatMode::PerRecord));
            const double out = sumRow(finance.GetExpenseQuerySql(first, last, StatMode::PerRecord));
            const QList<double> &s = summary[month - 1];
            // The summary's columns after the label are spending, income, payables and
            // receivables, in that order.
            EXPECT_NEAR(s[0], out, 1e-6);
            EXPECT_NEAR(s[1], in, 1e-6);
            EXPECT_NEAR(out, f.paid, 1e-6);
            EXPECT_NEAR(in, f.received, 1e-6);
            EXPECT_NEAR(s[2], f.payables, 1e-6);
            EXPECT_NEAR(s[3], f.receivables, 1e-6);

            // The balance sheet closing this month.
            const auto [openYear, openMonth] = StatisticsDao::OpeningMonth(year, month);
            const auto sheet = figures(statistics.GetBalanceSheetSql(openYear, openMonth, year, month, today));
            ASSERT_EQ(sheet.size(), 2);
            const QList<double> &b = sheet[1];
            EXPECT_NEAR(b[0], in - out, 1e-6);
            EXPECT_NEAR(b[1], f.receivables, 1e-6);
            EXPECT_NEAR(b[4], f.payables, 1e-6);
            EXPECT_NEAR(b[3], b[0] + b[1] + b[2], 1e-6);
            EXPECT_NEAR(b[5], b[3] - b[4], 1e-6);
            EXPECT_DOUBLE_EQ(b[3], b[6]);
            // Months before today's month use their own stock row, allowing half a cent per
            // movement so far; today's month and later show the live stock rounded to the cent.
            if (first < QDate(today.year(), today.month(), 1))
                EXPECT_NEAR(b[2], f.stockValue, 0.005 * (f.stockMovementsUpToEnd + 1) + 1e-6);
            else
                EXPECT_NEAR(b[2], RoundCents(liveStock), 1e-6);
            // For January 2022 the opening month has no entries, so both figures must be 0.
            const MonthFigures before = replay(books, openYear, openMonth);
            EXPECT_NEAR(sheet[0][1], before.receivables, 1e-6);
            EXPECT_NEAR(sheet[0][4], before.payables, 1e-6);
        }
    }
}

// Two engines times two seeds make four runs.
INSTANTIATE_TEST_SUITE_P(EnginesAndSeeds, StatementsAgreementTest,
                         ::testing::Combine(::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                                            ::testing::Values(7u, 1234u)),
                         [](const auto &info) { return EngineAndSeedName(info); });

} // namespace

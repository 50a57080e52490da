/*
 * Two threads, each on its own named connection to one PostgreSQL test database, book 40 sales and
 * 40 client receipts of the same product for the same client at once. The test then reads the
 * stock row, the client balance, the month history and the month cost value to check that no
 * update was lost. It is skipped when no server is configured.
 */
#include "BaseDao.h"
#include "DBMgr.h"
#include "DbConnector.h"
#include "PdtStockDao.h"
#include "TestDatabase.h"

#include <QSqlQuery>
#include <atomic>
#include <gtest/gtest.h>
#include <thread>

namespace {

// Two computers sell the same product to the same client at the same time:
// every sale must reach the stock row, the month value and the account.
TEST(LedgerConcurrency, TwoConnectionsBookingTheSameRowsLoseNoUpdate)
{
    if (!TestDatabase::ServerConfigured())
        GTEST_SKIP() << "LUMORA_TEST_PG is not set";
    TestDatabase tdb(SqlDialect::Engine::PostgreSQL);
    const QDate day = QDate::currentDate();
    // The opening purchase of 1000 at 5 sets the stock the sales draw on. The final checks expect
    // 1000 - 2 * 40 = 920 left and a month value of 920 * 5 = 4600.
    PdtStockDao().SavePurchase("P01", "1:3", 1000, 5, 0, 5000, "红", 7, 1, day, "", {}, {});

    constexpr int perComputer = 40;
    std::atomic<int> failures{0};
    auto computer = [&](int index) {
        const QString name = QStringLiteral("computer-%1").arg(index);
        {
            // Each thread opens its own connection under a distinct name, because one Qt database
            // connection must not be shared between threads. The inner block ends db and dao
            // before the name is released.
            QSqlDatabase db = DbConnector::OpenExisting(DbLocation::Parse(tdb.location()), QString(), name);
            PdtStockDao dao(db);
            for (int i = 0; i < perComputer; ++i) {
                try {
                    dao.SaveSale("P01", "1:3", 1, 9, 0, 0, "红", 1, day, 1, 5, "", {}, {});
                    // Each pass adds a net 8 to client 5's balance (9 - 1), so the 80 passes are
                    // expected to total 640.
                    dao.SaveOtherIncome(day, 42, 1, 5, -1, -1, 1, "");
                } catch (...) {
                    // An exception is counted rather than left to escape, so the thread still
                    // releases its connection and the count is checked after both threads join.
                    ++failures;
                }
            }
        }
        ReleaseConnection(name);
    };
    std::thread a(computer, 1);
    std::thread b(computer, 2);
    a.join();
    b.join();

    EXPECT_EQ(failures.load(), 0);
    BaseDao reader;
    DbRows stock = reader.Select("select PdtCount from PdtCount where PdtCode = 'P01'");
    ASSERT_TRUE(stock.next());
    EXPECT_EQ(stock.value(0).toDouble(), 1000 - 2 * perComputer);
    DbRows balance = reader.Select("select ShouldIncomeAmount from ShouldIncomeAmount where ClientId = 5");
    ASSERT_TRUE(balance.next());
    EXPECT_DOUBLE_EQ(balance.value(0).toDouble(), 2 * perComputer * (9 - 1));
    DbRows history = reader.Select("select count(*), max(ShouldIncomeAmount) from ShouldIncomeHistory where ClientId = 5");
    ASSERT_TRUE(history.next());
    // Both computers book in the same month, so their bookings must share one history row rather
    // than each adding their own.
    EXPECT_EQ(history.value(0).toInt(), 1);
    EXPECT_DOUBLE_EQ(history.value(1).toDouble(), 2 * perComputer * 8);
    DbRows cost = reader.Select(QStringLiteral("select PdtPrice from PdtCost where CostYear = %1 and CostMonth = %2")
                                       .arg(day.year())
                                       .arg(day.month()));
    ASSERT_TRUE(cost.next());
    EXPECT_DOUBLE_EQ(cost.value(0).toDouble(), (1000 - 2 * perComputer) * 5);
}

} // namespace

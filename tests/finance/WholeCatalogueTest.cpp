// The lists of the whole catalogue ("所有类别") hold every record, also of
// products since deleted from the tree, so their sums equal the statements
// over the same period.

#include "NumberFormat.h"
#include "PdtCountQryDao.h"
#include "PdtDefineInfo.h"
#include "PdtStockDao.h"
#include "RecordQueryKit.h"
#include "StatisticsDao.h"
#include "TestDatabase.h"

#include <gtest/gtest.h>

namespace {

using Engine = SqlDialect::Engine;
using namespace RecordQueryKit;

class WholeCatalogueTest : public ::testing::TestWithParam<Engine>
{
protected:
    void SetUp() override
    {
        LUMORA_SKIP_WITHOUT_ENGINE(GetParam());
        m_db = std::make_unique<TestDatabase>(GetParam());
        AddSmallRegisters();
        PdtStockDao ledger;
        // March 2024: each trade for a product that stays (P0101) and for
        // one deleted afterwards (P0201), with its style name stored.
        for (const char *code : {"P0101", "P0201"}) {
            const bool kept = QLatin1String(code) == QLatin1String("P0101");
            const double k = kept ? 1 : 1.37;
            ledger.SavePurchase(code, "1:3", 20, 7.33 * k, 1.5, 100, "红", 1, 1, march.addDays(-5), "", {}, {});
            ledger.SaveSale(code, "1:3", 6, 12.1 * k, 0.4, 50, "红", 1, march, 1, 2, "", {}, {});
            ledger.SaveClientReturn(code, "1:3", 2, 11.9 * k, 0.3, 10, "红", 1, march, 1, 2, "", {}, {});
            ledger.SaveSupplierReturn(code, "1:3", 3, 7 * k, 0.2, 12, "红", 2, 1, march.addDays(1), "", {}, {});
        }
        // The product leaves the tree, and so does its category.
        BaseDao().ExecSql("delete from ProductDefine where PdtCode in ('P0201', 'P02')");
    }

    static QList<double> sumRow(const QString &sql)
    {
        QList<double> out;
        const QList<Row> result = rows(sql);
        for (const QVariant &v : result.constLast())
            out << v.toDouble();
        return out;
    }

    std::unique_ptr<TestDatabase> m_db;
    const QDate march{2024, 3, 12};
};

TEST_P(WholeCatalogueTest, ListsEveryRecordAndAddsUpToTheStatements)
{
    const ProductNodeFilter all = PdtDefineInfo::Root().Filter();
    ASSERT_TRUE(all.IsWholeCatalogue());
    const QDate first(2024, 3, 1), last(2024, 3, 31);

    // Every record is listed, the deleted product's under its code and style name.
    for (const TradeShape &t : kTrades) {
        SCOPED_TRACE(t.name);
        const QList<Row> result = rows(querySql(t.trade, all, first, last));
        ASSERT_EQ(result.size(), 3);
        QStringList codes;
        for (const Row &r : result)
            if (!isSum(r)) {
                codes << r[1].toString();
                EXPECT_EQ(r[3].toString(), QStringLiteral("红"));
            }
        EXPECT_EQ(codes, QStringList({"P0201", "P0101"}));
    }

    const auto profit = rows(StatisticsDao().GetProfitTableSql(2024))[2];   // March
    const auto money = rows(FinanceDao().GetYearSummarySql(2024))[2];
    const auto p = [&profit](int column) { return profit[column].toDouble(); };

    const QList<double> sales = sumRow(querySql(Trade::Sale, all, first, last));
    EXPECT_NEAR(sales[6] - sales[7], p(1), 1e-6);                 // 销售额
    EXPECT_NEAR(-(sales[6] - sales[7] - sales[8]), p(2), 1e-6);   // 销售成本
    const QList<double> returns = sumRow(querySql(Trade::ClientReturn, all, first, last));
    EXPECT_NEAR(-returns[6] - returns[7], p(3), 1e-6);            // 顾客退货金额
    EXPECT_NEAR(returns[6] + returns[7] + returns[8], p(4), 1e-6);
    const QList<double> back = sumRow(querySql(Trade::SupplierReturn, all, first, last));
    EXPECT_NEAR(back[8] + back[9], p(5), 1e-6);                   // 采购退货金额
    EXPECT_NEAR(-(back[8] + back[9]) + back[7], p(6), 1e-6);
    const QList<double> purchases = sumRow(querySql(Trade::Purchase, all, first.addDays(-30), last));
    // Money paid and received in March (the purchases were in March too).
    EXPECT_NEAR(purchases[8] + returns[9], money[1].toDouble(), 1e-6);
    EXPECT_NEAR(sales[9] + back[8], money[2].toDouble(), 1e-6);

    // The current stock of the whole catalogue is the stock the balance sheet counts.
    const QList<double> stock = sumRow(PdtCountQryDao().CurrentStockQuery(all));
    const auto sheet = rows(StatisticsDao().GetBalanceSheetSql(2024, 2, 2024, 3, last));
    EXPECT_NEAR(RoundCents(stock[5]), sheet[1][3].toDouble(), 1e-6);
    EXPECT_EQ(rows(PdtCountQryDao().CurrentStockQuery(all)).size(), 3);
}

// A category still walks its own subtree: the deleted product is in no
// category's list.
TEST_P(WholeCatalogueTest, ACategoryListsOnlyWhatIsBelowIt)
{
    for (const TradeShape &t : kTrades) {
        SCOPED_TRACE(t.name);
        EXPECT_EQ(recordIds(rows(querySql(t.trade, {"P01", true, {}}, march.addDays(-30), march.addDays(30)))).size(),
                  1);
        EXPECT_TRUE(recordIds(rows(querySql(t.trade, {"P02", true, {}}, march.addDays(-30), march.addDays(30))))
                        .isEmpty());
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, WholeCatalogueTest, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         [](const auto &info) { return TestDatabase::EngineName(info.param).toStdString(); });

} // namespace

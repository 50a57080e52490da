// The chart statements on each engine: twelve months in order, the period of
// a pie, what is left out for lack of a catalogue or code row, and the stock
// of a category's real subtree or of a product's style variants.

#include "ChartShop.h"
#include "StatisticsDao.h"
#include "TestDatabase.h"

#include <gtest/gtest.h>

namespace {

using Engine = SqlDialect::Engine;
using Points = QList<ChartPoint>;

class ChartStatementsTest : public ::testing::TestWithParam<Engine>
{
protected:
    void SetUp() override
    {
        LUMORA_SKIP_WITHOUT_ENGINE(GetParam());
        m_db = std::make_unique<TestDatabase>(GetParam());
        ChartShop::Book();
    }

    // Each row as "label|value", the value empty when NULL.
    static QStringList texts(const QString &sql)
    {
        DbRows q = BaseDao().Select(sql);
        QStringList out;
        while (q.next()) {
            EXPECT_EQ(q.record().count(), 2) << sql.toStdString();
            out << q.value(0).toString() + "|" + (q.value(1).isNull() ? QString() : QString::number(q.value(1).toDouble()));
        }
        return out;
    }

    static QStringList months(const QMap<int, QString> &amounts)
    {
        QStringList out;
        for (int m = 1; m <= 12; ++m)
            out << QString::number(m) + "|" + amounts.value(m);
        return out;
    }

    std::unique_ptr<TestDatabase> m_db;
};

TEST_P(ChartStatementsTest, MonthlySalesAndProfitGiveTwelveMonthsOfTheYear)
{
    StatisticsDao dao;
    EXPECT_EQ(texts(dao.GetMonthSalesAmountSql(2024)), months({{3, "170"}, {5, "60"}, {12, "10"}}));
    // Each month's profit is what its sales booked.
    const auto profit = [](const char *from, const char *to) {
        DbRows q = BaseDao().Select(QStringLiteral("select sum(PdtProfit) from PdtDecRecord where DecDate >= '%1' "
                                                   "and DecDate < '%2'").arg(from, to));
        EXPECT_TRUE(q.next());
        return QString::number(q.value(0).toDouble());
    };
    EXPECT_EQ(texts(dao.GetMonthProfitSql(2024)),
              months({{3, profit("2024-03-01", "2024-04-01")}, {5, profit("2024-05-01", "2024-06-01")},
                      {12, profit("2024-12-01", "2025-01-01")}}));
    EXPECT_EQ(profit("2024-05-01", "2024-06-01"), "40");   // 60 against the cost of 20
    // A year without sales: twelve months without amounts.
    EXPECT_EQ(texts(dao.GetMonthSalesAmountSql(2022)), months({}));
    EXPECT_EQ(texts(dao.GetMonthProfitSql(2022)), months({}));
    EXPECT_EQ(dao.ReadChartPoints(dao.GetMonthSalesAmountSql(2022), "Id", "SellAmount").size(), 12);
}

TEST_P(ChartStatementsTest, ProductAndSourcePiesCoverTheirPeriod)
{
    StatisticsDao dao;
    const struct
    {
        int year, month;
        QStringList products, sources;
    } cases[] = {
        // The whole year; the unknown code and the unknown source are missing.
        {2024, 0, {"T恤|160", "帽子|30", "围巾|10"}, {}},
        {2024, 3, {"T恤|100", "帽子|30"}, {"淘宝网|100", "实体店|30"}},
        {2024, 5, {"T恤|60"}, {"淘宝网|60"}},
        {2024, 12, {"围巾|10"}, {"淘宝网|10"}},
        {2024, 1, {}, {}},
        {2022, 0, {}, {}},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(texts(dao.GetProductSalesSql(c.year, c.month)), c.products) << c.year << "/" << c.month;
        if (c.month > 0) {
            EXPECT_EQ(texts(dao.GetSourceSalesSql(c.year, c.month)), c.sources) << c.year << "/" << c.month;
        }
    }
}

TEST_P(ChartStatementsTest, StockOfACategoryOrOfAProductsVariants)
{
    StatisticsDao dao;
    const ProductNodeFilter clothes{"P10", true, {}};
    // One row per product of the subtree (the sub-category's too), not 帽子
    // although its code begins with P10.
    EXPECT_EQ(texts(dao.GetStockDistributionSql(false, clothes)), QStringList({"T恤|6", "牛仔裤|6", "袜子|-2"}));
    EXPECT_EQ(texts(dao.GetStockDistributionSql(true, clothes)), QStringList({"牛仔裤|490", "T恤|120", "袜子|-6"}));
    const ProductNodeFilter all{"P", true, {}};
    EXPECT_EQ(texts(dao.GetStockDistributionSql(false, all)).size(), 5);

    // A product: one row per variant; the one without a name is kept with
    // an empty name, and so is the one with nothing left.
    const ProductNodeFilter jeans{"P10A01", false, {}};
    EXPECT_EQ(texts(dao.GetStockDistributionSql(false, jeans)), QStringList({"蓝色 S|3", "蓝色 M|2", "|1", "黑色 S|0"}));
    EXPECT_EQ(texts(dao.GetStockDistributionSql(true, jeans)), QStringList({"蓝色 S|240", "蓝色 M|160", "|90", "黑色 S|0"}));
    // A chosen style value keeps only its variants.
    const ProductNodeFilter blue{"P10A01", false, "1-%"};
    EXPECT_EQ(texts(dao.GetStockDistributionSql(false, blue)), QStringList({"蓝色 S|3", "蓝色 M|2"}));
    // A product without style groups has one variant without a name.
    const ProductNodeFilter shirt{"P1001", false, {}};
    EXPECT_EQ(texts(dao.GetStockDistributionSql(true, shirt)), QStringList({"|120"}));
    EXPECT_EQ(dao.ReadChartPoints(dao.GetStockDistributionSql(true, shirt), "Pdt_Name", "PdtCost"),
              Points({{"", 120}}));
}

INSTANTIATE_TEST_SUITE_P(Engines, ChartStatementsTest, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         [](const auto &info) { return TestDatabase::EngineName(info.param).toStdString(); });

} // namespace

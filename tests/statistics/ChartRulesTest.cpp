// What a pie shows of a statement's rows: nothing of zero or less, largest
// first, and at most twelve slices with the rest folded into "其他(N项)".

#include "ChartRules.h"

#include <gtest/gtest.h>

namespace {

QList<ChartPoint> numbered(int count, int first = 1)
{
    QList<ChartPoint> rows;
    for (int i = 0; i < count; ++i)
        rows.append({QStringLiteral("商品%1").arg(first + i, 2, 10, QLatin1Char('0')), double(first + i)});
    return rows;
}

TEST(ChartRulesTest, PieSlicesDropFoldAndOrder)
{
    const struct
    {
        const char *what;
        QList<ChartPoint> rows;
        int maxSlices;
        QList<ChartPoint> expected;
    } cases[] = {
        {"empty", {}, 12, {}},
        {"zero, negative and NaN left out",
         {{"甲", 0}, {"乙", -3}, {"丙", 5}, {"丁", std::nan("")}, {"戊", 0.004}},
         12,
         {{"丙", 5}, {"戊", 0.004}}},
        {"largest first, equal values by label", {{"b", 2}, {"a", 2}, {"c", 9}}, 12, {{"c", 9}, {"a", 2}, {"b", 2}}},
        {"exactly the limit is not folded", numbered(12), 12, [] {
             QList<ChartPoint> r = numbered(12);
             std::reverse(r.begin(), r.end());
             return r;
         }()},
        {"one over the limit folds the two smallest", numbered(13), 12, [] {
             QList<ChartPoint> r = numbered(11, 3);
             std::reverse(r.begin(), r.end());
             r.append({"其他(2项)", 1 + 2});
             return r;
         }()},
        {"many folded, negatives not counted",
         numbered(15) + QList<ChartPoint>{{"退货", -40}},
         4,
         {{"商品15", 15}, {"商品14", 14}, {"商品13", 13}, {"其他(12项)", 78}}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ChartRules::PieSlices(c.rows, c.maxSlices), c.expected) << c.what;
}

TEST(ChartRulesTest, FiguresAreMarkedWithSeparatorsAndAtMostTwoDecimals)
{
    const struct
    {
        double value;
        const char *text;
    } cases[] = {{0, "0"}, {12345.5, "12,345.5"}, {-80, "-80"}, {1234567.891, "1,234,567.89"}, {0.004, "0"},
                 {-0.004, "0"}, {2.675, "2.68"}, {1000, "1,000"}};
    for (const auto &c : cases)
        EXPECT_EQ(ChartRules::ChartFigure(c.value), QString::fromUtf8(c.text)) << c.value;
}

} // namespace

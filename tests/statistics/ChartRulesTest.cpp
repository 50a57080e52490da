// What a pie shows of a statement's rows: nothing of zero or less, largest
// first, and the chosen number of named slices with the rest folded into
// "其他(N项)"; where the marks of a pie go; how bar marks stand.

#include "ChartRules.h"

#include <QLineF>
#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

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
        int namedSlices;
        QList<ChartPoint> expected;
    } cases[] = {
        {"empty", {}, 12, {}},
        {"zero, negative and NaN left out",
         {{"甲", 0}, {"乙", -3}, {"丙", 5}, {"丁", std::nan("")}, {"戊", 0.004}},
         12,
         {{"丙", 5}, {"戊", 0.004}}},
        {"largest first, equal values by label", {{"b", 2}, {"a", 2}, {"c", 9}}, 12, {{"c", 9}, {"a", 2}, {"b", 2}}},
        {"exactly the named count is not folded", numbered(12), 12, [] {
             QList<ChartPoint> r = numbered(12);
             std::reverse(r.begin(), r.end());
             return r;
         }()},
        {"one over the named count folds the smallest", numbered(13), 12, [] {
             QList<ChartPoint> r = numbered(12, 2);
             std::reverse(r.begin(), r.end());
             r.append({"其他(1项)", 1});
             return r;
         }()},
        {"the default names eleven", numbered(15), ChartRules::DefaultNamedSlices, [] {
             QList<ChartPoint> r = numbered(11, 5);
             std::reverse(r.begin(), r.end());
             r.append({"其他(4项)", 1 + 2 + 3 + 4});
             return r;
         }()},
        {"many folded, negatives not counted",
         numbered(15) + QList<ChartPoint>{{"退货", -40}},
         3,
         {{"商品15", 15}, {"商品14", 14}, {"商品13", 13}, {"其他(12项)", 78}}},
        {"no count names every slice", numbered(3), 0, {{"商品03", 3}, {"商品02", 2}, {"商品01", 1}}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ChartRules::PieSlices(c.rows, c.namedSlices), c.expected) << c.what;
}

// The marks of a pie of radius 100 around (300, 250) in a 600 x 500 area:
// which slices get one, and that the marks never overlap, never touch the
// pie, never leave the area, and start on the rim at the middle of their
// slice.
TEST(ChartRulesTest, PieMarksGoWhereTheyFit)
{
    const QPointF centre(300, 250);
    const double radius = 100;
    const QRectF area(0, 0, 600, 500);
    const QSizeF word(60, 18);
    const auto same = [](int n, double v) { return QList<double>(n, v); };
    const auto sizes = [&](int n, QSizeF s = QSizeF(60, 18)) { return QList<QSizeF>(n, s); };
    const struct
    {
        const char *what;
        QList<double> values;
        QList<QSizeF> sizes;
        QRectF area;
        QList<int> marked; // the slices that get a mark
    } cases[] = {
        {"one slice: below the pie", {5}, sizes(1), area, {0}},
        {"two halves: one each side", {1, 1}, sizes(2), area, {0, 1}},
        {"slices under the least share get none",
         QList<double>{90} + same(20, 0.45) + QList<double>{3},
         sizes(22),
         area,
         {0, 21}},
        {"thirty equal slices: not all fit, the first placed first", same(30, 1), sizes(30, QSizeF(120, 18)), area,
         {}},
        {"no room beside the pie: no marks", {3, 2, 1}, sizes(3), QRectF(190, 140, 220, 220), {}},
        {"a mark too wide for the area is left out", {1, 1}, {QSizeF(60, 18), QSizeF(400, 18)}, area, {0}},
        {"no values", {}, {}, area, {}},
    };
    for (const auto &c : cases) {
        const QList<std::optional<ChartRules::PieMark>> marks =
            ChartRules::PlacePieMarks(c.values, centre, radius, c.sizes, c.area);
        ASSERT_EQ(marks.size(), c.values.size()) << c.what;
        QList<int> marked;
        double total = 0;
        for (double v : c.values)
            total += v;
        double start = 0;
        for (qsizetype i = 0; i < marks.size(); ++i) {
            const double middle = (start + c.values[i] / 2) / total * 2 * std::numbers::pi;
            start += c.values[i];
            if (!marks[i])
                continue;
            marked << int(i);
            const ChartRules::PieMark &m = *marks[i];
            EXPECT_TRUE(c.area.contains(m.box)) << c.what << " slice " << i;
            EXPECT_EQ(m.box.size(), c.sizes[i]) << c.what;
            // Clear of the disc: the box's nearest point is outside the rim.
            const QPointF nearest(std::clamp(centre.x(), m.box.left(), m.box.right()),
                                  std::clamp(centre.y(), m.box.top(), m.box.bottom()));
            EXPECT_GT(QLineF(centre, nearest).length(), radius) << c.what << " slice " << i;
            EXPECT_NEAR(m.rim.x(), centre.x() + radius * std::sin(middle), 1e-9) << c.what;
            EXPECT_NEAR(m.rim.y(), centre.y() - radius * std::cos(middle), 1e-9) << c.what;
            // Right half of the pie: the mark right of the centre line.
            EXPECT_EQ(m.box.left() > centre.x(), std::sin(middle) >= 0) << c.what << " slice " << i;
            EXPECT_GE(c.values[i] / total, ChartRules::MinMarkedShare) << c.what;
            for (qsizetype j = 0; j < i; ++j) {
                if (marks[j]) {
                    EXPECT_FALSE(marks[j]->box.intersects(m.box)) << c.what << " slices " << j << ", " << i;
                }
            }
        }
        if (QString::fromUtf8(c.what).startsWith(QStringLiteral("thirty"))) {
            // Crowded: some marks, not all; the slice drawn first is among them.
            EXPECT_GT(marked.size(), 4) << c.what;
            EXPECT_LT(marked.size(), 30) << c.what;
            EXPECT_TRUE(marked.contains(0)) << c.what;
        } else {
            EXPECT_EQ(marked, c.marked) << c.what;
        }
    }
    // One slice: its mark hangs below the pie, centred on its arm's line.
    const auto lone = ChartRules::PlacePieMarks({5}, centre, radius, {word}, area);
    ASSERT_TRUE(lone[0]);
    EXPECT_GT(lone[0]->box.top(), centre.y() + radius);
}

// Bar marks side by side while they keep a gap, upright once they would touch.
TEST(ChartRulesTest, BarMarksStandUprightWhenTheyWouldTouch)
{
    const struct
    {
        double slot;
        double widest;
        double angle;
    } cases[] = {{60, 40, 0}, {60, 54, 0}, {60, 55, -90}, {60, 120, -90}, {30, 0, 0}, {0, 10, -90}};
    for (const auto &c : cases)
        EXPECT_EQ(ChartRules::BarMarkAngle(c.slot, c.widest), c.angle) << c.slot << " " << c.widest;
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

#pragma once

#include <QList>
#include <QString>

// One bar or pie slice of a chart: its label and its value.
struct ChartPoint
{
    QString label;
    double value = 0;

    bool operator==(const ChartPoint &other) const = default;
};

// What a pie chart shows of a statement's rows, so that a pie stays
// readable: slices of zero or less are left out; the rest largest first (by
// label where equal); when more than `maxSlices` remain, the largest
// maxSlices - 1 are kept and the others become one slice "其他(N项)" holding
// their sum (N of them, always two or more).
namespace ChartRules {

constexpr int MaxPieSlices = 12;

QList<ChartPoint> PieSlices(QList<ChartPoint> rows, int maxSlices = MaxPieSlices);

// The label of the folded slice for `count` rows: "其他(15项)".
QString OthersLabel(int count);

// The label of a style variant that has no style name.
QString NoStyleLabel();

// A figure as charts mark it: group separators, at most two decimals, no
// trailing zeros ("12,345.5", "-80", "0").
QString ChartFigure(double value);

} // namespace ChartRules

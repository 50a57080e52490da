#pragma once

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <optional>

// One bar or pie slice of a chart: its label and its value.
struct ChartPoint
{
    QString label;
    double value = 0;

    bool operator==(const ChartPoint &other) const = default;
};

// The rules that keep a chart readable, whatever its rows.
namespace ChartRules {

// How many slices of a pie carry their own name unless the user chooses
// otherwise, and the choices offered.
constexpr int DefaultNamedSlices = 11;
constexpr int MinNamedSlices = 3;
constexpr int MaxNamedSlices = 20;

// What a pie shows of a statement's rows: slices of zero or less are left
// out; the rest largest first (by label where equal); when more than
// `namedSlices` remain, the largest namedSlices keep their names and the
// others become one last slice "其他(N项)" holding their sum. A count below
// 1 names every slice.
QList<ChartPoint> PieSlices(QList<ChartPoint> rows, int namedSlices = DefaultNamedSlices);

// The label of the folded slice for `count` rows: "其他(15项)".
QString OthersLabel(int count);

// The label of a style variant that has no style name.
QString NoStyleLabel();

// A figure as charts mark it: group separators, at most two decimals, no
// trailing zeros ("12,345.5", "-80", "0").
QString ChartFigure(double value);

// A slice narrower than this share of the pie carries no mark of its own
// (the legend names it).
constexpr double MinMarkedShare = 0.02;

// Where a pie slice's mark stands: its text box, the point on the rim at the
// middle of the slice, and the bend of the line from there to the box.
struct PieMark
{
    QRectF box;
    QPointF rim;
    QPointF bend;
};

// The marks of a pie whose slices hold `values` (all > 0, drawn clockwise
// from twelve o'clock in this order) around `centre` with `radius`, the
// mark of slice i needing `sizes[i]`, within `area`. Marks are placed
// largest slice first, each just outside the rim beside the middle of its
// slice (right of the centre line on the right half, left of it on the
// left), moved up or down by at most two of its heights where that makes
// room; a slice gets no mark when it is narrower than MinMarkedShare or no
// such place is free. So no two marks overlap, none touches the pie and
// every mark lies wholly inside `area`. Entry i is slice i's mark, or none.
QList<std::optional<PieMark>> PlacePieMarks(const QList<double> &values, const QPointF &centre, double radius,
                                            const QList<QSizeF> &sizes, const QRectF &area);

// The angle of the value marks above bars `slotWidth` pixels apart whose
// widest mark is `widestMark` pixels wide: 0 (level) when marks side by side
// keep `gap` pixels between them, else -90 (upright, reading upwards), so
// neighbouring marks never touch.
double BarMarkAngle(double slotWidth, double widestMark, double gap = 6);

} // namespace ChartRules

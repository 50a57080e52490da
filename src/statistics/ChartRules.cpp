/*
 * Turns statement rows into pie slices by dropping non-positive values, sorting, and folding the
 * tail into one "其他" slice. It also formats figures for marks, places pie marks around the disc so
 * they do not overlap, and chooses the angle of bar marks. The functions share no state;
 * PlacePieMarks expects values in the order the pie draws them, and the constants below set its
 * spacing.
 */
#include "ChartRules.h"

#include "NumberFormat.h"

#include <QLocale>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace ChartRules {

QList<ChartPoint> PieSlices(QList<ChartPoint> rows, int namedSlices)
{
    // Written as !(value > 0) so that NaN values are dropped as well as zero and negative ones.
    rows.removeIf([](const ChartPoint &p) { return !(p.value > 0); });
    std::stable_sort(rows.begin(), rows.end(), [](const ChartPoint &a, const ChartPoint &b) {
        // Equal values fall back to the label, so ties always come out in the same order.
        return a.value != b.value ? a.value > b.value : a.label < b.label;
    });
    if (namedSlices < 1 || rows.size() <= namedSlices)
        return rows;
    double rest = 0;
    for (qsizetype i = namedSlices; i < rows.size(); ++i)
        rest += rows[i].value;
    // Example: 15 rows with namedSlices 11 keep the first 11 and fold 4 into a last slice
    // "其他(4项)".
    const int folded = int(rows.size() - namedSlices);
    rows.resize(namedSlices);
    rows.append({OthersLabel(folded), rest});
    return rows;
}

QString OthersLabel(int count)
{
    return QStringLiteral("其他(%1项)").arg(count);
}

QString NoStyleLabel()
{
    return QStringLiteral("(无规格)");
}

QString ChartFigure(double value)
{
    // Example: 80.00 chops ".00" to "80", and 12345.50 chops one zero to "12,345.5".
    const double cents = RoundCents(value);
    QString text = QLocale(QLocale::English).toString(cents, 'f', 2);
    if (text.endsWith(QLatin1String(".00")))
        text.chop(3);
    else if (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    return text;
}

namespace {
// The line from the rim to a mark, and the room kept around marks.
constexpr double kArm = 14;
constexpr double kGap = 4;
constexpr double kPadding = 2;

// True when the box keeps `clearance` pixels away from the disc.
bool clearOfDisc(const QRectF &box, const QPointF &centre, double radius, double clearance)
{
    // Clamping the centre into the box gives the box's nearest point to the centre; a box covering
    // the centre has distance 0 and fails.
    const double x = std::clamp(centre.x(), box.left(), box.right());
    const double y = std::clamp(centre.y(), box.top(), box.bottom());
    return std::hypot(x - centre.x(), y - centre.y()) >= radius + clearance;
}
} // namespace

QList<std::optional<PieMark>> PlacePieMarks(const QList<double> &values, const QPointF &centre, double radius,
                                            const QList<QSizeF> &sizes, const QRectF &area)
{
    QList<std::optional<PieMark>> marks(values.size());
    double total = 0;
    for (double v : values)
        total += v > 0 ? v : 0;
    // With no positive total or no positive radius, every entry stays empty.
    if (!(total > 0) || !(radius > 0))
        return marks;

    // The middle of each slice, in radians clockwise from twelve o'clock.
    QList<double> middles(values.size());
    double start = 0;
    for (qsizetype i = 0; i < values.size(); ++i) {
        // A non-positive value gets a zero span but keeps its index, so middles stay aligned with
        // values and sizes.
        const double span = (values[i] > 0 ? values[i] : 0) / total * 2 * std::numbers::pi;
        middles[i] = start + span / 2;
        start += span;
    }
    // Largest first; equal ones in their order.
    QList<qsizetype> order(values.size());
    for (qsizetype i = 0; i < order.size(); ++i)
        order[i] = i;
    // Larger slices choose first, so they get the places nearest their slice.
    std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) { return values[a] > values[b]; });

    QList<QRectF> taken;
    for (qsizetype i : order) {
        // Example: with a total of 100, a value of 1.5 is a share of 0.015, below 0.02, so that
        // slice gets no mark.
        if (!(values[i] / total >= MinMarkedShare) || i >= sizes.size())
            continue;
        const QSizeF size = sizes[i];
        const double dx = std::sin(middles[i]);
        // Screen y grows downwards, so the cosine is negated to point up at angle 0.
        const double dy = -std::cos(middles[i]);
        const QPointF rim(centre.x() + radius * dx, centre.y() + radius * dy);
        const QPointF end(centre.x() + (radius + kArm) * dx, centre.y() + (radius + kArm) * dy);
        const bool right = dx >= 0;
        // The place beside the arm's end, then nearby places above and below.
        const double step = size.height() / 2;
        for (int k = 0; k <= 8; ++k) {
            // For k from 0 to 8 the shift runs 0, +1, −1, +2, −2, … up to ±4 half-heights, which
            // is at most two heights.
            const double shift = (k % 2 ? 1 : -1) * ((k + 1) / 2) * step;
            const double y = end.y() - size.height() / 2 + shift;
            const double x = right ? end.x() + kGap : end.x() - kGap - size.width();
            const QRectF box(QPointF(x, y), size);
            if (!area.contains(box) || !clearOfDisc(box, centre, radius, kGap))
                continue;
            // Only the candidate is padded, so accepted boxes keep at least kPadding apart.
            const QRectF padded = box.adjusted(-kPadding, -kPadding, kPadding, kPadding);
            if (std::any_of(taken.begin(), taken.end(), [&](const QRectF &t) { return t.intersects(padded); }))
                continue;
            taken.append(box);
            // The bend is level with the box's middle, so the line runs from the rim out to the
            // arm's end and then straight across to the box.
            marks[i] = PieMark{box, rim, QPointF(end.x(), box.center().y())};
            break;
        }
    }
    return marks;
}

double BarMarkAngle(double slotWidth, double widestMark, double gap)
{
    // Example: with slots 40 wide, a 30-pixel mark needs 36 and stays level (0), while a 36-pixel
    // mark needs 42 and stands upright (−90).
    return widestMark + gap <= slotWidth ? 0.0 : -90.0;
}

} // namespace ChartRules

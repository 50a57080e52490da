/*
 * Provides chart building blocks on Qt Charts: a styled chart view, a month bar chart, a pie with
 * its own placed marks, a spin box for the number of named slices, and helpers for label width,
 * window size and saving the chart as PNG. ShowMonthBars and ShowPie first clear the chart,
 * removing the helper object, series and axes left by an earlier call, and then add new ones. Each
 * helper is a QObject child of the chart, found again by object name. It listens to
 * plotAreaChanged so that pie marks or bar label room are recomputed from the ChartRules placement
 * rules whenever the plot area changes. PieMarks reads back the marks a PieMarker left visible.
 */
#include "ChartPieces.h"

#include "MessageSeam.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCoreApplication>
#include <QFileInfo>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QGraphicsPathItem>
#include <QGraphicsSimpleTextItem>
#include <QLegend>
#include <QLegendMarker>
#include <QLinearGradient>
#include <QPieSeries>
#include <QPieSlice>
#include <QPainterPath>
#include <QPixmap>
#include <QPointer>
#include <QRadialGradient>
#include <QScreen>
#include <QSpinBox>
#include <QValueAxis>
#include <QWidget>
#include <algorithm>

namespace ChartPieces {
namespace {

const QColor kBackground(253, 227, 159);
const QColor kBar(52, 120, 186);
const QColor kOthers(160, 160, 160);
// Distinct, calm colours that stay apart on the warm background.
const QColor kSliceColours[] = {
    QColor(52, 120, 186), QColor(230, 115, 40), QColor(60, 160, 90), QColor(200, 60, 70),
    QColor(140, 100, 180), QColor(30, 160, 170), QColor(210, 170, 30), QColor(150, 100, 70),
    QColor(220, 110, 170), QColor(100, 140, 60), QColor(90, 90, 160), QColor(180, 140, 110),
};

// A vertical gradient over each bar's own bounding box, lighter at the top and darker at the
// bottom.
QBrush topToBottom(const QColor &colour)
{
    QLinearGradient g(0, 0, 0, 1);
    g.setCoordinateMode(QGradient::ObjectBoundingMode);
    g.setColorAt(0, colour.lighter(150));
    g.setColorAt(1, colour.darker(115));
    return QBrush(g);
}

// A gradient from the centre of each slice's bounding box, lighter inside and darker toward the
// rim.
QBrush radial(const QColor &colour)
{
    QRadialGradient g(0.5, 0.5, 0.75);
    g.setCoordinateMode(QGradient::ObjectBoundingMode);
    g.setColorAt(0, colour.lighter(140));
    g.setColorAt(1, colour.darker(110));
    return QBrush(g);
}

// Object names under which clear and PieMarks find the helpers among the chart's direct children.
const char kMarkerName[] = "pieMarker";
const char kBarFitterName[] = "barFitter";

// The marks of one pie drawn on the chart, placed again whenever the plot
// area changes (ChartRules::PlacePieMarks).
class PieMarker : public QObject
{
public:
    // Makes one arm and one label per text, in slice order; index i ties slice i, arm i and label
    // i together.
    PieMarker(QChart *chart, QPieSeries *series, const QStringList &texts) : QObject(chart), m_chart(chart), m_series(series)
    {
        setObjectName(QString::fromLatin1(kMarkerName));
        for (const QString &text : texts) {
            auto *arm = new QGraphicsPathItem(chart);
            arm->setPen(QPen(QColor(90, 90, 90), 1));
            arm->setZValue(10);
            auto *label = new QGraphicsSimpleTextItem(text, chart);
            label->setFont(chart->font());
            label->setBrush(QColor(40, 40, 40));
            // Labels are drawn over the arms.
            label->setZValue(11);
            m_arms << arm;
            m_labels << label;
        }
        // Connected before the first Place, so every later change of the plot area moves the marks
        // with the pie.
        connect(chart, &QChart::plotAreaChanged, this, [this] { Place(); });
        Place();
    }
    // The marks are items of the chart, which deletes them with itself;
    // taking the pie away takes them away first.
    void RemoveMarks()
    {
        qDeleteAll(m_arms);
        qDeleteAll(m_labels);
        m_arms.clear();
        m_labels.clear();
    }

    void Place()
    {
        const QRectF plot = m_chart->plotArea();
        QList<double> values;
        QList<QSizeF> sizes;
        // m_series is a QPointer, so a series deleted elsewhere reads as null, and then every mark
        // is hidden.
        if (m_series) {
            for (const QPieSlice *slice : m_series->slices())
                values << slice->value();
        }
        for (const QGraphicsSimpleTextItem *label : m_labels)
            sizes << label->boundingRect().size();
        QList<std::optional<ChartRules::PieMark>> marks;
        // Placement needs a valid plot area and one value per label; otherwise marks stays empty
        // and every mark is hidden below.
        if (m_series && plot.isValid() && values.size() == m_labels.size()) {
            // The pie centre follows the series' relative position in the plot; e.g. a 600x400
            // plot at (0,0) with both positions 0.5 gives (300,200).
            const QPointF centre(plot.left() + plot.width() * m_series->horizontalPosition(),
                                 plot.top() + plot.height() * m_series->verticalPosition());
            // The radius is half the shorter side times the pie size: 400 / 2 * 0.56 = 112 for
            // that plot.
            const double radius = std::min(plot.width(), plot.height()) / 2 * m_series->pieSize();
            marks = ChartRules::PlacePieMarks(values, centre, radius, sizes, plot);
        }
        for (qsizetype i = 0; i < m_labels.size(); ++i) {
            // A label with no placement, or a missing entry, hides both the label and its arm.
            const bool shown = i < marks.size() && marks[i].has_value();
            m_labels[i]->setVisible(shown);
            m_arms[i]->setVisible(shown);
            if (!shown)
                continue;
            const ChartRules::PieMark &mark = *marks[i];
            m_labels[i]->setPos(mark.box.topLeft());
            // The arm runs from the rim point to the bend, then level to the label's near edge,
            // stopping 1 pixel short of the box.
            QPainterPath arm(mark.rim);
            arm.lineTo(mark.bend);
            // A label whose box starts at or right of the bend is on the right side, so the arm
            // ends at its left edge.
            const bool right = mark.box.left() >= mark.bend.x();
            arm.lineTo(right ? mark.box.left() - 1 : mark.box.right() + 1, mark.bend.y());
            m_arms[i]->setPath(arm);
        }
    }

    // Returns the visible labels with their boxes at their positions on the chart; hidden labels
    // are left out.
    QList<ShownMark> Shown() const
    {
        QList<ShownMark> out;
        for (const QGraphicsSimpleTextItem *label : m_labels) {
            if (label->isVisible())
                out << ShownMark{label->text(), QRectF(label->pos(), label->boundingRect().size())};
        }
        return out;
    }

private:
    QChart *m_chart;
    QPointer<QPieSeries> m_series;
    QList<QGraphicsPathItem *> m_arms;
    QList<QGraphicsSimpleTextItem *> m_labels;
};

// Keeps the value marks of bars apart (ChartRules::BarMarkAngle) and room
// above (and below) the bars for them, whenever the plot area changes.
class BarFitter : public QObject
{
public:
    // low and high are the smallest and largest bar values; ShowMonthBars starts both at 0, so
    // zero is always within them.
    BarFitter(QChart *chart, QBarSeries *series, QValueAxis *axis, double low, double high)
        : QObject(chart), m_chart(chart), m_series(series), m_axis(axis), m_low(low), m_high(high)
    {
        setObjectName(QString::fromLatin1(kBarFitterName));
        connect(chart, &QChart::plotAreaChanged, this, [this] { Fit(); });
        Fit();
    }

    void Fit()
    {
        // There is nothing to fit without a series, an axis or a bar set; only the first set is
        // measured.
        if (!m_series || !m_axis || m_series->barSets().isEmpty())
            return;
        const QBarSet *set = m_series->barSets().constFirst();
        const QFontMetricsF metrics(set->labelFont());
        double widest = 0;
        for (int i = 0; i < set->count(); ++i) {
            // Each value is formatted as the bar labels show it, in the chart's locale and with
            // the series' precision, to find the widest mark.
            const QString mark = m_chart->locale().toString(set->at(i), 'g', m_series->labelsPrecision());
            widest = std::max(widest, metrics.horizontalAdvance(mark));
        }
        const QRectF plot = m_chart->plotArea();
        // At least 1, so an empty set gives no division by zero; plot width per bar is the room
        // each mark has.
        const double bars = double(std::max<qsizetype>(1, set->count()));
        // Without a valid plot area, the marks stay level.
        const double angle = plot.isValid() ? ChartRules::BarMarkAngle(plot.width() / bars, widest) : 0.0;
        if (m_series->labelsAngle() != angle)
            m_series->setLabelsAngle(angle);
        // Room for a mark beyond the longest bar, in the axis's units.
        const double markLength = (angle == 0.0 ? metrics.height() : widest) + 8;
        // With no valid plot area, the height is taken as 400.
        const double height = plot.isValid() ? plot.height() : 400;
        // share is the mark's length against the rest of the plot height, capped at 0.6; e.g.
        // markLength 20 on height 420 gives 20 / 400 = 0.05.
        const double share = std::min(0.6, markLength / std::max(1.0, height - markLength));
        double low = m_low, high = m_high;
        // An all-zero year gets a span of 0 to 100, so the axis still has a scale.
        if (high <= low)
            high = low + 100;
        // The room is that share of the value span: a span of 1000 at share 0.05 adds 50.
        const double room = (high - low) * share;
        // Room is added below only when some value is negative and above only when the top is
        // positive; otherwise that end stays at 0.
        const double from = m_low < 0 ? m_low - room : 0;
        const double to = high > 0 ? high + room : 0;
        // m_from and m_to keep the computed ends before applyNiceNumbers adjusts them, so the axis
        // is reset only when the computed range changes.
        if (from != m_from || to != m_to) {
            m_from = from;
            m_to = to;
            m_axis->setRange(from, to);
            m_axis->applyNiceNumbers();
        }
    }

private:
    QChart *m_chart;
    QPointer<QBarSeries> m_series;
    QPointer<QValueAxis> m_axis;
    double m_low;
    double m_high;
    double m_from = 0;
    double m_to = 0;
};

// The PieMarker's items are deleted before the marker itself, because deleting the marker alone
// would leave them on the chart.
void clear(QChart *chart)
{
    if (auto *marker = chart->findChild<PieMarker *>(QString::fromLatin1(kMarkerName), Qt::FindDirectChildrenOnly)) {
        marker->RemoveMarks();
        delete marker;
    }
    delete chart->findChild<BarFitter *>(QString::fromLatin1(kBarFitterName), Qt::FindDirectChildrenOnly);
    // removeAllSeries also deletes the series; the axes are removed and deleted one by one.
    chart->removeAllSeries();
    for (QAbstractAxis *axis : chart->axes()) {
        chart->removeAxis(axis);
        delete axis;
    }
}

} // namespace

// The view is given the chart; ShowMonthBars or ShowPie fill it later.
QChartView *NewChartView(QWidget *parent, const QString &title, const QString &objectName)
{
    auto *chart = new QChart;
    chart->setTitle(title);
    QFont titleFont = chart->titleFont();
    titleFont.setBold(true);
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.3);
    chart->setTitleFont(titleFont);
    chart->setTitleBrush(QBrush(Qt::red));
    chart->setBackgroundBrush(kBackground);
    chart->setBackgroundPen(QPen(kBackground.darker(140), 1));
    chart->setBackgroundRoundness(0);
    // A Chinese locale with localized numbers, so axis and bar labels follow it.
    chart->setLocale(QLocale(QLocale::Chinese, QLocale::China));
    chart->setLocalizeNumbers(true);
    // No animation: each new series appears at once in its final state.
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->legend()->setVisible(true);

    auto *view = new QChartView(chart, parent);
    view->setObjectName(objectName);
    view->setRenderHint(QPainter::Antialiasing);
    view->setFrameShape(QFrame::Box);
    return view;
}

void ShowMonthBars(QChart *chart, const QList<ChartPoint> &months, const QString &seriesName,
                   const QString &unit)
{
    clear(chart);
    auto *set = new QBarSet(seriesName);
    set->setBrush(topToBottom(kBar));
    set->setPen(QPen(kBar.darker(130), 1));
    set->setLabelColor(QColor(40, 40, 40));
    QStringList categories;
    // Both start at 0, so the range always includes zero; e.g. values 120 and -30 give low -30 and
    // high 120.
    double low = 0, high = 0;
    for (const ChartPoint &p : months) {
        // Each category is the point's label with 月 appended.
        categories << p.label + QStringLiteral("月");
        set->append(p.value);
        low = std::min(low, p.value);
        high = std::max(high, p.value);
    }
    auto *series = new QBarSeries;
    series->append(set);
    series->setBarWidth(0.6);
    series->setLabelsVisible(true);
    series->setLabelsPosition(QAbstractBarSeries::LabelsOutsideEnd);
    // Precision 12 lets bar labels show values nearly in full.
    series->setLabelsPrecision(12);
    chart->addSeries(series);

    auto *months12 = new QBarCategoryAxis;
    months12->append(categories);
    chart->addAxis(months12, Qt::AlignBottom);
    series->attachAxis(months12);

    auto *amounts = new QValueAxis;
    // Axis labels are whole numbers followed by the unit.
    amounts->setLabelFormat(QStringLiteral("%.0f") + unit);
    chart->addAxis(amounts, Qt::AlignLeft);
    series->attachAxis(amounts);
    chart->legend()->setAlignment(Qt::AlignBottom);
    // An empty year still gets a scale; the room for the marks follows the
    // plot area.
    new BarFitter(chart, series, amounts, low, high);
}

QSpinBox *NewNamedSlicesBox(QWidget *parent)
{
    auto *box = new QSpinBox(parent);
    box->setObjectName(QStringLiteral("spnNamedSlices"));
    box->setAccessibleName(QStringLiteral("显示项数"));
    box->setRange(ChartRules::MinNamedSlices, ChartRules::MaxNamedSlices);
    box->setValue(ChartRules::DefaultNamedSlices);
    box->setSuffix(QStringLiteral(" 项"));
    box->setToolTip(QStringLiteral("饼图中单独列出的项数，其余合为“其他”"));
    return box;
}

QString SliceLabel(const ChartPoint &point, bool markValues)
{
    // A point with an empty label is named by ChartRules::NoStyleLabel.
    const QString name = point.label.isEmpty() ? ChartRules::NoStyleLabel() : point.label;
    return markValues ? name + QStringLiteral("：") + ChartRules::ChartFigure(point.value) : name;
}

void ShowPie(QChart *chart, const QList<ChartPoint> &rows, bool markValues, int namedSlices)
{
    clear(chart);
    auto *series = new QPieSeries;
    series->setPieSize(0.56);
    const QList<ChartPoint> slices = ChartRules::PieSlices(rows, namedSlices);
    // More positive rows than slices means PieSlices folded the rest, and the code treats the last
    // slice as that folded rest; e.g. 10 positive rows in 6 slices.
    const bool folded = std::count_if(rows.begin(), rows.end(), [](const ChartPoint &p) { return p.value > 0; })
        > slices.size();
    QStringList marks;
    int i = 0;
    for (const ChartPoint &p : slices) {
        auto *slice = new QPieSlice(SliceLabel(p, markValues), p.value);
        const bool others = folded && i == slices.size() - 1;
        // Colours repeat every twelve slices; the folded slice is grey.
        const QColor colour = others ? kOthers : kSliceColours[i % std::size(kSliceColours)];
        slice->setBrush(radial(colour));
        // The marks are drawn by the PieMarker, where they fit.
        slice->setLabelVisible(false);
        // A lone slice is the whole disc: no seam from the centre to its edge.
        slice->setPen(slices.size() > 1 ? QPen(Qt::white, 1) : QPen(Qt::NoPen));
        series->append(slice);
        // The marks take the slice labels, so they carry values only when markValues is set.
        marks << slice->label();
        ++i;
    }
    chart->addSeries(series);
    chart->legend()->setAlignment(Qt::AlignRight);
    // The legend names every slice with its value, marked or not.
    if (!markValues) {
        const QList<QLegendMarker *> markers = chart->legend()->markers(series);
        // Legend markers follow slice order, so each marker gets its slice's name with the value.
        for (int m = 0; m < markers.size() && m < slices.size(); ++m)
            markers[m]->setLabel(SliceLabel(slices[m], true));
    }
    // The marker becomes a child of the chart, and clear deletes it on the next call.
    new PieMarker(chart, series, marks);
}

QList<ShownMark> PieMarks(const QChart *chart)
{
    const auto *marker = chart->findChild<PieMarker *>(QString::fromLatin1(kMarkerName), Qt::FindDirectChildrenOnly);
    return marker ? marker->Shown() : QList<ShownMark>();
}

// Gives the widest slice label among the chart's pie series, in pixels for the given font; it is 0
// when the chart has no pie.
int WidestSliceLabel(const QChart *chart, const QFont &font)
{
    const QFontMetrics metrics(font);
    int widest = 0;
    for (QAbstractSeries *series : chart->series()) {
        if (auto *pie = qobject_cast<QPieSeries *>(series)) {
            for (const QPieSlice *slice : pie->slices())
                widest = std::max(widest, metrics.horizontalAdvance(slice->label()));
        }
    }
    return widest;
}

QSize BoundedByScreen(const QSize &wanted, const QWidget *window, const QSize &reserved)
{
    const QScreen *screen = window->screen();
    // Without a screen, the wanted size is returned unchanged.
    if (!screen)
        return wanted;
    // The room is the screen's available area less reserved, never taken below 400x300, so a small
    // screen cannot shrink the result under that.
    const QSize room = screen->availableGeometry().size() - reserved;
    return wanted.boundedTo(room.expandedTo(QSize(400, 300)));
}

QString SavePicture(QWidget *parent, QChartView *view, const QString &proposed)
{
    QString file = MessageSeam::Current().SaveFileName(parent, QStringLiteral("保存图片"), proposed,
                                                       QStringLiteral("PNG 图片 (*.png)"));
    // An empty file name ends the call without saving.
    if (file.isEmpty())
        return {};
    // A name not ending in png gets .png added: "chart.PNG" is kept, while "chart.jpg" becomes
    // "chart.jpg.png".
    if (QFileInfo(file).suffix().compare(QLatin1String("png"), Qt::CaseInsensitive) != 0)
        file += QStringLiteral(".png");
    // A chart lays itself out on posted events; the picture shows it laid out.
    QCoreApplication::sendPostedEvents();
    // On failure, an error names the file and an empty string is returned, as for an empty name.
    if (!view->grab().save(file, "PNG")) {
        MessageSeam::Current().Error(parent, QStringLiteral("图片保存失败：") + file);
        return {};
    }
    return file;
}

} // namespace ChartPieces

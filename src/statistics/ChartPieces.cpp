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
#include <QLegend>
#include <QLegendMarker>
#include <QLinearGradient>
#include <QPieSeries>
#include <QPieSlice>
#include <QPixmap>
#include <QRadialGradient>
#include <QScreen>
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

QBrush topToBottom(const QColor &colour)
{
    QLinearGradient g(0, 0, 0, 1);
    g.setCoordinateMode(QGradient::ObjectBoundingMode);
    g.setColorAt(0, colour.lighter(150));
    g.setColorAt(1, colour.darker(115));
    return QBrush(g);
}

QBrush radial(const QColor &colour)
{
    QRadialGradient g(0.5, 0.5, 0.75);
    g.setCoordinateMode(QGradient::ObjectBoundingMode);
    g.setColorAt(0, colour.lighter(140));
    g.setColorAt(1, colour.darker(110));
    return QBrush(g);
}

void clear(QChart *chart)
{
    chart->removeAllSeries();
    for (QAbstractAxis *axis : chart->axes()) {
        chart->removeAxis(axis);
        delete axis;
    }
}

} // namespace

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
    chart->setLocale(QLocale(QLocale::Chinese, QLocale::China));
    chart->setLocalizeNumbers(true);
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
    double low = 0, high = 0;
    for (const ChartPoint &p : months) {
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
    series->setLabelsPrecision(12);
    chart->addSeries(series);

    auto *months12 = new QBarCategoryAxis;
    months12->append(categories);
    chart->addAxis(months12, Qt::AlignBottom);
    series->attachAxis(months12);

    auto *amounts = new QValueAxis;
    // Room above the tallest bar for its mark; an empty year still gets a scale.
    if (high <= low)
        high = low + 100;
    const double room = (high - low) * 0.08;
    amounts->setRange(low < 0 ? low - room : 0, high > 0 ? high + room : 0);
    amounts->applyNiceNumbers();
    amounts->setLabelFormat(QStringLiteral("%.0f") + unit);
    chart->addAxis(amounts, Qt::AlignLeft);
    series->attachAxis(amounts);
    chart->legend()->setAlignment(Qt::AlignBottom);
}

QString SliceLabel(const ChartPoint &point, bool markValues)
{
    const QString name = point.label.isEmpty() ? ChartRules::NoStyleLabel() : point.label;
    return markValues ? name + QStringLiteral("：") + ChartRules::ChartFigure(point.value) : name;
}

void ShowPie(QChart *chart, const QList<ChartPoint> &rows, bool markValues)
{
    clear(chart);
    auto *series = new QPieSeries;
    series->setPieSize(0.56);
    const QList<ChartPoint> slices = ChartRules::PieSlices(rows);
    const bool folded = std::count_if(rows.begin(), rows.end(), [](const ChartPoint &p) { return p.value > 0; })
        > slices.size();
    int i = 0;
    for (const ChartPoint &p : slices) {
        auto *slice = new QPieSlice(SliceLabel(p, markValues), p.value);
        const bool others = folded && i == slices.size() - 1;
        const QColor colour = others ? kOthers : kSliceColours[i % std::size(kSliceColours)];
        slice->setBrush(radial(colour));
        slice->setLabelVisible(true);
        if (slices.size() > 1) {
            slice->setPen(QPen(Qt::white, 1));
            slice->setLabelArmLengthFactor(0.12);
        } else {
            // A lone slice is the whole disc: no seam from the centre to its
            // edge, and its mark inside it rather than on an arm pointing
            // nowhere in particular.
            slice->setPen(QPen(Qt::NoPen));
            slice->setLabelPosition(QPieSlice::LabelInsideHorizontal);
            slice->setLabelColor(Qt::white);
        }
        series->append(slice);
        ++i;
    }
    chart->addSeries(series);
    chart->legend()->setAlignment(Qt::AlignRight);
    // Slices marked with their names only still show their values in the
    // legend.
    if (!markValues) {
        const QList<QLegendMarker *> markers = chart->legend()->markers(series);
        for (int m = 0; m < markers.size() && m < slices.size(); ++m)
            markers[m]->setLabel(SliceLabel(slices[m], true));
    }
}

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
    if (!screen)
        return wanted;
    const QSize room = screen->availableGeometry().size() - reserved;
    return wanted.boundedTo(room.expandedTo(QSize(400, 300)));
}

QString SavePicture(QWidget *parent, QChartView *view, const QString &proposed)
{
    QString file = MessageSeam::Current().SaveFileName(parent, QStringLiteral("保存图片"), proposed,
                                                       QStringLiteral("PNG 图片 (*.png)"));
    if (file.isEmpty())
        return {};
    if (QFileInfo(file).suffix().compare(QLatin1String("png"), Qt::CaseInsensitive) != 0)
        file += QStringLiteral(".png");
    // A chart lays itself out on posted events; the picture shows it laid out.
    QCoreApplication::sendPostedEvents();
    if (!view->grab().save(file, "PNG")) {
        MessageSeam::Current().Error(parent, QStringLiteral("图片保存失败：") + file);
        return {};
    }
    return file;
}

} // namespace ChartPieces

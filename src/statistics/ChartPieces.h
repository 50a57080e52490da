#pragma once

#include "ChartRules.h"

#include <QList>
#include <QRectF>
#include <QSize>
#include <QString>

class QChart;
class QChartView;
class QFont;
class QSpinBox;
class QWidget;

// The pieces every chart window draws with: one look (the warm background,
// the bold red title, gradient bars and slices with their marks, the
// legend), the month bars, the pies and saving a chart as a picture.
namespace ChartPieces {

// A chart view holding an empty chart titled `title` in the common look,
// named `objectName` for tests and assistive tools.
QChartView *NewChartView(QWidget *parent, const QString &title, const QString &objectName);

// Replaces what `chart` shows by twelve bars, months 1 to 12 ("1月" ...),
// each marked with its value; the value axis reads "N" + `unit`. The marks
// stand level while they fit beside each other and upright otherwise
// (ChartRules::BarMarkAngle), with room kept above the bars for them; both
// follow the chart's plot area.
void ShowMonthBars(QChart *chart, const QList<ChartPoint> &months, const QString &seriesName,
                   const QString &unit);

// Replaces what `chart` shows by a pie of `rows` after the pie rules
// (ChartRules::PieSlices with `namedSlices`). The legend lists every slice
// with its value. Slices wide enough to carry a mark get one outside the
// rim (ChartRules::PlacePieMarks): its label, followed by its value when
// `markValues`; the marks are placed again whenever the chart's plot area
// changes, so they never overlap and are never cut off.
void ShowPie(QChart *chart, const QList<ChartPoint> &rows, bool markValues,
             int namedSlices = ChartRules::DefaultNamedSlices);

// The marks the pie of `chart` shows now: text and box in the chart's
// coordinates, in slice order.
struct ShownMark
{
    QString text;
    QRectF box;
};
QList<ShownMark> PieMarks(const QChart *chart);

// The box of "显示项数：" (spnNamedSlices): how many slices of a pie keep
// their names (ChartRules' bounds and default), the rest being "其他".
QSpinBox *NewNamedSlicesBox(QWidget *parent);

// The text a slice of `point` carries.
QString SliceLabel(const ChartPoint &point, bool markValues);

// The widest of the slice labels of `chart`'s pie in `font`, in pixels; 0
// without slices.
int WidestSliceLabel(const QChart *chart, const QFont &font);

// `wanted` made no larger than the available screen of `window` (less the
// room the window's own frame and panel take, `reserved`).
QSize BoundedByScreen(const QSize &wanted, const QWidget *window, const QSize &reserved);

// Asks for a file name through the message seam and writes a PNG picture
// of `view` there ("保存图片"); `proposed` is the name offered. Nothing
// happens when the dialog is cancelled; a picture that cannot be written
// is reported. Returns the file written, or empty.
QString SavePicture(QWidget *parent, QChartView *view, const QString &proposed);

} // namespace ChartPieces

/*
 * Draws the program's pictures in code and loads its icon from resources. LoginPicture paints a
 * 300x320 pixmap in layers: a diagonal blue gradient, a white glow fading out over 150 pixels
 * around the mark, the mark itself, and the product name and product line in two text rows below
 * it. drawMark takes every coordinate as a fraction of its box, so the mark scales to any box.
 */
#include "Artwork.h"

#include "ShippedTexts.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace Artwork {

namespace {
// A shopping bag with a rising line: the mark of the program.
void drawMark(QPainter &p, const QRectF &box, const QColor &bag, const QColor &line)
{
    // The handle's ends sit at 0.34 of the height and the body starts at 0.3, so the body drawn
    // after the handle covers its ends; the chart line is drawn last, over the body.
    const qreal w = box.width();
    const qreal h = box.height();
    QPainterPath handle;
    handle.moveTo(box.left() + w * 0.32, box.top() + h * 0.34);
    handle.cubicTo(box.left() + w * 0.32, box.top() + h * 0.05, box.left() + w * 0.68,
                   box.top() + h * 0.05, box.left() + w * 0.68, box.top() + h * 0.34);
    p.setPen(QPen(bag, w * 0.06, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawPath(handle);
    QPainterPath body;
    body.addRoundedRect(QRectF(box.left() + w * 0.14, box.top() + h * 0.3, w * 0.72, h * 0.62),
                        w * 0.08, w * 0.08);
    p.setPen(Qt::NoPen);
    p.setBrush(bag);
    p.drawPath(body);
    QPainterPath chart;
    chart.moveTo(box.left() + w * 0.26, box.top() + h * 0.78);
    chart.lineTo(box.left() + w * 0.42, box.top() + h * 0.62);
    chart.lineTo(box.left() + w * 0.54, box.top() + h * 0.7);
    chart.lineTo(box.left() + w * 0.74, box.top() + h * 0.48);
    p.setPen(QPen(line, w * 0.06, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(chart);
}
} // namespace

QPixmap LoginPicture()
{
    QPixmap pm(300, 320);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient bg(0, 0, 300, 320);
    bg.setColorAt(0, QColor(32, 68, 142));
    bg.setColorAt(1, QColor(52, 112, 196));
    p.fillRect(pm.rect(), bg);
    QRadialGradient glow(QPointF(150, 130), 150);
    glow.setColorAt(0, QColor(255, 255, 255, 60));
    glow.setColorAt(1, QColor(255, 255, 255, 0));
    p.fillRect(pm.rect(), glow);
    // The box runs from x 95 to 205, centred on 150 like the glow, and ends at y 180, above the
    // name row at 190.
    drawMark(p, QRectF(95, 60, 110, 120), QColor(255, 255, 255), QColor(255, 166, 48));
    QFont f = p.font();
    f.setPointSize(22);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRectF(0, 190, 300, 40), Qt::AlignCenter, ShippedTexts::ProductName());
    f.setPointSize(12);
    f.setBold(false);
    p.setFont(f);
    p.setPen(QColor(220, 232, 250));
    p.drawText(QRectF(0, 232, 300, 30), Qt::AlignCenter, ShippedTexts::ProductLine());
    return pm;
}

QIcon AppIcon()
{
    // The same pictures the desktop shows for the installed program.
    QIcon icon;
    // QIcon picks the nearest of these seven sizes for each use.
    for (int size : {16, 24, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/icons/%1x%1/io.lumora.Lumora.png").arg(size), QSize(size, size));
    return icon;
}

} // namespace Artwork

/*
 * Draws the pictures of the product tree with QPainter. An anonymous-namespace helper paints a
 * closed or open folder on a transparent 16-pixel canvas, and each public function builds its icon
 * once, on the first call, in a function-local static, so later calls return that same icon. The
 * header strip is drawn anew on each call: the open folder over a vertical blue gradient, followed
 * by a bold title.
 */
#include "PdtTreeIcons.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace {
constexpr int kSize = 16;

// The transparent fill is needed because a new QPixmap holds undefined pixels; only the shapes
// drawn afterwards should show.
QPixmap canvas()
{
    QPixmap pm(kSize, kSize);
    pm.fill(Qt::transparent);
    return pm;
}

// The back path has a tab at its top left, and the lighter front panel is painted over it: slanted
// to the right when open, full width when closed. Coordinates ending in .5 centre the 1-pixel pen
// on pixel rows, so antialiased edges stay crisp.
QPixmap folder(bool open)
{
    QPixmap pm = canvas();
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(150, 100, 20), 1));
    p.setBrush(QColor(240, 190, 70));
    QPainterPath back;
    back.moveTo(1.5, 3.5);
    back.lineTo(6.5, 3.5);
    back.lineTo(8, 5.5);
    back.lineTo(14.5, 5.5);
    back.lineTo(14.5, 13.5);
    back.lineTo(1.5, 13.5);
    back.closeSubpath();
    p.drawPath(back);
    p.setBrush(QColor(255, 218, 110));
    QPainterPath front;
    if (open) {
        front.moveTo(3.5, 7.5);
        front.lineTo(15.5, 7.5);
        front.lineTo(13, 13.5);
        front.lineTo(1.5, 13.5);
    } else {
        front.moveTo(1.5, 7.5);
        front.lineTo(14.5, 7.5);
        front.lineTo(14.5, 13.5);
        front.lineTo(1.5, 13.5);
    }
    front.closeSubpath();
    p.drawPath(front);
    return pm;
}
} // namespace

namespace PdtTreeIcons {

QIcon ClosedCategory()
{
    static const QIcon icon(folder(false));
    return icon;
}

QIcon OpenCategory()
{
    static const QIcon icon(folder(true));
    return icon;
}

QIcon Product()
{
    static const QIcon icon = [] {
        QPixmap pm = canvas();
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(34, 82, 151), 1));
        p.setBrush(QColor(120, 170, 230));
        p.drawRoundedRect(QRectF(2.5, 4.5, 11, 9), 1.5, 1.5);
        p.setBrush(QColor(200, 225, 250));
        p.drawRect(QRectF(5.5, 2.5, 5, 4));
        p.setPen(QPen(Qt::white, 1.2));
        p.drawLine(QPointF(5, 9.5), QPointF(11, 9.5));
        return QIcon(pm);
    }();
    return icon;
}

QPixmap Header(int width, int height)
{
    // qMax(1, ...) keeps the pixmap non-null for a zero or negative size. The folder is centred
    // vertically: for a height of 24 it is drawn at x 8, y (24 - 16) / 2 = 4, and the text starts
    // at x 30, to its right.
    QPixmap pm(qMax(1, width), qMax(1, height));
    QPainter p(&pm);
    QLinearGradient g(0, 0, 0, height);
    g.setColorAt(0, QColor(70, 126, 201));
    g.setColorAt(1, QColor(34, 82, 151));
    p.fillRect(pm.rect(), g);
    p.drawPixmap(8, (height - kSize) / 2, folder(true));
    p.setPen(Qt::white);
    QFont f = p.font();
    f.setBold(true);
    f.setPixelSize(13);
    p.setFont(f);
    p.drawText(QRect(30, 0, width - 34, height), Qt::AlignVCenter | Qt::AlignLeft,
               QStringLiteral("商品目录"));
    return pm;
}

} // namespace PdtTreeIcons

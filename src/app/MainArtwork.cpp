/*
 * Paints the main window's pictures into QPixmaps with QPainter, using one glyph routine and one
 * routine for rounded gradient plates. The glyph routine draws a module symbol in a 32-by-32
 * design box scaled onto any rectangle. The same drawing therefore serves the 25-pixel band icons,
 * the 36-pixel banner mark and the 80-pixel card. The panel, highlight and button pictures all use
 * the band and button sizes from MainArtwork.h, so a highlight drawn at a band's rectangle lines
 * up with the panel under it.
 */
#include "MainArtwork.h"

#include "ShippedTexts.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QStringList>

namespace MainArtwork {

namespace {
// The toolbar blue: the bottom colour of the normal function button.
const QColor kToolbar(34, 82, 151);
// The orange of the underlines in the banner, the panel heading and the module card.
const QColor kAccent(255, 166, 48);

void glyph(QPainter &p, int m, const QRectF &r, const QColor &color)
{
    p.save();
    p.translate(r.topLeft());
    // Scaling the painter maps the 32-unit design box onto r and scales the pen as well. For a
    // 25-pixel r the factor is 25/32 = 0.78125, so the 2.4-unit pen draws about 1.9 pixels wide.
    p.scale(r.width() / 32.0, r.height() / 32.0);
    QPen pen(color, 2.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    // Numbers 0 to 8 pick a drawing; 9 and every other number, 10 included, draw the gear.
    switch (m) {
    case 0: { // a tag
        QPainterPath tag;
        tag.moveTo(4, 16);
        tag.lineTo(16, 4);
        tag.lineTo(28, 4);
        tag.lineTo(28, 16);
        tag.lineTo(16, 28);
        tag.closeSubpath();
        p.drawPath(tag);
        p.drawEllipse(QPointF(22, 10), 2.2, 2.2);
        break;
    }
    case 1: // a cart
        p.drawPolyline(QPolygonF({QPointF(2, 5), QPointF(7, 5), QPointF(11, 21), QPointF(26, 21), QPointF(29, 10),
                                  QPointF(9, 10)}));
        p.drawEllipse(QPointF(13, 26), 2.2, 2.2);
        p.drawEllipse(QPointF(24, 26), 2.2, 2.2);
        break;
    case 2: // a truck
        p.drawRect(QRectF(2, 8, 17, 14));
        p.drawPolyline(QPolygonF({QPointF(19, 12), QPointF(25, 12), QPointF(30, 17), QPointF(30, 22), QPointF(19, 22)}));
        p.drawEllipse(QPointF(9, 25), 2.6, 2.6);
        p.drawEllipse(QPointF(24, 25), 2.6, 2.6);
        break;
    case 3: // shelves with boxes
        p.drawLine(QPointF(3, 28), QPointF(29, 28));
        p.drawLine(QPointF(3, 16), QPointF(29, 16));
        p.drawRect(QRectF(6, 19, 8, 8));
        p.drawRect(QRectF(17, 19, 8, 8));
        p.drawRect(QRectF(10, 6, 9, 9));
        break;
    case 4: // a coin with the yuan sign
        p.drawEllipse(QPointF(16, 16), 13, 13);
        p.drawPolyline(QPolygonF({QPointF(11, 8), QPointF(16, 15), QPointF(21, 8)}));
        p.drawLine(QPointF(16, 15), QPointF(16, 25));
        p.drawLine(QPointF(11, 17), QPointF(21, 17));
        p.drawLine(QPointF(11, 21), QPointF(21, 21));
        break;
    case 5: // a person
        p.drawEllipse(QPointF(16, 10), 6, 6);
        p.drawArc(QRectF(5, 18, 22, 20), 0, 180 * 16);
        break;
    case 6: // a factory
        p.drawPolyline(QPolygonF({QPointF(3, 28), QPointF(3, 14), QPointF(11, 19), QPointF(11, 14), QPointF(19, 19),
                                  QPointF(19, 6), QPointF(25, 6), QPointF(25, 28), QPointF(3, 28)}));
        break;
    case 7: // a headset
        p.drawArc(QRectF(5, 5, 22, 22), 0, 180 * 16);
        p.drawRoundedRect(QRectF(3, 15, 6, 10), 2, 2);
        p.drawRoundedRect(QRectF(23, 15, 6, 10), 2, 2);
        p.drawPolyline(QPolygonF({QPointF(26, 25), QPointF(26, 29), QPointF(18, 29)}));
        break;
    case 8: // bars
        p.drawLine(QPointF(3, 29), QPointF(29, 29));
        p.drawRect(QRectF(6, 18, 5, 10));
        p.drawRect(QRectF(14, 10, 5, 18));
        p.drawRect(QRectF(22, 4, 5, 24));
        break;
    default: { // a gear
        p.drawEllipse(QPointF(16, 16), 5, 5);
        // Eight teeth 45 degrees apart, each a radial stroke from radius 9 to 13 around (16,16).
        // Each is drawn in a rotated frame that save and restore undo before the next tooth.
        for (int i = 0; i < 8; ++i) {
            p.save();
            p.translate(16, 16);
            p.rotate(i * 45);
            p.drawLine(QPointF(0, -9), QPointF(0, -13));
            p.restore();
        }
        p.drawEllipse(QPointF(16, 16), 10, 10);
        break;
    }
    }
    // Restores the transform and pen so the caller keeps drawing in its own coordinates.
    p.restore();
}

void plate(QPainter &p, const QRectF &r, const QColor &top, const QColor &bottom, qreal radius)
{
    // The gradient runs from r's top edge to its bottom edge. The plate is only filled, with no
    // outline; callers that want an edge draw it themselves.
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    QPainterPath path;
    path.addRoundedRect(r, radius, radius);
    p.fillPath(path, g);
}
} // namespace

QPixmap ModuleGlyph(int module, int size)
{
    QPixmap pm(size, size);
    // A new QPixmap's content is undefined, so it is cleared first and only the glyph strokes end
    // up opaque.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    glyph(p, module, QRectF(0, 0, size, size), Qt::white);
    return pm;
}

QPixmap Banner(int width)
{
    QPixmap pm(width, BannerHeight);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // A horizontal gradient over the full width, then a white glow centred near the top left that
    // fades out at radius 260.
    QLinearGradient g(0, 0, width, 0);
    g.setColorAt(0, QColor(22, 50, 112));
    g.setColorAt(0.6, QColor(40, 92, 172));
    g.setColorAt(1, QColor(28, 62, 132));
    p.fillRect(pm.rect(), g);
    QRadialGradient glow(QPointF(120, 20), 260);
    glow.setColorAt(0, QColor(255, 255, 255, 50));
    glow.setColorAt(1, QColor(255, 255, 255, 0));
    p.fillRect(pm.rect(), glow);
    p.setPen(QPen(QColor(255, 255, 255, 25), 1));
    // Diagonal hatching every 14 pixels: each line rises from the bottom at x to the top at x +
    // 98. Starting at x = -98 covers the left edge as well.
    for (int x = -BannerHeight; x < width; x += 14)
        p.drawLine(x, BannerHeight, x + BannerHeight, 0);
    // The mark: a rounded square with a bag glyph.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 40));
    // The translucent square spans 22 to 82 horizontally; the 36-pixel glyph placed at 34,31 sits
    // 12 pixels inside it on every side.
    p.drawRoundedRect(QRectF(22, 19, 60, 60), 12, 12);
    // Glyph 1 is the cart drawing.
    glyph(p, 1, QRectF(34, 31, 36, 36), Qt::white);
    QFont f;
    f.setPixelSize(30);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    // Both texts come from ShippedTexts and are laid out left-aligned in fixed 420-pixel boxes to
    // the right of the mark.
    p.drawText(QRectF(98, 14, 420, 40), Qt::AlignLeft | Qt::AlignVCenter, ShippedTexts::ProductName());
    f.setPixelSize(17);
    f.setBold(false);
    p.setFont(f);
    p.setPen(QColor(214, 228, 250));
    p.drawText(QRectF(100, 52, 420, 30), Qt::AlignLeft | Qt::AlignVCenter, ShippedTexts::ProductLine());
    p.setPen(QPen(kAccent, 3));
    // A 100-pixel accent underline below the product line.
    p.drawLine(QPointF(100, 86), QPointF(200, 86));
    return pm;
}

QPixmap ModulePanel(const QStringList &moduleNames)
{
    QPixmap pm(PanelWidth, PanelHeight);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, PanelWidth, 0);
    g.setColorAt(0, QColor(26, 58, 124));
    g.setColorAt(1, QColor(36, 78, 152));
    p.fillRect(pm.rect(), g);
    p.setPen(QPen(QColor(255, 255, 255, 60), 1));
    // A one-pixel light line down the right edge sets the panel off from the area beside it.
    p.drawLine(PanelWidth - 1, 0, PanelWidth - 1, PanelHeight);
    QFont f;
    f.setPixelSize(15);
    f.setBold(true);
    p.setFont(f);
    p.setPen(QColor(200, 216, 244));
    p.drawText(QRectF(BandLeft + 6, 12, BandWidth, 28), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("功能模块"));
    p.setPen(QPen(kAccent, 2));
    p.drawLine(QPointF(BandLeft + 6, 42), QPointF(BandLeft + 60, 42));
    f.setPixelSize(16);
    f.setBold(false);
    p.setFont(f);
    // Band i starts at BandTop + 43·i, so ten names fill 52 to 482 of the 539-pixel height. Each
    // plate is inset 3 pixels at top and bottom, and the glyph number is the band index. The text
    // starts 50 pixels in, past the 25-pixel glyph placed at 12.
    for (int i = 0; i < moduleNames.size(); ++i) {
        const QRectF band(BandLeft, BandTop + BandHeight * i, BandWidth, BandHeight);
        plate(p, band.adjusted(0, 3, 0, -3), QColor(255, 255, 255, 22), QColor(255, 255, 255, 8), 6);
        glyph(p, i, QRectF(band.left() + 12, band.top() + 9, 25, 25), QColor(222, 232, 250));
        p.setPen(Qt::white);
        p.drawText(band.adjusted(50, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, moduleNames[i]);
    }
    return pm;
}

QPixmap ModuleHighlight(int module, const QString &name)
{
    QPixmap pm(BandWidth, BandHeight);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // Uses the panel band's layout (glyph at 12,9, text from 50), so drawn at BandRect it covers
    // the band exactly, in orange with bold text. The plate is inset 2 pixels rather than 3.
    plate(p, QRectF(0, 2, BandWidth, BandHeight - 4), QColor(255, 190, 80), QColor(230, 124, 24), 6);
    glyph(p, module, QRectF(12, 9, 25, 25), Qt::white);
    QFont f;
    f.setPixelSize(16);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRectF(50, 0, BandWidth - 50, BandHeight), Qt::AlignLeft | Qt::AlignVCenter, name);
    return pm;
}

QPixmap ModulePicture(int module, const QString &name, const QList<int> &offsets)
{
    const QSize size = ModulePictureSize;
    QPixmap pm(size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // The card with the module's glyph and name.
    const QRectF card(10, size.height() / 2.0 - 110, 170, 220);
    plate(p, card, QColor(52, 110, 196), QColor(30, 70, 146), 14);
    p.setPen(QPen(QColor(255, 255, 255, 90), 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(card, 14, 14);
    glyph(p, module, QRectF(card.center().x() - 40, card.top() + 36, 80, 80), Qt::white);
    QFont f;
    f.setPixelSize(22);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRectF(card.left(), card.top() + 130, card.width(), 40), Qt::AlignCenter, name);
    p.setPen(QPen(kAccent, 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(card.center().x() - 30, card.top() + 178), QPointF(card.center().x() + 30, card.top() + 178));
    // One connector from the card to each function button's place.
    const qreal trunkX = size.width() - 40;
    const qreal startY = card.center().y();
    p.setPen(QPen(QColor(160, 196, 245, 200), 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawLine(QPointF(card.right(), startY), QPointF(trunkX, startY));
    qreal top = startY;
    qreal bottom = startY;
    for (int offset : offsets) {
        // A connector meets the middle of its button: offset 59 gives y = 59 + 21.5 = 80.5. A
        // negative offset such as -3 still lands inside the picture, at y = 18.5.
        const qreal y = offset + ButtonHeight / 2.0;
        top = qMin(top, y);
        bottom = qMax(bottom, y);
        p.drawLine(QPointF(trunkX, y), QPointF(size.width(), y));
        p.setBrush(QColor(160, 196, 245));
        p.drawEllipse(QPointF(trunkX, y), 3.5, 3.5);
        p.setBrush(Qt::NoBrush);
    }
    // The trunk spans from the highest connector to the lowest and always includes the card's line
    // at startY. With offsets -3, 59 and 183 it runs from 18.5 to 230; with no offsets it has zero
    // length.
    p.drawLine(QPointF(trunkX, top), QPointF(trunkX, bottom));
    return pm;
}

QPixmap ContainerBackground(QSize size)
{
    QPixmap pm(size);
    QPainter p(&pm);
    QLinearGradient g(0, 0, 0, size.height());
    g.setColorAt(0, QColor(238, 243, 251));
    g.setColorAt(1, QColor(214, 225, 243));
    p.fillRect(pm.rect(), g);
    p.setPen(QPen(QColor(34, 82, 151, 30), 1));
    // Faint toolbar-blue rules every 24 pixels over a light top-to-bottom gradient. The gradient
    // fills the whole pixmap, so no transparent fill is needed first.
    for (int y = 0; y < size.height(); y += 24)
        p.drawLine(0, y, size.width(), y);
    return pm;
}

QPixmap FunctionButton(bool highlighted)
{
    QPixmap pm(ButtonWidth, ButtonHeight);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // The plate is inset 1 pixel left and right and 3 pixels top and bottom, so the outline and
    // its antialiasing stay inside the pixmap.
    const QRectF r(1, 3, ButtonWidth - 2, ButtonHeight - 6);
    // The highlighted plate uses ModuleHighlight's orange gradient; the normal one runs from a
    // lighter blue down to the toolbar blue.
    if (highlighted)
        plate(p, r, QColor(255, 190, 80), QColor(230, 124, 24), 8);
    else
        plate(p, r, QColor(70, 126, 201), kToolbar, 8);
    p.setPen(QPen(QColor(255, 255, 255, 110), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(r, 8, 8);
    return pm;
}

} // namespace MainArtwork

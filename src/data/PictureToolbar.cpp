/*
 * Draws the toolbar and its pictures entirely in code. PictureToolbar is a fixed-height frame in
 * the toolbar colour. AddPicture creates a ToolbarPicture with a pixmap from ArtPixmap, places it
 * in the next slot from the left, and forwards its click as Triggered. ToolbarPicture tracks
 * whether the mouse is over it and paints its own hover backdrop, pixmap and caption. ArtPixmap
 * paints each Art on a 32-unit grid that is scaled to the requested size.
 */
#include "PictureToolbar.h"

#include <QEnterEvent>
#include <QPainter>
#include <QPainterPath>

namespace {
// The size of one picture slot. The toolbar is 4 pixels taller than a picture, and slots are
// spaced 2 pixels apart.
constexpr int kPictureWidth = 64;
constexpr int kPictureHeight = 58;
constexpr int kMaxPictures = 10;

// A button painted by hand: the pixmap is centred above its caption, with a translucent rounded
// backdrop while the mouse is over it.
class ToolbarPicture : public QAbstractButton
{
public:
    ToolbarPicture(QWidget *parent, const QPixmap &pixmap, const QString &caption)
        : QAbstractButton(parent), m_pixmap(pixmap)
    {
        setText(caption);
        setAccessibleName(caption);
        setToolTip(caption);
        setCursor(Qt::PointingHandCursor);
        // A fixed size makes every slot equal, so AddPicture can place a picture from its index
        // alone.
        setFixedSize(kPictureWidth, kPictureHeight);
    }

protected:
    void enterEvent(QEnterEvent *e) override
    {
        // m_lifted follows the mouse; update() schedules a repaint so the shift and the backdrop
        // show at once.
        m_lifted = true;
        update();
        QAbstractButton::enterEvent(e);
    }
    void leaveEvent(QEvent *e) override
    {
        m_lifted = false;
        update();
        QAbstractButton::leaveEvent(e);
    }
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Lifted one pixel up and left under the mouse; back in place while pressed.
        const int shift = (m_lifted && !isDown()) ? -1 : 0;
        if (m_lifted) {
            p.setPen(Qt::NoPen);
            // The backdrop has alpha 50 while pressed and 30 otherwise, so pressing makes it
            // brighter.
            p.setBrush(QColor(255, 255, 255, isDown() ? 50 : 30));
            p.drawRoundedRect(rect().adjusted(1, 1, -1, -1), 4, 4);
        }
        // A 32-pixel pixmap in the 64-pixel button starts at x = (64 - 32) / 2 + 1 = 17, or at 16
        // while lifted.
        const int x = (width() - m_pixmap.width()) / 2 + 1 + shift;
        p.drawPixmap(x, 4 + shift, m_pixmap);
        p.setPen(Qt::white);
        QFont f = font();
        f.setPixelSize(12);
        p.setFont(f);
        // The caption goes in an 18-pixel band from y 38, below the pixmap drawn from y 4, and it
        // shifts together with the pixmap.
        p.drawText(QRect(shift + 1, 38 + shift, width(), 18), Qt::AlignCenter, text());
    }

private:
    QPixmap m_pixmap;
    bool m_lifted = false;
};
} // namespace

PictureToolbar::PictureToolbar(QWidget *parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("pnlToolbar"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(34, 82, 151));
    setPalette(pal);
    // This leaves a margin of 2 pixels above and below the 58-pixel pictures, which AddPicture
    // places at y 2.
    setFixedHeight(kPictureHeight + 4);
}

QAbstractButton *PictureToolbar::AddPicture(Art art, const QString &caption, const QString &objectName)
{
    // The eleventh and any later call add nothing and return null, so callers must check the
    // result.
    if (m_pictures.size() >= kMaxPictures)
        return nullptr;
    auto *picture = new ToolbarPicture(this, ArtPixmap(art), caption);
    picture->setObjectName(objectName);
    // Slot n starts at x = 4 + n * 66: the first slot at 4, the second at 70.
    picture->move(4 + int(m_pictures.size()) * (kPictureWidth + 2), 2);
    // Capturing the picture lets one Triggered signal tell which picture was clicked. With `this`
    // as the context object, the connection ends together with the toolbar.
    connect(picture, &QAbstractButton::clicked, this, [this, picture] { Q_EMIT Triggered(picture); });
    m_pictures << picture;
    // A child added after its parent is already visible is not shown automatically, so it is shown
    // here.
    picture->show();
    return picture;
}

QPixmap PictureToolbar::ArtPixmap(Art art, int size)
{
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // All drawing below uses 32×32 coordinates; scaling by size / 32 fits them to any size, for
    // example a factor of 0.5 for a 16-pixel pixmap.
    p.scale(size / 32.0, size / 32.0);
    const QColor white(255, 255, 255);
    const QColor amber(255, 190, 70);
    const QColor green(120, 210, 120);
    const QColor red(240, 110, 100);
    QPen pen(white, 2.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    // The page outline shared by Add and Edit: a rounded sheet filled with the given colour. The
    // brush is cleared afterwards so that later strokes draw unfilled.
    auto sheet = [&](const QColor &fill) {
        p.setBrush(fill);
        p.drawRoundedRect(QRectF(6, 3, 18, 24), 2, 2);
        p.setBrush(Qt::NoBrush);
    };
    switch (art) {
    case Art::Add:
        sheet(QColor(255, 255, 255, 40));
        p.setPen(QPen(green, 3.2, Qt::SolidLine, Qt::RoundCap));
        // A green plus centred at (22, 24), over the sheet's lower right corner.
        p.drawLine(QPointF(22, 18), QPointF(22, 30));
        p.drawLine(QPointF(16, 24), QPointF(28, 24));
        break;
    case Art::Edit:
        sheet(QColor(255, 255, 255, 40));
        p.setPen(QPen(amber, 3.2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(14, 26), QPointF(28, 12));
        break;
    case Art::Delete:
        p.setPen(QPen(red, 3.6, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(8, 8), QPointF(24, 24));
        p.drawLine(QPointF(24, 8), QPointF(8, 24));
        break;
    case Art::Export: {
        // Export: a green grid of two columns and three rows, with an amber arrow pointing right
        // across its lower edge.
        p.setBrush(QColor(90, 170, 100));
        p.setPen(QPen(white, 1.6));
        p.drawRoundedRect(QRectF(3, 5, 20, 22), 2, 2);
        p.drawLine(QPointF(3, 12), QPointF(23, 12));
        p.drawLine(QPointF(3, 19), QPointF(23, 19));
        p.drawLine(QPointF(12, 5), QPointF(12, 27));
        p.setPen(QPen(amber, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawLine(QPointF(18, 22), QPointF(29, 22));
        p.drawPolyline(QPolygonF({QPointF(25, 18), QPointF(29, 22), QPointF(25, 26)}));
        break;
    }
    case Art::Close:
        // Close: an outlined rectangle with a red arrow leaving it towards the right.
        p.drawRoundedRect(QRectF(4, 4, 16, 24), 2, 2);
        p.setPen(QPen(red, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawLine(QPointF(14, 16), QPointF(29, 16));
        p.drawPolyline(QPolygonF({QPointF(24, 11), QPointF(29, 16), QPointF(24, 21)}));
        break;
    case Art::Save:
        // Save: a translucent square with a filled strip at its top and an outlined box at its
        // bottom.
        p.setBrush(QColor(255, 255, 255, 40));
        p.drawRoundedRect(QRectF(4, 4, 24, 24), 3, 3);
        p.setBrush(white);
        p.drawRect(QRectF(10, 4, 12, 8));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(9, 17, 14, 11));
        break;
    case Art::Query:
        p.drawEllipse(QPointF(13, 13), 8, 8);
        p.setPen(QPen(amber, 3.6, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(19, 19), QPointF(28, 28));
        break;
    case Art::Refresh: {
        QPainterPath arc;
        // arcMoveTo puts the start on the circle at 60 degrees, so the path does not begin with a
        // line from the origin. The 280-degree sweep leaves a gap, and the filled arrowhead sits
        // at the arc's start.
        arc.arcMoveTo(QRectF(5, 5, 22, 22), 60);
        arc.arcTo(QRectF(5, 5, 22, 22), 60, 280);
        p.drawPath(arc);
        p.setBrush(white);
        p.drawPolygon(QPolygonF({QPointF(21, 2), QPointF(23, 10), QPointF(15, 9)}));
        break;
    }
    case Art::Mail:
        p.setBrush(QColor(255, 255, 255, 40));
        p.drawRoundedRect(QRectF(3, 8, 26, 18), 2, 2);
        p.drawPolyline(QPolygonF({QPointF(3, 9), QPointF(16, 19), QPointF(29, 9)}));
        break;
    case Art::Clear:
        p.drawRoundedRect(QRectF(5, 5, 22, 22), 3, 3);
        p.setPen(QPen(amber, 2.4, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(10, 16), QPointF(22, 16));
        break;
    case Art::Previous:
    case Art::Next: {
        // A photo with an arrow pointing the way of the page.
        p.setBrush(QColor(255, 255, 255, 40));
        p.drawRoundedRect(QRectF(6, 5, 20, 16), 2, 2);
        p.setBrush(Qt::NoBrush);
        p.drawPolyline(QPolygonF({QPointF(8, 19), QPointF(14, 12), QPointF(18, 16), QPointF(21, 13), QPointF(24, 19)}));
        // d is +1 for Next and -1 for Previous and mirrors the arrow about x 16: Next runs from 7
        // to 25 with its head at 25, Previous from 25 to 7.
        const double d = art == Art::Next ? 1 : -1;
        p.setPen(QPen(amber, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawLine(QPointF(16 - 9 * d, 27), QPointF(16 + 9 * d, 27));
        p.drawPolyline(QPolygonF({QPointF(16 + 5 * d, 23), QPointF(16 + 9 * d, 27), QPointF(16 + 5 * d, 31)}));
        break;
    }
    case Art::ZoomIn:
    case Art::ZoomOut:
        p.drawEllipse(QPointF(13, 13), 9, 9);
        p.setPen(QPen(amber, 3.6, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(20, 20), QPointF(28, 28));
        p.setPen(QPen(white, 2.6, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(9, 13), QPointF(17, 13));
        // ZoomIn and ZoomOut share the lens and the minus stroke; only ZoomIn adds the vertical
        // stroke that turns it into a plus.
        if (art == Art::ZoomIn)
            p.drawLine(QPointF(13, 9), QPointF(13, 17));
        break;
    case Art::ActualSize:
        // ActualSize: a translucent frame holding two green strokes shaped like the digit one,
        // with two small dots between them.
        p.setBrush(QColor(255, 255, 255, 40));
        p.drawRoundedRect(QRectF(3, 6, 26, 20), 2, 2);
        p.setPen(QPen(green, 2.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(QPolygonF({QPointF(8, 13), QPointF(10, 11), QPointF(10, 21)}));
        p.drawPolyline(QPolygonF({QPointF(20, 13), QPointF(22, 11), QPointF(22, 21)}));
        p.setBrush(green);
        p.drawEllipse(QPointF(16, 13.5), 0.8, 0.8);
        p.drawEllipse(QPointF(16, 18.5), 0.8, 0.8);
        break;
    }
    return pm;
}

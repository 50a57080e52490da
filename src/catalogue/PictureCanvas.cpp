/*
 * Shows a picture in a widget sized to the zoomed picture. Load and SetZoom reset or rebuild the
 * state and resize the widget. paintEvent draws either from the reduced copy (below 100 %) or from
 * the original, mapping the exposed rectangle back to picture pixels, and records those pixels in
 * m_lastSource.
 */
#include "PictureCanvas.h"

#include "PictureLoader.h"
#include "PictureZoom.h"

#include <QPaintEvent>
#include <QPainter>
#include <cmath>

PictureCanvas::PictureCanvas(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("imgPicture"));
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

void PictureCanvas::Load(const QString &file)
{
    // Loading resets the zoom to 100 and drops the reduced copy, because that copy was made from
    // the earlier picture.
    m_picture = file.isEmpty() ? QImage() : PictureLoader::Decode(file);
    m_reduced = QImage();
    m_zoom = PictureZoom::ActualSize;
    m_lastSource = QRectF();
    resize(ZoomedSize());
    update();
}

void PictureCanvas::SetZoom(int percent)
{
    m_zoom = percent;
    m_reduced = QImage();
    // A reduced copy is made only below 100 %, and once per zoom, so each paint copies pixels one
    // to one instead of smoothing the whole picture again. At or above 100 % no copy is kept.
    if (percent < PictureZoom::ActualSize && !m_picture.isNull())
        m_reduced = m_picture.scaled(ZoomedSize(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    resize(ZoomedSize());
    update();
}

QSize PictureCanvas::ZoomedSize() const
{
    if (m_picture.isNull())
        return QSize(0, 0);
    return QSize(PictureZoom::Scaled(m_picture.width(), m_zoom), PictureZoom::Scaled(m_picture.height(), m_zoom));
}

void PictureCanvas::paintEvent(QPaintEvent *event)
{
    if (m_picture.isNull())
        return;
    QPainter p(this);
    const QRect exposed = event->rect() & rect();
    if (exposed.isEmpty())
        return;
    if (!m_reduced.isNull()) {
        // Below 100 % the reduced copy is the size shown: draw it one to one.
        p.drawImage(exposed.topLeft(), m_reduced, exposed);
        m_lastSource = QRectF(exposed);
        return;
    }
    // The picture pixels under the exposed rectangle, widened to whole pixels,
    // and where they land at the zoom.
    const double scale = m_zoom / 100.0;
    // Example at 200 %: exposed x 10..29 gives left floor(10 / 2) = 5 and right ceil(30 / 2) = 15,
    // so the source is 10 pixels wide and the target is x 10, width 20. Right and bottom are
    // clamped so that rounding never reads past the picture.
    const int left = int(std::floor(exposed.left() / scale));
    const int top = int(std::floor(exposed.top() / scale));
    const int right = qMin(m_picture.width(), int(std::ceil((exposed.right() + 1) / scale)));
    const int bottom = qMin(m_picture.height(), int(std::ceil((exposed.bottom() + 1) / scale)));
    const QRect source(left, top, right - left, bottom - top);
    const QRectF target(left * scale, top * scale, source.width() * scale, source.height() * scale);
    // The clip keeps the widened target from painting outside the exposed area.
    p.setClipRect(exposed);
    p.drawImage(target, m_picture, source);
    m_lastSource = QRectF(source);
}

/*
 * Shows one cached preview in a fixed-size frame. ShowFile decodes through PictureLoader::Preview
 * into m_cache, keyed by path, and reuses an entry while the file's modification time and size are
 * unchanged. paintEvent centres the shown image, and a left click on it emits Clicked with the
 * file.
 */
#include "ProductPictureBox.h"

#include "PictureLoader.h"

#include <QFileInfo>
#include <QMouseEvent>
#include <QPainter>

ProductPictureBox::ProductPictureBox(QWidget *parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("imgProductPicture"));
    setAccessibleName(QStringLiteral("商品图片"));
    setFrameShape(QFrame::StyledPanel);
    // Adding the frame width on each side makes the contents area exactly PictureSide pixels
    // square.
    setFixedSize(PictureSide + 2 * frameWidth(), PictureSide + 2 * frameWidth());
}

void ProductPictureBox::ShowFile(const QString &file)
{
    m_file = file;
    m_shown = QImage();
    if (!file.isEmpty()) {
        const QFileInfo info(file);
        auto it = m_cache.find(file);
        // A missing entry, or a changed time or size, leads to a new decode that replaces the
        // entry and is counted in m_decodes.
        if (it == m_cache.end() || it->Modified != info.lastModified() || it->Size != info.size()) {
            ++m_decodes;
            it = m_cache.insert(file, {info.lastModified(), info.size(),
                                       PictureLoader::Preview(file, QSize(PictureSide, PictureSide))});
        }
        m_shown = it->Picture;
    }
    setCursor(m_shown.isNull() ? Qt::ArrowCursor : Qt::PointingHandCursor);
    setToolTip(m_shown.isNull() ? QString() : QFileInfo(file).fileName());
    update();
}

void ProductPictureBox::ClearCache()
{
    m_cache.clear();
}

void ProductPictureBox::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event);
    if (m_shown.isNull())
        return;
    QPainter p(this);
    const QRect inside = contentsRect();
    p.drawImage(inside.x() + (inside.width() - m_shown.width()) / 2,
                inside.y() + (inside.height() - m_shown.height()) / 2, m_shown);
}

void ProductPictureBox::mouseReleaseEvent(QMouseEvent *event)
{
    QFrame::mouseReleaseEvent(event);
    // Only a release inside the box counts, so a press dragged out and released elsewhere emits
    // nothing; without a picture nothing is emitted either.
    if (event->button() == Qt::LeftButton && !m_shown.isNull() && rect().contains(event->position().toPoint()))
        Q_EMIT Clicked(m_file);
}

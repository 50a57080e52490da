#pragma once

#include <QImage>
#include <QRectF>
#include <QWidget>

// A picture shown at a zoom in percent, as large as the zoomed picture so a
// scroll area can move over it. It keeps the picture once at its own size
// (and, below 100 %, once reduced to the zoomed size) and paints only the
// exposed part, mapped back to picture pixels, so the zoom never makes a
// scaled copy of the whole picture.
class PictureCanvas : public QWidget
{
    Q_OBJECT
public:
    explicit PictureCanvas(QWidget *parent = nullptr);

    // Loads `file` (nothing for an empty name or an unreadable file).
    void Load(const QString &file);
    void SetZoom(int percent);

    int Zoom() const { return m_zoom; }
    bool HasPicture() const { return !m_picture.isNull(); }
    // The picture's own size, empty without one.
    QSize PictureSize() const { return m_picture.size(); }
    // The picture's size at the zoom.
    QSize ZoomedSize() const;
    // The part of the held picture the last paint drew, in its own pixels.
    QRectF LastSource() const { return m_lastSource; }
    // The bytes of the pictures held.
    qint64 HeldBytes() const { return m_picture.sizeInBytes() + m_reduced.sizeInBytes(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage m_picture;
    QImage m_reduced;
    int m_zoom = 100;
    QRectF m_lastSource;
};

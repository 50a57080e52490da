/*
 * Reads picture files through QImageReader. turnedSize takes the size and orientation from the
 * header, which lets PictureSize and Preview size a picture without decoding it, and FitSize works
 * out a preview size. Decode then reads the pixels at the requested size with the file's
 * orientation applied, and converts them to a 32-bit format.
 */
#include "PictureLoader.h"

#include <cmath>

#include <QImageReader>

namespace {

// The size after the turn the file asks for: a quarter turn swaps the sides.
QSize turnedSize(QImageReader &reader)
{
    QSize size = reader.size();
    // Only the quarter-turn flag swaps the sides; flips and half turns leave width and height as
    // they are.
    if (size.isValid() && reader.transformation().testFlag(QImageIOHandler::TransformationRotate90))
        size.transpose();
    return size;
}

} // namespace

QSize PictureLoader::PictureSize(const QString &file)
{
    QImageReader reader(file);
    const QSize size = turnedSize(reader);
    return size.isValid() ? size : QSize();
}

QSize PictureLoader::FitSize(const QSize &picture, const QSize &box)
{
    if (picture.isEmpty() || box.isEmpty())
        return QSize();
    if (picture.width() <= box.width() && picture.height() <= box.height())
        return picture;
    // Example: a 400x200 picture (ratio 2) in a 100x100 box (ratio 1). The box is not relatively
    // wider, so the result is width 100, height round(100 / 2) = 50. qMax(1, ...) keeps a very
    // thin picture at least one pixel across.
    const double ratio = double(picture.width()) / picture.height();
    const double boxRatio = double(box.width()) / box.height();
    if (boxRatio > ratio)
        return QSize(qMax(1, int(std::lround(box.height() * ratio))), box.height());
    return QSize(box.width(), qMax(1, int(std::lround(box.width() / ratio))));
}

QImage PictureLoader::Preview(const QString &file, const QSize &box)
{
    return Decode(file, FitSize(PictureSize(file), box));
}

QImage PictureLoader::Decode(const QString &file, const QSize &size)
{
    QImageReader reader(file);
    reader.setAutoTransform(true);
    const QSize turned = turnedSize(reader);
    if (!turned.isValid())
        return QImage();
    // When the wanted size equals the turned size, setScaledSize is skipped and the reader does no
    // scaling pass.
    if (!size.isEmpty() && size != turned) {
        // The reader scales before it turns: give it the size on its own sides.
        QSize stored = size;
        if (reader.transformation().testFlag(QImageIOHandler::TransformationRotate90))
            stored.transpose();
        reader.setScaledSize(stored);
    }
    QImage image = reader.read();
    if (image.isNull())
        return image;
    // QPainter draws premultiplied ARGB32 and RGB32 directly, so converting once here saves a
    // conversion on every paint.
    const QImage::Format paintable =
        image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
    if (image.format() != paintable)
        image.convertTo(paintable);
    return image;
}

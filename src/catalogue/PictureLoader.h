#pragma once

#include <QImage>
#include <QSize>
#include <QString>

// Reads picture files (JPEG, BMP, GIF, PNG) without ever decoding more than
// asked for: the size comes from the file's header, a preview is decoded
// straight at its reduced size, and only the full picture takes the memory
// of every pixel. Pictures are turned as their camera recorded. A file that
// cannot be read gives an empty size or a null image.
namespace PictureLoader {

// The picture's size, read from its header without decoding.
QSize PictureSize(const QString &file);

// The size a picture of size `picture` is shown at in `box`: its own size
// when it fits both ways, else scaled to fill the box's height (a box
// relatively wider than the picture) or its width, aspect kept, rounded.
QSize FitSize(const QSize &picture, const QSize &box);

// The picture decoded at FitSize(its size, box).
QImage Preview(const QString &file, const QSize &box);

// The picture decoded at `size` (its own size when `size` is empty), in a
// format that paints without conversion.
QImage Decode(const QString &file, const QSize &size = QSize());

} // namespace PictureLoader

#pragma once

#include <QIcon>
#include <QPixmap>

// The program's own pictures, drawn in its colours.
namespace Artwork {

// The picture on the left of the login window.
QPixmap LoginPicture();
QIcon AppIcon();

} // namespace Artwork

#pragma once

#include <QIcon>
#include <QPixmap>

// The pictures of product tree views: closed and open categories, products,
// and the header strip of the tree panel.
namespace PdtTreeIcons {

QIcon ClosedCategory();
QIcon OpenCategory();
QIcon Product();
QPixmap Header(int width, int height);

} // namespace PdtTreeIcons

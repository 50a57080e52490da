#pragma once

#include <QString>
#include <QStringList>

struct PdtDefineInfo;

// Which picture of a product's folder stands for the product in a chosen
// style: a picture named by that style comes before the folder's first one.
namespace PicturePreview {

// Among the picture names of a folder (sorted by name), the one to show for
// the style name stem (full name + style suffix): first a picture in the
// style name form stem + "[n]" (the lowest n), then one whose name begins
// with the stem, else the first picture; empty for an empty folder.
QString ChooseName(const QStringList &names, const QString &styleStem);

// The full path of the picture to show for `product` in the style of
// `styleSuffix`, from its folder below `root` in the session's master tree;
// empty when the root is not set, the folder is missing or holds no picture.
QString ChooseFile(const QString &root, const PdtDefineInfo &product, const QString &styleSuffix);

} // namespace PicturePreview

#pragma once

#include "PanelPieces.h"

#include <QRect>
#include <QString>

class QFrame;
class QLabel;
class QPushButton;
class QWidget;

// Pieces shared by the catalogue windows.
namespace CataloguePanels {

// The shared panel pieces, under the names the catalogue windows use.
constexpr int HeaderHeight = PanelPieces::HeaderHeight;
using PanelPieces::FieldLabel;
using PanelPieces::HeaderedFrame;
// Changes the caption of a push button made by TMyButton1::Create and of its picture.
void SetPictureCaption(QPushButton *button, const QString &caption);
// Moves a push button made by TMyButton1::Create together with its picture.
void SetPictureGeometry(QPushButton *button, const QRect &geometry);

} // namespace CataloguePanels

#pragma once

#include <QRect>
#include <QString>

class QFrame;
class QLabel;
class QPushButton;
class QWidget;

// Pieces shared by the catalogue windows.
namespace CataloguePanels {

// A framed panel with a header strip in the toolbar colour; children go
// below the header (HeaderHeight pixels).
constexpr int HeaderHeight = 26;
QFrame *HeaderedFrame(QWidget *parent, const QString &title, const QRect &geometry,
                      const QString &objectName);
// A right-aligned field label.
QLabel *FieldLabel(QWidget *parent, const QString &text, const QRect &geometry);
// Changes the caption of a push button made by TMyButton1::Create and of its picture.
void SetPictureCaption(QPushButton *button, const QString &caption);
// Moves a push button made by TMyButton1::Create together with its picture.
void SetPictureGeometry(QPushButton *button, const QRect &geometry);

} // namespace CataloguePanels

#pragma once

#include <QRect>
#include <QString>

class QLabel;
class QPushButton;
class QWidget;

// Pieces shared by the client and supplier windows.
namespace PartyPanels {

// A title panel: white bold text on the toolbar colour.
QLabel *TitlePanel(QWidget *parent, const QString &text, const QRect &geometry, const QString &objectName);
// Changes the caption of a push button made by TMyButton1::Create and of its picture.
void SetPictureCaption(QPushButton *button, const QString &caption);

} // namespace PartyPanels

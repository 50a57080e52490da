#pragma once

#include "PanelPieces.h"

#include <QRect>
#include <QString>

class QLabel;
class QWidget;

// Pieces shared by the mail windows.
namespace MailPanels {

// A title panel: white bold text on the toolbar colour.
QLabel *TitlePanel(QWidget *parent, const QString &text, const QRect &geometry,
                   const QString &objectName);
// A right-aligned field label.
using PanelPieces::FieldLabel;

} // namespace MailPanels

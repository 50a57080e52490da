#pragma once

#include <QRect>
#include <QString>

class QEvent;
class QLabel;
class QWidget;

// Pieces shared by the mail windows.
namespace MailPanels {

// A title panel: white bold text on the toolbar colour.
QLabel *TitlePanel(QWidget *parent, const QString &text, const QRect &geometry,
                   const QString &objectName);
// A right-aligned field label.
QLabel *FieldLabel(QWidget *parent, const QString &text, const QRect &geometry);
// Called from changeEvent: minimising `window` minimises the whole application.
void FollowMinimise(QWidget *window, QEvent *event);

} // namespace MailPanels

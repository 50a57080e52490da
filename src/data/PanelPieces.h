#pragma once

#include <QRect>
#include <QString>

class QFrame;
class QLabel;
class QWidget;

// The framed panels and field labels that entry and edit windows are built of.
namespace PanelPieces {

// A framed panel with a header strip in the toolbar colour (its label is
// named objectName + "Header"); children go below the header (HeaderHeight
// pixels).
constexpr int HeaderHeight = 26;
QFrame *HeaderedFrame(QWidget *parent, const QString &title, const QRect &geometry,
                      const QString &objectName);
// A title panel: centred white bold text on the toolbar colour.
QLabel *TitlePanel(QWidget *parent, const QString &text, const QRect &geometry, const QString &objectName);
// A right-aligned field label.
QLabel *FieldLabel(QWidget *parent, const QString &text, const QRect &geometry);

} // namespace PanelPieces

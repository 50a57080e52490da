/*
 * Makes the title strip of the mail windows: a QLabel owned by `parent`, placed at `geometry`,
 * indented 8 pixels, with white bold text on a blue background.
 */
#include "MailPanels.h"

#include <QLabel>
#include <QWidget>

namespace MailPanels {

QLabel *TitlePanel(QWidget *parent, const QString &text, const QRect &geometry,
                   const QString &objectName)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(objectName);
    label->setGeometry(geometry);
    label->setIndent(8);
    label->setStyleSheet(
        QStringLiteral("background: rgb(34, 82, 151); color: white; font-weight: bold;"));
    return label;
}

} // namespace MailPanels

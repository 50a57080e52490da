#include "MailPanels.h"

#include <QApplication>
#include <QEvent>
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

QLabel *FieldLabel(QWidget *parent, const QString &text, const QRect &geometry)
{
    auto *label = new QLabel(text, parent);
    label->setGeometry(geometry);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

void FollowMinimise(QWidget *window, QEvent *event)
{
    if (event->type() != QEvent::WindowStateChange || !window->isMinimized())
        return;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w != window && w->isVisible() && !w->isMinimized())
            w->showMinimized();
    }
}

} // namespace MailPanels

#include "PartyPanels.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QPushButton>

namespace PartyPanels {

QLabel *TitlePanel(QWidget *parent, const QString &text, const QRect &geometry, const QString &objectName)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(objectName);
    label->setGeometry(geometry);
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(QStringLiteral("background: rgb(34, 82, 151); color: white; font-weight: bold;"));
    return label;
}

void SetPictureCaption(QPushButton *button, const QString &caption)
{
    button->setText(caption);
    button->setAccessibleName(caption);
    // The picture lies over the push button, as its child or as its sibling.
    if (auto *picture = button->parentWidget()->findChild<QAbstractButton *>(
            button->objectName() + QStringLiteral("Picture"))) {
        picture->setText(caption);
        picture->setAccessibleName(caption);
        picture->update();
    }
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

} // namespace PartyPanels

/*
 * Minimises every other visible top-level window that is not already minimised, but only when the
 * given window itself has just been minimised.
 */
#include "FollowMinimise.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

void FollowMinimise(QWidget *window, QEvent *event)
{
    if (event->type() != QEvent::WindowStateChange || !window->isMinimized())
        return;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w != window && w->isVisible() && !w->isMinimized())
            w->showMinimized();
    }
}

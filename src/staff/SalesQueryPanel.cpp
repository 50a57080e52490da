/*
 * Builds the fixed-height query strip. Create makes the panel, and Caption and List add children
 * to it. Arrange is called once all the widgets exist and places them left to right.
 */
#include "SalesQueryPanel.h"

#include <QComboBox>
#include <QLabel>
#include <QRadioButton>

namespace SalesQueryPanel {

QWidget *Create(QWidget *window, const QString &objectName)
{
    auto *panel = new QWidget(window);
    panel->setObjectName(objectName);
    panel->setFixedHeight(Height);
    return panel;
}

QLabel *Caption(QWidget *panel, const QString &text)
{
    return new QLabel(text, panel);
}

QComboBox *List(QWidget *panel, const QString &caption, const QString &objectName, int width)
{
    auto *list = new QComboBox(panel);
    list->setObjectName(objectName);
    list->setAccessibleName(caption);
    list->resize(width, 26);
    return list;
}

void Arrange(const QList<QWidget *> &widgets)
{
    int left = 10;
    for (QWidget *w : widgets) {
        // Radio buttons and captions are sized to their text before they are placed; other widgets
        // keep their own width.
        if (qobject_cast<QRadioButton *>(w))
            w->adjustSize();
        if (auto *label = qobject_cast<QLabel *>(w))
            label->resize(label->sizeHint().width(), 26);
        // Centred within Height 44, a widget 26 pixels high sits at y 9.
        w->move(left, (Height - w->height()) / 2);
        // A caption is followed by a 2-pixel gap so it stays next to its control; every other
        // widget is followed by 12.
        left += w->width() + (qobject_cast<QLabel *>(w) ? 2 : 12);
    }
}

} // namespace SalesQueryPanel

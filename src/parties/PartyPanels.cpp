/*
 * Small widget helpers for the client and supplier windows: a centred, styled title label, and a
 * forwarder that renames a TMyButton1 picture button.
 */
#include "PartyPanels.h"

#include "TMyButton1.h"

#include <QAbstractButton>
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
    TMyButton1::SetCaption(button, caption);
}

} // namespace PartyPanels

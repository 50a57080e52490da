/*
 * Builds the plain widgets of entry and edit windows at fixed geometries: a styled frame with a
 * coloured header label inside it, a centred title label in the same colours, and a right-aligned
 * field label. Each widget is parented to the given widget, which then owns it and deletes it with
 * itself.
 */
#include "PanelPieces.h"

#include <QFrame>
#include <QLabel>

namespace PanelPieces {

QFrame *HeaderedFrame(QWidget *parent, const QString &title, const QRect &geometry,
                      const QString &objectName)
{
    auto *frame = new QFrame(parent);
    frame->setObjectName(objectName);
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setGeometry(geometry);
    auto *header = new QLabel(title, frame);
    header->setObjectName(objectName + QStringLiteral("Header"));
    // The header sits one pixel inside the frame on the top, left and right, so a 300-pixel-wide
    // frame gets a 298-pixel header and the frame's border stays visible around it.
    header->setGeometry(1, 1, geometry.width() - 2, HeaderHeight);
    header->setIndent(10);
    header->setStyleSheet(
        QStringLiteral("background: rgb(34, 82, 151); color: white; font-weight: bold;"));
    return frame;
}

QLabel *TitlePanel(QWidget *parent, const QString &text, const QRect &geometry, const QString &objectName)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(objectName);
    label->setGeometry(geometry);
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(QStringLiteral("background: rgb(34, 82, 151); color: white; font-weight: bold;"));
    return label;
}

QLabel *FieldLabel(QWidget *parent, const QString &text, const QRect &geometry)
{
    auto *label = new QLabel(text, parent);
    label->setGeometry(geometry);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

} // namespace PanelPieces

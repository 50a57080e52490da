#include "CataloguePanels.h"

#include "TMyButton1.h"

#include <QAbstractButton>
#include <QPushButton>

namespace CataloguePanels {

void SetPictureCaption(QPushButton *button, const QString &caption)
{
    TMyButton1::SetCaption(button, caption);
}

void SetPictureGeometry(QPushButton *button, const QRect &geometry)
{
    // The picture lies over the button as its child and follows it.
    button->setGeometry(geometry);
}

} // namespace CataloguePanels

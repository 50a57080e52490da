/*
 * Shows the mail window modally on the stack. Prepare runs before exec so the settings and
 * addresses are loaded before the window appears.
 */
#include "ShowMailWindow.h"

#include "TClientMailFrm.h"

void ShowMailWindow(QWidget *parent, const QStringList &addresses)
{
    TClientMailFrm window(parent);
    window.Prepare(addresses);
    window.exec();
}

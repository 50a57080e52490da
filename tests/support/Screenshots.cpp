/*
 * Saves a grab of the window as NAME.png in the folder named by LUMORA_SCREENSHOT_DIR, creating
 * that folder; does nothing when the variable is unset.
 */
#include "Screenshots.h"

#include <QDir>
#include <QPixmap>
#include <QWidget>

void SaveScreenshot(QWidget *window, const QString &name)
{
    const QString dir = qEnvironmentVariable("LUMORA_SCREENSHOT_DIR");
    if (dir.isEmpty())
        return;
    QDir().mkpath(dir);
    window->grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
}

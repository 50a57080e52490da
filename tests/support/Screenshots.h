#pragma once

#include "QtPrinters.h"

#include <QString>

class QWidget;

// Saves a picture of a window as NAME.png into $LUMORA_SCREENSHOT_DIR when
// that is set, so a developer can look at the windows a test drove.
void SaveScreenshot(QWidget *window, const QString &name);

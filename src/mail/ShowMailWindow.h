#pragma once

#include <QStringList>

class QWidget;

// Opens the mail window modally with `addresses` (kept as given, empty ones
// and repeats included) and returns when it closes.
void ShowMailWindow(QWidget *parent, const QStringList &addresses);

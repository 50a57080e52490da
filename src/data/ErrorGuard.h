#pragma once

#include <QString>
#include <functional>

class QWidget;

// Runs one window action and shows any error that escapes it through the
// message seam: the database's message for a DbError, the text of any other
// exception. No exception crosses the event loop. Returns true when the action
// finished without an error.
bool GuardAction(QWidget *parent, const std::function<void()> &action);

// The standard error display text of a database error.
QString DbErrorText(const QString &message, const QString &sql);

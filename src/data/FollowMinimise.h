#pragma once

class QEvent;
class QWidget;

// Called from a window's changeEvent: minimising `window` minimises every
// other visible top-level window of the program with it.
void FollowMinimise(QWidget *window, QEvent *event);

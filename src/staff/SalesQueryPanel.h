#pragma once

#include <QList>
#include <QString>

class QComboBox;
class QLabel;
class QWidget;

// The one-line query panel of the performance windows: captions, lists, radio
// buttons and the 查询 button, left to right.
namespace SalesQueryPanel {

constexpr int Height = 44;

QWidget *Create(QWidget *window, const QString &objectName);
QLabel *Caption(QWidget *panel, const QString &text);
// A drop-down list `width` pixels wide, named for tests and assistive tools.
QComboBox *List(QWidget *panel, const QString &caption, const QString &objectName, int width);
// Places `widgets` from the left edge, 8 pixels apart, vertically centred;
// each keeps its width (captions and radio buttons their own text's width).
void Arrange(const QList<QWidget *> &widgets);

} // namespace SalesQueryPanel

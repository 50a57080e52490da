#pragma once

#include <QWidget>

// The left side of the main window: the ten module bands. The band under
// the mouse is highlighted; pressing on it chooses the module.
class ModulePanel : public QWidget
{
    Q_OBJECT
public:
    explicit ModulePanel(QWidget *parent = nullptr);

    // The band of module i, in panel coordinates.
    static QRect BandRect(int module);
    // The band at a point, or -1.
    static int ModuleAt(const QPoint &pos);
    int HoveredModule() const { return m_hovered; }

Q_SIGNALS:
    void ModuleHovered(int module);
    void ModuleChosen(int module);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    int m_hovered = -1;
    bool m_pressed = false;
};

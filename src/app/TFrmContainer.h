#pragma once

#include <QAbstractButton>
#include <QList>
#include <QWidget>

class QLabel;

// The right side of the main window: the picture of one module with its
// function buttons placed at the module's offsets.
class TFrmContainer : public QWidget
{
    Q_OBJECT
public:
    explicit TFrmContainer(QWidget *parent = nullptr);

    void ShowModule(int module);
    int CurrentModule() const { return m_module; }
    // The function button under the mouse, or -1.
    int CurrentFunction() const { return m_function; }
    // The visible function buttons of the shown module, in order.
    QList<QAbstractButton *> FunctionButtons() const;
    QRect ModulePictureGeometry() const;

Q_SIGNALS:
    void FunctionHovered(int function);
    void FunctionChosen(int function);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    QLabel *m_background = nullptr;
    QLabel *m_picture = nullptr;
    QList<QAbstractButton *> m_buttons;
    int m_module = 0;
    int m_function = -1;
};

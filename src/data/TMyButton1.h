#pragma once

#include <QAbstractButton>
#include <QPointer>
#include <functional>

class QPushButton;

// The picture button of every window: a painted plate with a white caption,
// a highlight while the mouse is over it, and a one-pixel press offset.
// Created over a standard push button, it covers that button and clicks it
// on release, so the screen keeps its logic on the push button's clicked
// signal (and the push button its keyboard focus).
class TMyButton1 : public QAbstractButton
{
    Q_OBJECT
public:
    // Covers the button with its caption, font size and object name
    // (+ "Picture"), following its size, visibility and enabled state.
    // `style` (0 to 2) picks the plate colour.
    TMyButton1(QPushButton *button, int style);
    // A free-standing picture button; fontSize -1 means a third of the height.
    TMyButton1(QWidget *parent, const QString &caption, int left, int top, int width, int height,
               std::function<void()> handler, int fontSize = -1);

    // A hidden push button with its picture button over it; the caller
    // connects to the push button's clicked signal.
    static QPushButton *Create(QWidget *parent, const QString &caption, const QString &objectName,
                               const QRect &geometry, int style = 0);

    // Changes the caption of a push button and of the picture over it.
    static void SetCaption(QPushButton *button, const QString &caption);

    bool isHighlighted() const { return m_hover; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void setCaption(const QString &caption, int pointSize);

    int m_style = 0;
    bool m_hover = false;
    QPointer<QPushButton> m_button;
};

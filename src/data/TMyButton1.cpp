/*
 * Paints a rounded, gradient-filled button with a centred caption, in one of three colour plates,
 * and lights it while hovered or focused. In its first form it is a child of a QPushButton: it
 * covers that button, follows its size, visibility and enabled state through an event filter, and
 * forwards its own click to the push button's click. In its second form it stands alone and runs
 * an optional handler on click. Create builds a push button with a picture over it, and SetCaption
 * changes the caption on both at once.
 */
#include "TMyButton1.h"

#include <QEnterEvent>
#include <QEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>

namespace {
// Gradient colours for the normal state (top, bottom) and for the lit state (hoverTop,
// hoverBottom).
struct Plate
{
    QColor top, bottom, hoverTop, hoverBottom;
};

// Indexed by m_style, which the overlay constructor clamps to 0..2; the three plates differ only
// in their normal colours.
const Plate plates[3] = {
    {QColor(70, 126, 201), QColor(34, 82, 151), QColor(255, 176, 64), QColor(224, 118, 20)},
    {QColor(88, 160, 96), QColor(40, 112, 56), QColor(255, 176, 64), QColor(224, 118, 20)},
    {QColor(150, 150, 160), QColor(96, 96, 110), QColor(255, 176, 64), QColor(224, 118, 20)},
};
} // namespace

// qBound keeps the plate index in range, so a style of 5 selects plate 2 and a style of -1 selects
// plate 0.
TMyButton1::TMyButton1(QPushButton *button, int style)
    : QAbstractButton(button), m_style(qBound(0, style, 2)), m_button(button)
{
    // Lying over the whole push button as its child, the picture moves and
    // shows with it; the push button keeps focus and its clicked signal.
    setGeometry(button->rect());
    setObjectName(button->objectName() + QStringLiteral("Picture"));
    // The caption and point size are copied once here; later caption changes must go through
    // SetCaption to keep both widgets in step.
    setCaption(button->text(), button->font().pointSize());
    // Must follow setCaption, which sets StrongFocus; resetting to NoFocus leaves keyboard focus
    // on the push button.
    setFocusPolicy(Qt::NoFocus);
    // The filter lets the picture follow the button's Resize and EnabledChange events.
    button->installEventFilter(this);
    // m_button is a QPointer and becomes null if the push button is destroyed, so a click after
    // that does nothing.
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (m_button)
            m_button->click();
    });
    show();
}

TMyButton1::TMyButton1(QWidget *parent, const QString &caption, int left, int top, int width,
                       int height, std::function<void()> handler, int fontSize)
    : QAbstractButton(parent)
{
    setGeometry(left, top, width, height);
    // With the default fontSize of -1 the caption is sized in pixels to a third of the height: a
    // height of 30 gives 10 pixels. An explicit size sets points instead.
    const int pixelSize = fontSize == -1 ? height / 3 : -1;
    setCaption(caption, fontSize == -1 ? -1 : fontSize);
    if (pixelSize > 0) {
        QFont f = font();
        f.setPixelSize(pixelSize);
        setFont(f);
    }
    // An empty handler leaves clicked unconnected.
    if (handler)
        connect(this, &QAbstractButton::clicked, this, [handler] { handler(); });
    show();
}

QPushButton *TMyButton1::Create(QWidget *parent, const QString &caption, const QString &objectName,
                                const QRect &geometry, int style)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(objectName);
    button->setAutoDefault(false);
    button->setGeometry(geometry);
    // The picture is parented to the button and deleted with it, so no pointer to it is kept.
    new TMyButton1(button, style);
    return button;
}

void TMyButton1::SetCaption(QPushButton *button, const QString &caption)
{
    button->setText(caption);
    button->setAccessibleName(caption);
    // Only a direct child is searched for, and the first match is updated.
    if (auto *picture = button->findChild<TMyButton1 *>(QString(), Qt::FindDirectChildrenOnly)) {
        picture->setText(caption);
        picture->setAccessibleName(caption);
        picture->update();
    }
}

void TMyButton1::setCaption(const QString &caption, int pointSize)
{
    setText(caption);
    setAccessibleName(caption);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    if (pointSize > 0) {
        QFont f = font();
        f.setPointSize(pointSize);
        setFont(f);
    }
}

// Returns the base result so that every event still reaches the push button; the filter only
// watches.
bool TMyButton1::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_button) {
        switch (event->type()) {
        case QEvent::Resize:
            setGeometry(m_button->rect());
            break;
        case QEvent::EnabledChange:
            setEnabled(m_button->isEnabled());
            break;
        default:
            break;
        }
    }
    return QAbstractButton::eventFilter(watched, event);
}

void TMyButton1::showEvent(QShowEvent *event)
{
    // Re-copies the button's size in case it changed while the picture was hidden.
    if (m_button)
        setGeometry(m_button->rect());
    QAbstractButton::showEvent(event);
}

void TMyButton1::enterEvent(QEnterEvent *event)
{
    m_hover = true;
    update();
    QAbstractButton::enterEvent(event);
}

void TMyButton1::leaveEvent(QEvent *event)
{
    m_hover = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void TMyButton1::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const Plate &plate = plates[m_style];
    const int offset = isDown() ? 1 : 0;
    QRectF r = QRectF(rect()).adjusted(0.5, 0.5 + offset, -0.5, -0.5 - (1 - offset));
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    // The plate also lights when the covered push button has focus, so keyboard focus on it can be
    // seen.
    const bool lit = m_hover || hasFocus() || (m_button && m_button->hasFocus());
    g.setColorAt(0, lit ? plate.hoverTop : plate.top);
    g.setColorAt(1, lit ? plate.hoverBottom : plate.bottom);
    QPainterPath path;
    path.addRoundedRect(r, 5, 5);
    p.fillPath(path, g);
    p.setPen(QPen(QColor(255, 255, 255, 90), 1));
    p.drawPath(path);
    // Disabled buttons draw their caption in light grey on the same plate.
    p.setPen(isEnabled() ? Qt::white : QColor(220, 220, 220));
    p.setFont(font());
    p.drawText(r, Qt::AlignCenter, text());
}

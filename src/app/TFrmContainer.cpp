/*
 * Lays out one module's picture and up to eleven function buttons beside it, each button at its
 * function's offset. The constructor builds all eleven buttons once and hides them. ShowModule
 * then labels, moves and shows as many buttons as the module has functions, and hides the rest.
 * Pressing a button records its index as the current function and emits FunctionHovered; clicking
 * it emits FunctionChosen. A mouse move over the background clears the current function, and a
 * resize redraws the background and lays the module out again.
 */
#include "TFrmContainer.h"

#include "MainArtwork.h"
#include "ModuleTable.h"

#include <QEnterEvent>
#include <QLabel>
#include <QPainter>

namespace {
// Number of button slots built up front; a function past this count gets no button.
constexpr int kSlots = 11;

// A function button: the plate picture with its label; lit under the mouse,
// the label one pixel lower while pressed.
class FunctionButton : public QAbstractButton
{
public:
    // Fixed to the plate picture's size, so the pixmap drawn at 0,0 fills the button and the
    // centred label sits on the plate.
    explicit FunctionButton(QWidget *parent) : QAbstractButton(parent)
    {
        setFixedSize(MainArtwork::ButtonWidth, MainArtwork::ButtonHeight);
        setCursor(Qt::PointingHandCursor);
        setMouseTracking(true);
    }
    // Set by enter and leave, and reset by ShowModule when the buttons are reused for another
    // module, so no old highlight carries over.
    bool lit = false;

protected:
    void enterEvent(QEnterEvent *e) override
    {
        lit = true;
        update();
        QAbstractButton::enterEvent(e);
    }
    void leaveEvent(QEvent *e) override
    {
        lit = false;
        update();
        QAbstractButton::leaveEvent(e);
    }
    void paintEvent(QPaintEvent *) override
    {
        // Function-local statics: both plates are made on the first paint of any button and shared
        // by all of them afterwards.
        static const QPixmap normal = MainArtwork::FunctionButton(false);
        static const QPixmap highlighted = MainArtwork::FunctionButton(true);
        QPainter p(this);
        p.drawPixmap(0, 0, lit ? highlighted : normal);
        QFont f = font();
        f.setPixelSize(16);
        f.setBold(lit);
        p.setFont(f);
        p.setPen(Qt::white);
        // Only the text rectangle moves down one pixel while the button is held; the plate stays
        // the same.
        p.drawText(rect().translated(0, isDown() ? 1 : 0), Qt::AlignCenter, text());
    }
};
} // namespace

TFrmContainer::TFrmContainer(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TFrmContainer"));
    setMouseTracking(true);
    m_background = new QLabel(this);
    m_background->setMouseTracking(true);
    // The background and picture pass mouse events through to the container, so its mouseMoveEvent
    // sees moves over them and clears the current function.
    m_background->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_picture = new QLabel(this);
    m_picture->setObjectName(QStringLiteral("imgModule"));
    m_picture->setAttribute(Qt::WA_TransparentForMouseEvents);
    for (int j = 0; j < kSlots; ++j) {
        auto *b = new FunctionButton(this);
        b->setObjectName(QStringLiteral("btnFunction%1").arg(j));
        b->hide();
        // Each lambda captures its slot index j, so both signals carry the button's position in
        // the module's function list.
        connect(b, &QAbstractButton::clicked, this, [this, j] { Q_EMIT FunctionChosen(j); });
        // The current function is set on press, not on hover.
        connect(b, &QAbstractButton::pressed, this, [this, j] {
            m_function = j;
            Q_EMIT FunctionHovered(j);
        });
        m_buttons << b;
    }
}

void TFrmContainer::resizeEvent(QResizeEvent *event)
{
    // The picture's place, and so every button's position, depends on the container's size, so a
    // resize rebuilds the background and runs ShowModule again.
    m_background->setGeometry(rect());
    m_background->setPixmap(MainArtwork::ContainerBackground(size()));
    ShowModule(m_module);
    QWidget::resizeEvent(event);
}

void TFrmContainer::mouseMoveEvent(QMouseEvent *event)
{
    // Over the background: no function is under the mouse.
    m_function = -1;
    QWidget::mouseMoveEvent(event);
}

QRect TFrmContainer::ModulePictureGeometry() const
{
    const QSize pic = MainArtwork::ModulePictureSize;
    // Centres the picture in the width left after one button width plus a 2 px gap, and vertically
    // in the full height. For example, a width of 700, a button width of 150 and a picture 400
    // wide give usable 548 and x 74.
    const int usable = width() - MainArtwork::ButtonWidth - 2;
    return QRect((usable - pic.width()) / 2, (height() - pic.height()) / 2, pic.width(), pic.height());
}

void TFrmContainer::ShowModule(int module)
{
    m_module = module;
    // A new module clears the current function, because the buttons now stand for different
    // functions.
    m_function = -1;
    const ModuleTable::Module &mod = ModuleTable::At(module);
    QList<int> offsets;
    for (const auto &f : mod.functions)
        offsets << f.offset;
    const QRect pic = ModulePictureGeometry();
    m_picture->setGeometry(pic);
    m_picture->setPixmap(MainArtwork::ModulePicture(module, mod.name, offsets));
    m_picture->show();
    for (int j = 0; j < kSlots; ++j) {
        auto *b = static_cast<FunctionButton *>(m_buttons[j]);
        b->lit = false;
        if (j >= mod.functions.size()) {
            b->hide();
            continue;
        }
        b->setText(mod.functions[j].label);
        b->setAccessibleName(mod.functions[j].label);
        // right() is the picture's last pixel column: +1 reaches its edge, and +2 more leaves the
        // gap that ModulePictureGeometry reserves; y is the function's offset below the picture's
        // top.
        b->move(pic.right() + 1 + 2, pic.top() + mod.functions[j].offset);
        b->show();
    }
}

QList<QAbstractButton *> TFrmContainer::FunctionButtons() const
{
    QList<QAbstractButton *> visible;
    // isHidden checks only the button's own hidden flag, so the module's shown buttons are listed
    // even while the container itself is off screen.
    for (QAbstractButton *b : m_buttons)
        if (!b->isHidden())
            visible << b;
    return visible;
}

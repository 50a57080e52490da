/*
 * Shows the module bands as one cached picture and draws the highlight picture over the band under
 * the mouse. Mouse events keep two fields in step: m_hovered, the band index or -1, and m_pressed,
 * which shifts the highlight down one pixel. Entering a band emits ModuleHovered; pressing one
 * emits ModuleChosen.
 */
#include "ModulePanel.h"

#include "MainArtwork.h"
#include "ModuleTable.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStringList>

namespace {
QStringList moduleNames()
{
    QStringList names;
    // Only modules 0 to 9; the help module has no band.
    for (int m = 0; m < ModuleTable::ModuleCount; ++m)
        names << ModuleTable::At(m).name;
    return names;
}
} // namespace

ModulePanel::ModulePanel(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("pnlModules"));
    setFixedSize(MainArtwork::PanelWidth, MainArtwork::PanelHeight);
    // Mouse tracking delivers move events without a button held, which the hover highlight needs.
    setMouseTracking(true);
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(QStringLiteral("功能模块"));
}

QRect ModulePanel::BandRect(int module)
{
    return QRect(MainArtwork::BandLeft, MainArtwork::BandTop + MainArtwork::BandHeight * module,
                 MainArtwork::BandWidth, MainArtwork::BandHeight);
}

int ModulePanel::ModuleAt(const QPoint &pos)
{
    if (pos.y() < MainArtwork::BandTop || pos.x() < MainArtwork::BandLeft
        || pos.x() >= MainArtwork::BandLeft + MainArtwork::BandWidth)
        return -1;
    // Bands sit edge to edge with no gap. Example: y = 100 gives (100 - 52) / 43 = 1, the second
    // band; any y from 482 on gives 10 or more and so -1.
    const int i = (pos.y() - MainArtwork::BandTop) / MainArtwork::BandHeight;
    return i < ModuleTable::ModuleCount ? i : -1;
}

void ModulePanel::paintEvent(QPaintEvent *)
{
    // Built once, on the first paint of any panel, and shared by all of them; the names are fixed
    // from then on.
    static const QPixmap panel = MainArtwork::ModulePanel(moduleNames());
    QPainter p(this);
    p.drawPixmap(0, 0, panel);
    if (m_hovered >= 0) {
        const QRect band = BandRect(m_hovered).translated(0, m_pressed ? 1 : 0);
        p.drawPixmap(band.topLeft(), MainArtwork::ModuleHighlight(m_hovered, ModuleTable::At(m_hovered).name));
    }
}

void ModulePanel::mouseMoveEvent(QMouseEvent *event)
{
    const int i = ModuleAt(event->position().toPoint());
    if (i != m_hovered) {
        m_hovered = i;
        // Moving onto another band while pressed drops the press offset. ModuleHovered fires only
        // on entering a band, not on moving off to -1.
        m_pressed = false;
        update();
        if (i >= 0)
            Q_EMIT ModuleHovered(i);
    }
}

void ModulePanel::mousePressEvent(QMouseEvent *event)
{
    const int i = ModuleAt(event->position().toPoint());
    if (i < 0)
        return;
    m_hovered = i;
    m_pressed = true;
    update();
    // Emitted on every press, including a press on the band already chosen.
    Q_EMIT ModuleChosen(i);
}

void ModulePanel::mouseReleaseEvent(QMouseEvent *)
{
    // Release keeps the hover, so the band stays highlighted.
    m_pressed = false;
    update();
}

void ModulePanel::leaveEvent(QEvent *)
{
    m_hovered = -1;
    m_pressed = false;
    update();
}

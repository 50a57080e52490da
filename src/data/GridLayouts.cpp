/*
 * Lays out the program's standard window shapes: toolbar over grid; toolbar over query panel and
 * grid; a tree beside query panel and grid; a tree beside entry and query panels; and toolbar over
 * entry panel. The pieces are placed with 2-pixel gaps and a 10-pixel bottom margin. Each layout
 * colours the toolbar, places the pieces from the top down, and then either sizes the window or
 * stretches the grid. It records right and bottom distances in the window's single EdgeAnchors
 * object, which reapplies them on every resize of the window.
 */
#include "GridLayouts.h"

#include <QEvent>
#include <QList>
#include <QPalette>
#include <QPointer>
#include <QWidget>

namespace {
constexpr int kGap = 2;
constexpr int kBottomMargin = 10;
constexpr int kTreeWidth = 250;
// Left edge of everything placed to the right of the tree: 2 + 250 + 2 = 254.
constexpr int kRightOfTree = kGap + kTreeWidth + kGap; // 254

// Keeps children at fixed distances from the window's right and bottom edges
// when the window is resized after the layout.
class EdgeAnchors : public QObject
{
public:
    // Parented to the window, so it is destroyed with it; it watches the window through an event
    // filter.
    explicit EdgeAnchors(QWidget *window) : QObject(window), m_window(window)
    {
        setObjectName(QStringLiteral("layoutAnchors"));
        window->installEventFilter(this);
    }

    // Reuses the window's existing anchors, so laying out the same window again installs no second
    // filter and keeps one list of distances.
    static EdgeAnchors *Of(QWidget *window)
    {
        for (QObject *child : window->children()) {
            if (auto *anchors = dynamic_cast<EdgeAnchors *>(child))
                return anchors;
        }
        return new EdgeAnchors(window);
    }

    // right/bottom: distance to keep, or -1 to leave that edge alone.
    void Anchor(QWidget *widget, int right, int bottom)
    {
        // Anchoring a widget again replaces its distances rather than adding a second entry.
        for (Entry &e : m_entries) {
            if (e.widget == widget) {
                e.right = right;
                e.bottom = bottom;
                return;
            }
        }
        m_entries.append({widget, right, bottom});
    }

    void Apply()
    {
        for (const Entry &e : m_entries) {
            // QPointer turns null when the widget is destroyed, so deleted widgets are skipped.
            if (!e.widget)
                continue;
            int width = e.widget->width();
            int height = e.widget->height();
            // Example: a window 800 wide, a widget at x 2 and right 2 give a width of 800 − 2 − 2
            // = 796; qMax keeps a too-narrow window from producing a negative size.
            if (e.right >= 0)
                width = qMax(0, m_window->width() - e.right - e.widget->x());
            if (e.bottom >= 0)
                height = qMax(0, m_window->height() - e.bottom - e.widget->y());
            e.widget->resize(width, height);
        }
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_window && event->type() == QEvent::Resize)
            Apply();
        // Returning false lets the window handle its resize as usual; the filter only adds the
        // refit.
        return false;
    }

private:
    struct Entry
    {
        QPointer<QWidget> widget;
        int right;
        int bottom;
    };
    QWidget *m_window;
    QList<Entry> m_entries;
};

int bottomOf(const QWidget *w)
{
    return w->y() + w->height();
}

int rightOf(const QWidget *w)
{
    return w->x() + w->width();
}

void colourToolbar(QWidget *toolbar)
{
    // Without automatic background filling, the palette's Window colour would not be painted
    // behind the toolbar.
    toolbar->setAutoFillBackground(true);
    QPalette pal = toolbar->palette();
    pal.setColor(QPalette::Window, QColor(34, 82, 151));
    toolbar->setPalette(pal);
}

// The grid reaches down to 10 pixels above the bottom; the window is as wide
// as the grid's right edge + 2 and the toolbar spans it less 2 pixels.
void fitGridAndToolbar(QWidget *toolbar, QWidget *grid, QWidget *window, EdgeAnchors *anchors)
{
    // A window not sized yet (a dialog with a parent starts 30 pixels high)
    // grows to hold the grid at the size the screen gave it.
    const int needed = grid->y() + grid->height() + kBottomMargin;
    if (window->height() < needed)
        window->resize(window->width(), needed);
    grid->resize(grid->width(), qMax(0, window->height() - kBottomMargin - grid->y()));
    // Example: a grid at x 2 and 600 wide gives a window 604 wide and a toolbar 602 wide.
    window->resize(rightOf(grid) + kGap, window->height());
    toolbar->setGeometry(0, 0, window->width() - kGap, toolbar->height());
    anchors->Anchor(toolbar, kGap, -1);
    anchors->Anchor(grid, kGap, kBottomMargin);
}

void placeTree(QWidget *toolbar, QWidget *treePanel, QWidget *window)
{
    const int top = toolbar->height() + kGap;
    // The tree begins 2 pixels below the toolbar and ends 10 above the window's bottom, which
    // matches the bottom distance it is later anchored to.
    treePanel->setGeometry(kGap, top, kTreeWidth,
                           qMax(0, window->height() - toolbar->height() - 12));
    treePanel->setVisible(true);
}
} // namespace

void LayoutToolbarGrid(QWidget *toolbar, QWidget *grid, QWidget *window)
{
    colourToolbar(toolbar);
    EdgeAnchors *anchors = EdgeAnchors::Of(window);
    grid->move(kGap, toolbar->height() + kGap);
    fitGridAndToolbar(toolbar, grid, window, anchors);
    anchors->Apply();
}

void LayoutToolbarQueryGrid(QWidget *toolbar, QWidget *queryPanel, QWidget *grid, QWidget *window)
{
    colourToolbar(toolbar);
    EdgeAnchors *anchors = EdgeAnchors::Of(window);
    queryPanel->move(kGap, toolbar->height() + kGap);
    grid->move(kGap, bottomOf(queryPanel) + kGap);
    fitGridAndToolbar(toolbar, grid, window, anchors);
    // Uses the width that fitGridAndToolbar has just given the window, less a 2-pixel gap on each
    // side.
    queryPanel->resize(window->width() - 2 * kGap, queryPanel->height());
    anchors->Anchor(queryPanel, kGap, -1);
    anchors->Apply();
}

void LayoutTreeQueryGrid(QWidget *toolbar, QWidget *treePanel, QWidget *queryPanel,
                         QWidget *grid, QWidget *window)
{
    colourToolbar(toolbar);
    EdgeAnchors *anchors = EdgeAnchors::Of(window);
    placeTree(toolbar, treePanel, window);
    queryPanel->move(kRightOfTree, treePanel->y());
    grid->move(kRightOfTree, bottomOf(queryPanel) + kGap);
    // The grid's background takes the window's button colour.
    QPalette pal = grid->palette();
    pal.setColor(QPalette::Base, window->palette().color(QPalette::Button));
    grid->setPalette(pal);
    fitGridAndToolbar(toolbar, grid, window, anchors);
    // Only the tree's bottom follows the window; its width stays 250.
    anchors->Anchor(treePanel, -1, kBottomMargin);
    anchors->Apply();
}

void LayoutTreeEntry(QWidget *toolbar, QWidget *treePanel, QWidget *queryPanel,
                     QWidget *entryPanel, QWidget *bottom, QWidget *window)
{
    colourToolbar(toolbar);
    EdgeAnchors *anchors = EdgeAnchors::Of(window);
    placeTree(toolbar, treePanel, window);
    entryPanel->move(kRightOfTree, treePanel->y());
    queryPanel->move(kRightOfTree, bottomOf(entryPanel) + kGap);
    bottom->move(kRightOfTree, bottomOf(queryPanel) + kBottomMargin);
    // The window wraps the bottom control with a 10-pixel margin to the right and below, so only
    // the toolbar and the tree follow later resizes.
    window->resize(rightOf(bottom) + kBottomMargin, bottomOf(bottom) + kBottomMargin);
    toolbar->setGeometry(0, 0, window->width() - kGap, toolbar->height());
    anchors->Anchor(toolbar, kGap, -1);
    anchors->Anchor(treePanel, -1, kBottomMargin);
    anchors->Apply();
}

void LayoutToolbarEntry(QWidget *toolbar, QWidget *entryPanel, QWidget *bottom, QWidget *window)
{
    colourToolbar(toolbar);
    EdgeAnchors *anchors = EdgeAnchors::Of(window);
    entryPanel->move(kGap, toolbar->height() + kGap);
    bottom->move(kGap, bottomOf(entryPanel) + kBottomMargin);
    // The window is as wide as the wider of the entry panel and the bottom control, plus the
    // 10-pixel margin.
    window->resize(qMax(rightOf(bottom), rightOf(entryPanel)) + kBottomMargin, bottomOf(bottom) + kBottomMargin);
    toolbar->setGeometry(0, 0, window->width() - kGap, toolbar->height());
    anchors->Anchor(toolbar, kGap, -1);
    anchors->Apply();
}

void RelayoutBelowQuery(QWidget *queryPanel, QWidget *below, QWidget *window, BelowQuery mode)
{
    EdgeAnchors *anchors = EdgeAnchors::Of(window);
    // Stretch keeps the window's height: the widget below moves 2 pixels under the query panel and
    // reaches down to 10 pixels above the bottom. Otherwise it moves 10 pixels under the panel and
    // the window's height changes to hold it.
    if (mode == BelowQuery::Stretch) {
        below->move(below->x(), bottomOf(queryPanel) + kGap);
        below->resize(below->width(), qMax(0, window->height() - kBottomMargin - below->y()));
    } else {
        below->move(below->x(), bottomOf(queryPanel) + kBottomMargin);
        window->resize(window->width(), bottomOf(below) + kBottomMargin);
    }
    // Refits the anchored widgets to the window's current size straight away.
    anchors->Apply();
}

#pragma once

class QWidget;

// The standard placements of list, query and entry windows. Windows are laid
// out by hand (no Qt layouts): each routine places the given children of
// `window` in its client area, colours the toolbar (RGB 34, 82, 151) and
// sizes the window as below. The screen sets the grid's width (or the bottom
// control's size), the query panel's size and the window's height first.
// Afterwards, when the user resizes the window, the grid, toolbar and tree
// keep their distances to the window's right and bottom edges.
//
// The tree and query panels are passed as plain widgets: the caller sets up
// the query panel (its query handler and options) and links it to the tree;
// these routines only place them.

// Toolbar at (0, 0); grid at left 2, top = toolbar height + 2, down to 10
// pixels above the window's bottom; window width = grid's right edge + 2;
// toolbar width = window width - 2. A window too low for the grid at its
// current height grows to hold it.
void LayoutToolbarGrid(QWidget *toolbar, QWidget *grid, QWidget *window);

// As LayoutToolbarGrid, with the query panel at left 2, top = toolbar height
// + 2, width = window width - 4, and the grid 2 pixels below it.
void LayoutToolbarQueryGrid(QWidget *toolbar, QWidget *queryPanel, QWidget *grid,
                            QWidget *window);

// Tree panel shown at left 2, top = toolbar height + 2, 250 wide, down to 10
// pixels above the window's bottom; query panel at left 254, top = tree top;
// grid at left 254, 2 pixels below the query panel, down to 10 pixels above
// the bottom, its cells in the window's button colour; window width = grid's
// right edge + 2; toolbar as above.
void LayoutTreeQueryGrid(QWidget *toolbar, QWidget *treePanel, QWidget *queryPanel,
                         QWidget *grid, QWidget *window);

// Tree as above; entry panel at left 254, top = tree top; query panel at left
// 254, 2 pixels below the entry panel; bottom control at left 254, 10 pixels
// below the query panel; window width and height = the bottom control's right
// and bottom edge + 10; then the tree fills the height and the toolbar the
// width (minus 2).
void LayoutTreeEntry(QWidget *toolbar, QWidget *treePanel, QWidget *queryPanel,
                     QWidget *entryPanel, QWidget *bottom, QWidget *window);

// A window without a tree: entry panel at left 2, 2 pixels below the
// toolbar; bottom control at left 2, 10 pixels below the entry panel; window
// width and height = the bottom control's right and bottom edge + 10; the
// toolbar spans the width (minus 2).
void LayoutToolbarEntry(QWidget *toolbar, QWidget *entryPanel, QWidget *bottom, QWidget *window);

// What RelayoutBelowQuery does with the control under the query panel.
enum class BelowQuery {
    Stretch,    // a grid: 2 pixels below the panel, down to the window's bottom - 10
    GrowWindow, // an entry window's bottom control: 10 pixels below the panel,
                // the window's height becoming its bottom edge + 10
};

// Called after the query panel changed its height: moves `below` under the
// panel's new bottom and stretches it or resizes the window, as `mode` says.
void RelayoutBelowQuery(QWidget *queryPanel, QWidget *below, QWidget *window, BelowQuery mode);

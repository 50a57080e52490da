#pragma once

#include <QDialog>
#include <QString>

class PictureToolbar;
class ResultGrid;
class TPdtTreeFrm;
class TQryFrm;

// A result screen over the product tree: the picture toolbar, the tree panel
// at the left, the product panel (TQryFrm) right of it and the result grid
// under the panel. Clicking a tree node shows that product or category in the
// panel with "不限" in every style group and moves the grid under the panel's
// new bottom; it does not query. Opening the window copies the master tree
// again (the root is then chosen) and runs Query. The window follows the main
// window when it is minimised; destroying it frees the panel's pickers and
// chooser.
class TreeQueryWindow : public QDialog
{
    Q_OBJECT
public:
    ~TreeQueryWindow() override;

    // Runs the query of the current choice. Throws DbError.
    virtual void Query() = 0;

    TPdtTreeFrm *TreePanel() const { return m_tree; }
    TQryFrm *QueryPanel() const { return m_panel; }
    ResultGrid *Grid() const { return m_grid; }

protected:
    // Creates the toolbar, the tree, the panel and the grid named `gridName`;
    // the derived window adds its pictures, sets the panel up
    // (InitQueryPanel) and calls FinishLayout once.
    TreeQueryWindow(QWidget *parent, const QString &objectName, const QString &caption, const QString &gridName);

    PictureToolbar *Toolbar() const { return m_toolbar; }
    // Places the toolbar, the tree, the panel and a grid `gridWidth` pixels
    // wide in a window `height` pixels high, and links the tree to the panel.
    void FinishLayout(int gridWidth, int height);
    // Shows the tree's chosen node in the panel and re-places the grid.
    void NodeChanged();

    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    PictureToolbar *m_toolbar = nullptr;
    TPdtTreeFrm *m_tree = nullptr;
    TQryFrm *m_panel = nullptr;
    ResultGrid *m_grid = nullptr;
};

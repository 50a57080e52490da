/*
 * Builds the common frame of the tree-based query windows. The constructor creates the toolbar,
 * tree, panel and grid. The derived window later calls FinishLayout to place them and to tie tree
 * clicks to NodeChanged. Each non-spontaneous show refreshes the tree, resets the panel and runs
 * the derived Query. Clicks and opening go through GuardAction rather than straight out of the Qt
 * handlers.
 */
#include "TreeQueryWindow.h"

#include "ErrorGuard.h"
#include "FollowMinimise.h"
#include "GridLayouts.h"
#include "PictureToolbar.h"
#include "ResultGrid.h"
#include "TPdtTreeFrm.h"
#include "TQryFrm.h"

#include <QShowEvent>

TreeQueryWindow::TreeQueryWindow(QWidget *parent, const QString &objectName, const QString &caption,
                                 const QString &gridName)
    : QDialog(parent)
{
    setObjectName(objectName);
    setWindowTitle(caption);
    setWindowFlag(Qt::WindowMinimizeButtonHint, true);
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    m_toolbar = new PictureToolbar(this);
    m_tree = new TPdtTreeFrm(this, true);
    m_tree->setObjectName(QStringLiteral("pdtTree"));
    m_panel = new TQryFrm(this);
    m_panel->setObjectName(QStringLiteral("pnlQuery"));
    m_grid = new ResultGrid(this);
    m_grid->setObjectName(gridName);
}

TreeQueryWindow::~TreeQueryWindow()
{
    // The destructor body runs before QDialog deletes its children, so the panel still exists when
    // it is cleared here.
    m_panel->ClearPanel(true);
}

void TreeQueryWindow::FinishLayout(int gridWidth, int height)
{
    m_grid->resize(gridWidth, 400);
    resize(width(), height);
    LayoutTreeQueryGrid(m_toolbar, m_tree, m_panel, m_grid, this);
    // This connects anew on each call, so a second FinishLayout would run NodeChanged twice for
    // every click.
    connect(m_tree, &TPdtTreeFrm::NodeSelected, this, [this] { GuardAction(this, [this] { NodeChanged(); }); });
}

void TreeQueryWindow::NodeChanged()
{
    m_panel->SetProduct(m_tree->SelectedProduct(), true);
    RelayoutBelowQuery(m_panel, m_grid, this, BelowQuery::Stretch);
}

void TreeQueryWindow::showEvent(QShowEvent *event)
{
    // Restoring a minimised window shows it again; only opening it starts afresh.
    if (!event->spontaneous()) {
        GuardAction(this, [this] {
            // The tree is refreshed first so that NodeChanged reads the node chosen after the
            // copy, and Query then runs on that panel state.
            m_tree->RefreshFromMaster();
            // Style groups and values may have been renamed or added meanwhile.
            NodeChanged();
            Query();
        });
    }
    QDialog::showEvent(event);
}

void TreeQueryWindow::changeEvent(QEvent *event)
{
    FollowMinimise(this, event);
    QDialog::changeEvent(event);
}

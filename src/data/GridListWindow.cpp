/*
 * The base of register list windows: the constructor builds the toolbar pictures and the grid and
 * routes their clicks through GuardAction, and a derived window adds its own pictures and then
 * calls FinishLayout once, which appends 退出 and places everything. Opening the window, but not
 * restoring it, runs RefreshList, which reopens the grid on ListSql and sets up the columns again.
 * Edit and delete act on the grid's current row, whose key comes from the hidden key column; add,
 * edit and a delete the register confirms each end in a refresh.
 */
#include "GridListWindow.h"

#include "DBGrid2Excel.h"
#include "ErrorGuard.h"
#include "FollowMinimise.h"
#include "GridEditorDialog.h"
#include "GridLayouts.h"
#include "MessageSeam.h"
#include "PictureToolbar.h"
#include "ResultGrid.h"

#include <QShowEvent>

GridListWindow::GridListWindow(QWidget *parent, const QString &objectName, const Texts &texts,
                               GridEditorDialog *editor)
    : QDialog(parent), m_texts(texts), m_editor(editor)
{
    setObjectName(objectName);
    setWindowTitle(texts.caption);
    setWindowFlag(Qt::WindowMinimizeButtonHint, true);
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    // A plain setParent(parent) would clear the dialog's window type; passing its own flags keeps
    // it a separate window that this one owns.
    if (m_editor)
        m_editor->setParent(this, m_editor->windowFlags());

    m_toolbar = new PictureToolbar(this);
    using Art = PictureToolbar::Art;
    if (texts.addPicture)
        OnClick(m_toolbar->AddPicture(Art::Add, QStringLiteral("新增"), QStringLiteral("tbAdd")),
                [this] { addRecord(); });
    OnClick(m_toolbar->AddPicture(Art::Edit, QStringLiteral("修改"), QStringLiteral("tbEdit")),
            [this] { editRecord(); });
    OnClick(m_toolbar->AddPicture(Art::Delete, QStringLiteral("删除"), QStringLiteral("tbDelete")),
            [this] { deleteRecord(); });
    if (texts.exportPicture)
        OnClick(m_toolbar->AddPicture(Art::Export, QStringLiteral("导出"), QStringLiteral("tbExport")),
                [this] { ExportGridToExcel(m_grid); });

    m_grid = new ResultGrid(this);
    m_grid->setObjectName(QStringLiteral("grdList"));
    // A double click goes the same way as the 修改 picture, so it too does nothing when there is no
    // current row.
    connect(m_grid, &QAbstractItemView::doubleClicked, this,
            [this] { GuardAction(this, [this] { editRecord(); }); });
}

void GridListWindow::FinishLayout(QWidget *panel, int gridWidth, int height, int gridHeight)
{
    // 退出 is added here rather than in the constructor so that it follows the derived window's own
    // pictures.
    QAbstractButton *close = m_toolbar->AddPicture(PictureToolbar::Art::Close, QStringLiteral("退出"),
                                                   QStringLiteral("tbClose"));
    connect(close, &QAbstractButton::clicked, this, &QDialog::reject);
    // The grid is sized first because the layout takes the window's width from the grid's right
    // edge and grows the window for the grid's height; for example, gridWidth 800 gives a grid
    // from 2 to 802 and a window 804 wide.
    m_grid->resize(gridWidth, gridHeight);
    resize(gridWidth + 4, height);
    if (panel)
        LayoutToolbarQueryGrid(m_toolbar, panel, m_grid, this);
    else
        LayoutToolbarGrid(m_toolbar, m_grid, this);
}

void GridListWindow::OnClick(QAbstractButton *button, std::function<void()> action)
{
    // The action is captured by value, so it lives as long as the connection does.
    connect(button, &QAbstractButton::clicked, this, [this, action] { GuardAction(this, action); });
}

bool GridListWindow::HasCurrentRow() const
{
    // Both must hold: an empty list, or rows with no current one (index -1), give false.
    return m_grid->RowCount() > 0 && m_grid->CurrentRow() >= 0;
}

void GridListWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Restoring a minimised window shows it again; only opening it starts afresh.
    if (!event->spontaneous()) {
        // A failing list statement is handled by GuardAction instead of leaving showEvent.
        GuardAction(this, [this] { RefreshList(); });
    }
}

void GridListWindow::changeEvent(QEvent *event)
{
    FollowMinimise(this, event);
    QDialog::changeEvent(event);
}

void GridListWindow::RefreshList()
{
    // Closing first drops the old result, so the grid always shows what the current ListSql
    // returns.
    m_grid->Close();
    m_grid->Open(ListSql());
    // The title count is the column count, so only the first titles.size() columns get a caption
    // and width.
    SetGridColumns(m_grid, m_texts.titles, m_texts.widths, int(m_texts.titles.size()));
    if (!m_texts.figureColumns.isEmpty())
        m_grid->SetColumnFormat(m_texts.figureColumns, ResultGridModel::Format::Figure);
    // Hidden, not removed: deleteRecord still reads the key from this column of the current row.
    m_grid->SetColumnShown(m_texts.keyColumn, false);
    m_grid->HideColumns(m_texts.hiddenColumns);
}

void GridListWindow::OpenEditor(ResultGrid *grid)
{
    m_editor->ShowEditor(grid);
}

void GridListWindow::addRecord()
{
    // nullptr asks for a new record; the list is refreshed afterwards whatever the user did in the
    // dialog.
    OpenEditor(nullptr);
    RefreshList();
}

void GridListWindow::editRecord()
{
    if (!HasCurrentRow())
        return;
    // The editor gets the grid itself and takes the record from its current row.
    OpenEditor(m_grid);
    RefreshList();
}

void GridListWindow::deleteRecord()
{
    if (!HasCurrentRow())
        return;
    // Declining leaves the list as it was, with no refresh.
    if (!MessageSeam::Current().Question(this, m_texts.deleteQuestion, QStringLiteral("确认删除")))
        return;
    // The list is refreshed only when the register reports that something was deleted.
    if (DeleteRecord(m_grid->CurrentValue(m_texts.keyColumn).toInt()))
        RefreshList();
}

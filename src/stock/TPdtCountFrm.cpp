/*
 * Builds the current-stock screen on the tree query window. It adds a toolbar of refresh, edit,
 * export and close, runs every action but close through GuardAction, and fills the grid in Query
 * from m_dao with the query panel's node filter. On construction it walks the tree to its first
 * leaf, selects it and calls NodeChanged. Editing starts from the toolbar or a double click: both
 * check permission 11, skip the sum row, open m_edit on the grid and then query again, so the grid
 * shows the stock after the adjustment.
 */
#include "TPdtCountFrm.h"

#include "CataloguePanels.h"
#include "CommonInfo.h"
#include "DBGrid2Excel.h"
#include "ErrorGuard.h"
#include "MessageSeam.h"
#include "PictureToolbar.h"
#include "ResultGrid.h"
#include "ResultScreen.h"
#include "TPdtCountEditFrm.h"
#include "TPdtTreeFrm.h"
#include "TQryFrm.h"

#include <QAbstractButton>

namespace {
constexpr int kGridWidth = 900;
constexpr int kHeight = 620;
constexpr int kPermissionAdjust = 11;
constexpr int kPermissionCost = 29;
// Indexes into the captions below: 4 is the average cost column and 5 the total cost column, the
// two tied to kPermissionCost.
constexpr int kColumnCost = 4;
constexpr int kColumnValue = 5;

const ResultScreen::Columns &columns()
{
    // Built once on the first call and shared by every later Query; captions and widths pair up by
    // index, seven of each.
    static const ResultScreen::Columns c{
        {QStringLiteral("商品编码"), QStringLiteral("商品名称"), QStringLiteral("商品规格"), QStringLiteral("库存量"),
         QStringLiteral("平均成本"), QStringLiteral("总成本"), QStringLiteral("备注")},
        {100, 100, 300, 50, 60, 60, 200},
        {},
        {3, 4, 5},
        ResultGridModel::Format::Figure,
        {{kColumnCost, kPermissionCost}, {kColumnValue, kPermissionCost}}};
    return c;
}
} // namespace

TPdtCountFrm::TPdtCountFrm(QWidget *parent)
    : TreeQueryWindow(parent, QStringLiteral("TPdtCountFrm"), QStringLiteral("现库存查询"), QStringLiteral("grdStock"))
{
    Toolbar()->setObjectName(QStringLiteral("tbCount"));
    QAbstractButton *refresh = Toolbar()->AddPicture(PictureToolbar::Art::Refresh, QStringLiteral("刷新"),
                                                     QStringLiteral("tbRefresh"));
    QAbstractButton *edit = Toolbar()->AddPicture(PictureToolbar::Art::Edit, QStringLiteral("修改"),
                                                  QStringLiteral("tbEdit"));
    QAbstractButton *exportPicture = Toolbar()->AddPicture(PictureToolbar::Art::Export, QStringLiteral("导出"),
                                                           QStringLiteral("tbExport"));
    QAbstractButton *close = Toolbar()->AddPicture(PictureToolbar::Art::Close, QStringLiteral("退出"),
                                                   QStringLiteral("tbClose"));
    QueryPanel()->InitQueryPanel({}, this, {}, false, false, false, kGridWidth);
    // Parented to this window, so Qt deletes it with the screen; EditDialog hands out this same
    // pointer.
    m_edit = new TPdtCountEditFrm(this);
    FinishLayout(kGridWidth, kHeight);

    connect(refresh, &QAbstractButton::clicked, this, [this] { GuardAction(this, [this] { Query(); }); });
    connect(edit, &QAbstractButton::clicked, this, [this] { GuardAction(this, [this] { EditCurrentRow(); }); });
    connect(exportPicture, &QAbstractButton::clicked, this,
            [this] { GuardAction(this, [this] { ExportGridToExcel(Grid()); }); });
    // Closing does no work that could fail, so it goes straight to reject without the error guard.
    connect(close, &QAbstractButton::clicked, this, &QDialog::reject);
    connect(Grid(), &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &index) {
        GuardAction(this, [this, index] { rowDoubleClicked(index); });
    });

    // Start on the first leaf reached by always taking the first child.
    GuardAction(this, [this] {
        const ProductTreeNode *node = TreePanel()->Tree().RootNode();
        // With an empty tree the node stays null and reaches SelectNode as null.
        while (node && node->ChildCount() > 0)
            node = node->Child(0);
        TreePanel()->SelectNode(node);
        NodeChanged();
    });
}

void TPdtCountFrm::Query()
{
    ResultScreen::Show(Grid(), m_dao.CurrentStockQuery(QueryPanel()->NodeFilter()), columns());
    // Indexes 7 to 9 lie past the seven captioned columns (0 to 6) and are hidden after every
    // Show.
    Grid()->HideColumns({7, 8, 9});
}

void TPdtCountFrm::EditCurrentRow()
{
    // This path warns the user; a double click without the permission returns silently instead.
    if (!CommonInfo::GetInstance().HasPermission(kPermissionAdjust)) {
        MessageSeam::Current().Warning(this, QStringLiteral("您所在的用户组没有权限访修改库存!"));
        return;
    }
    // The sum row is no stock row: the dialog never opens on it.
    if (Grid()->CurrentRow() < 0 || Grid()->CurrentIsSum())
        return;
    m_edit->Open(Grid());
    // The list is read again whatever the dialog's outcome.
    Query();
}

void TPdtCountFrm::rowDoubleClicked(const QModelIndex &index)
{
    // Unlike EditCurrentRow, no warning is shown here when permission 11 is missing.
    if (!index.isValid() || !CommonInfo::GetInstance().HasPermission(kPermissionAdjust))
        return;
    // The clicked cell becomes current first, so the sum check and the dialog both see the clicked
    // row rather than the one selected before.
    Grid()->setCurrentIndex(index);
    if (Grid()->CurrentIsSum())
        return;
    m_edit->Open(Grid());
    Query();
}

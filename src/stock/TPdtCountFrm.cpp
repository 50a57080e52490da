#include "TPdtCountFrm.h"

#include "CataloguePanels.h"
#include "CommonInfo.h"
#include "DBGrid2Excel.h"
#include "ErrorGuard.h"
#include "FollowMinimise.h"
#include "GridLayouts.h"
#include "MessageSeam.h"
#include "PictureToolbar.h"
#include "ResultGrid.h"
#include "ResultScreen.h"
#include "TPdtCountEditFrm.h"
#include "TPdtTreeFrm.h"
#include "TQryFrm.h"

#include <QAbstractButton>
#include <QShowEvent>

namespace {
constexpr int kGridWidth = 900;
constexpr int kHeight = 620;
constexpr int kPermissionAdjust = 11;
constexpr int kPermissionCost = 29;
constexpr int kColumnCost = 4;
constexpr int kColumnValue = 5;

const ResultScreen::Columns &columns()
{
    static const ResultScreen::Columns c{
        {QStringLiteral("商品编码"), QStringLiteral("商品名称"), QStringLiteral("商品规格"), QStringLiteral("库存量"),
         QStringLiteral("平均成本"), QStringLiteral("总成本"), QStringLiteral("备注")},
        {100, 100, 300, 50, 60, 60, 200},
        {},
        {3, 4, 5}};
    return c;
}
} // namespace

TPdtCountFrm::TPdtCountFrm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TPdtCountFrm"));
    setWindowTitle(QStringLiteral("现库存查询"));
    setWindowFlag(Qt::WindowMinimizeButtonHint, true);
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    m_toolbar = new PictureToolbar(this);
    m_toolbar->setObjectName(QStringLiteral("tbCount"));
    QAbstractButton *refresh = m_toolbar->AddPicture(PictureToolbar::Art::Refresh, QStringLiteral("刷新"),
                                                     QStringLiteral("tbRefresh"));
    QAbstractButton *edit = m_toolbar->AddPicture(PictureToolbar::Art::Edit, QStringLiteral("修改"),
                                                  QStringLiteral("tbEdit"));
    QAbstractButton *exportPicture = m_toolbar->AddPicture(PictureToolbar::Art::Export, QStringLiteral("导出"),
                                                           QStringLiteral("tbExport"));
    QAbstractButton *close = m_toolbar->AddPicture(PictureToolbar::Art::Close, QStringLiteral("退出"),
                                                   QStringLiteral("tbClose"));

    m_tree = new TPdtTreeFrm(this, true);
    m_tree->setObjectName(QStringLiteral("pdtTree"));
    m_query = new TQryFrm(this);
    m_query->setObjectName(QStringLiteral("pnlQuery"));
    m_query->InitQueryPanel({}, this, {}, false, false, false, kGridWidth);
    m_grid = new ResultGrid(this);
    m_grid->setObjectName(QStringLiteral("grdStock"));
    m_grid->resize(kGridWidth, 400);
    m_edit = new TPdtCountEditFrm(this);

    resize(width(), kHeight);
    LayoutTreeQueryGrid(m_toolbar, m_tree, m_query, m_grid, this);

    connect(refresh, &QAbstractButton::clicked, this, [this] { GuardAction(this, [this] { Query(); }); });
    connect(edit, &QAbstractButton::clicked, this, [this] { GuardAction(this, [this] { EditCurrentRow(); }); });
    connect(exportPicture, &QAbstractButton::clicked, this,
            [this] { GuardAction(this, [this] { ExportGridToExcel(m_grid); }); });
    connect(close, &QAbstractButton::clicked, this, &QDialog::reject);
    connect(m_tree, &TPdtTreeFrm::NodeSelected, this, [this] { GuardAction(this, [this] { nodeChanged(); }); });
    connect(m_grid, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &index) {
        GuardAction(this, [this, index] { rowDoubleClicked(index); });
    });

    // Start on the first leaf reached by always taking the first child.
    GuardAction(this, [this] {
        const ProductTreeNode *node = m_tree->Tree().RootNode();
        while (node && node->ChildCount() > 0)
            node = node->Child(0);
        m_tree->SelectNode(node);
        nodeChanged();
    });
}

TPdtCountFrm::~TPdtCountFrm()
{
    m_query->ClearPanel(true);
}

void TPdtCountFrm::showEvent(QShowEvent *event)
{
    // Restoring a minimised window shows it again; only opening it starts afresh.
    if (!event->spontaneous()) {
        GuardAction(this, [this] {
            m_tree->RefreshFromMaster();
            // Style groups and values may have been renamed or added meanwhile.
            nodeChanged();
            Query();
        });
    }
    QDialog::showEvent(event);
}

void TPdtCountFrm::changeEvent(QEvent *event)
{
    FollowMinimise(this, event);
    QDialog::changeEvent(event);
}

void TPdtCountFrm::nodeChanged()
{
    m_query->SetProduct(m_tree->SelectedProduct(), true);
    RelayoutBelowQuery(m_query, m_grid, this, BelowQuery::Stretch);
}

void TPdtCountFrm::Query()
{
    ResultScreen::Show(m_grid, m_dao.CurrentStockQuery(m_query->NodeFilter()), columns());
    m_grid->HideColumns({7, 8, 9});
    const bool cost = CommonInfo::GetInstance().HasPermission(kPermissionCost);
    m_grid->SetColumnShown(kColumnCost, cost);
    m_grid->SetColumnShown(kColumnValue, cost);
}

void TPdtCountFrm::EditCurrentRow()
{
    if (!CommonInfo::GetInstance().HasPermission(kPermissionAdjust)) {
        MessageSeam::Current().Warning(this, QStringLiteral("您所在的用户组没有权限访修改库存!"));
        return;
    }
    // The sum row is no stock row: the dialog never opens on it.
    if (m_grid->CurrentRow() < 0 || m_grid->CurrentIsSum())
        return;
    m_edit->Open(m_grid);
    Query();
}

void TPdtCountFrm::rowDoubleClicked(const QModelIndex &index)
{
    if (!index.isValid() || !CommonInfo::GetInstance().HasPermission(kPermissionAdjust))
        return;
    m_grid->setCurrentIndex(index);
    if (m_grid->CurrentIsSum())
        return;
    m_edit->Open(m_grid);
    Query();
}

/*
 * Defines four trade record queries (sales, purchases, supplier returns, client returns) as
 * constant TradeQueryKind entries. Each pairs a statement built from the embedded TQryFrm's
 * filter, dates and chosen party with column titles, widths, sum span, number format and
 * permission-gated columns. The shared constructor wires the toolbar, sets up the panel with
 * period and summary rows and the kind's chooser, then fixes the window size. Query reads the
 * panel afresh on each call and shows the result in the grid, and each subclass constructor only
 * picks its kind.
 */
#include "TradeQueryWindow.h"

#include "ErrorGuard.h"
#include "FinanceDao.h"
#include "TQryFrm.h"

namespace {
// With the tree beside it and a window frame around it, the window still
// fits a screen 1280 pixels wide; the widest tables (the returns from
// clients) scroll sideways by a few columns.
constexpr int kGridWidth = 1000;
constexpr int kHeight = 640;
// Profit-like columns need permission 28, cost columns 29.
constexpr int kPermissionProfit = 28;
constexpr int kPermissionCost = 29;

using Chooser = TradeQueryKind::Chooser;

// Each title list must have as many entries as its width list, e.g. 15 and 15 for sales.
const QStringList kSaleTitles{"日期", "商品编码", "商品名称", "商品规格", "销售数量", "销售价格", "销售总价", "额外成本",
                              "利润", "实际收款", "应收款", "客户名称", "客户来源", "操作员", "备注"};
const QStringList kPurchaseTitles{"日期", "商品编码", "商品名称", "商品规格", "购进数量", "购进价格", "额外成本",
                                  "总成本", "实际支付", "应付款", "供应商", "操作员", "备注"};
const QStringList kSupplierReturnTitles{"日期", "商品编码", "商品名称", "商品规格", "退货数量", "退货价格", "额外成本",
                                        "盈亏", "实际收款", "应收款", "供应商", "操作员", "备注"};
const QStringList kClientReturnTitles{"日期", "商品编码", "商品名称", "商品规格", "退货数量", "退货价格", "退货总价",
                                      "额外成本", "盈亏", "实际支付", "应付款", "客户名称", "客户来源", "操作员", "备注"};

const QStringList kRecordId{"Id"};

// Pairs each listed column index with the one permission.
QList<ResultScreen::GatedColumn> gated(const QList<int> &columns, int permission)
{
    QList<ResultScreen::GatedColumn> out;
    for (int c : columns)
        out << ResultScreen::GatedColumn{c, permission};
    return out;
}

const TradeQueryKind kSales{
    "TPdtSellDetailFrm", "销售明细查询", "grdSales", Chooser::Clients,
    [](const TQryFrm &p) {
        // Sales use the client chooser, so the statement takes SelectedClientId, -1 for "所有的".
        return FinanceDao().GetSaleQuerySql(p.NodeFilter(), p.BeginDate(), p.EndDate(), p.SelectedClientId());
    },
    {kSaleTitles, {60, 70, 100, 100, 55, 55, 55, 50, 55, 55, 50, 55, 55, 70, 100}, kRecordId,
     ResultScreen::Span(4, 10), ResultGridModel::Format::Figure, gated({8}, kPermissionProfit)},
    EntryKind::Sale};

const TradeQueryKind kPurchases{
    "TPdtBuyDetailFrm", "采购明细查询", "grdPurchases", Chooser::Suppliers,
    [](const TQryFrm &p) {
        return FinanceDao().GetPurchaseQuerySql(p.NodeFilter(), p.BeginDate(), p.EndDate(), p.SelectedSupplierId());
    },
    {kPurchaseTitles, {60, 70, 100, 120, 55, 55, 55, 55, 55, 55, 50, 70, 100}, kRecordId, ResultScreen::Span(4, 9),
     ResultGridModel::Format::Figure, gated({5, 7, 8, 9}, kPermissionCost)},
    EntryKind::Purchase};

const TradeQueryKind kSupplierReturns{
    "TSupplierReturnQryFrm", "供应商退货查询", "grdSupplierReturns", Chooser::None,
    [](const TQryFrm &p) { return FinanceDao().GetSupplierReturnQuerySql(p.NodeFilter(), p.BeginDate(), p.EndDate()); },
    {kSupplierReturnTitles, {60, 70, 100, 120, 55, 55, 55, 50, 55, 50, 60, 70, 100}, kRecordId,
     ResultScreen::Span(4, 9), ResultGridModel::Format::Figure, gated(ResultScreen::Span(5, 9), kPermissionProfit)},
    EntryKind::SupplierReturn};

const TradeQueryKind kClientReturns{
    "TClientReturnQryFrm", "客户退货查询", "grdClientReturns", Chooser::None,
    [](const TQryFrm &p) { return FinanceDao().GetClientReturnQuerySql(p.NodeFilter(), p.BeginDate(), p.EndDate()); },
    {kClientReturnTitles, {60, 70, 100, 120, 55, 55, 55, 55, 50, 55, 50, 55, 55, 70, 100}, kRecordId,
     ResultScreen::Span(4, 10), ResultGridModel::Format::Figure, gated({8}, kPermissionProfit)},
    EntryKind::ClientReturn};

} // namespace

TradeQueryWindow::TradeQueryWindow(const TradeQueryKind &kind, QWidget *parent)
    : TreeQueryWindow(parent, QString::fromUtf8(kind.objectName), QString::fromUtf8(kind.caption),
                      QString::fromUtf8(kind.gridName)),
      m_kind(kind)
{
    // The toolbar's 查询 calls Query; 冲销 takes back records of this kind with the permission that
    // books them.
    ResultScreen::AddStandardPictures(Toolbar(), this, Grid(), [this] { Query(); },
                                      ReversalAction::RecordsOf(kind.entry, ReversalAction::BookingPermission(kind.entry)));
    // The chooser's list is read from the database. The panel (its rows and 5
    // pixels) is as wide as the grid, so that the period and its quick ranges
    // take one line.
    GuardAction(this, [this] {
        // The panel's "查询" runs Query inside GuardAction; width 995 plus the 5 pixels placePicker
        // adds gives a 1000-wide panel.
        QueryPanel()->InitQueryPanel([this] { GuardAction(this, [this] { Query(); }); }, this, {}, true, true, false,
                                     kGridWidth - 5, QColor(), m_kind.chooser == Chooser::Clients,
                                     m_kind.chooser == Chooser::Suppliers);
    });
    // Fixes the window after the panel has its final height.
    FinishLayout(kGridWidth, kHeight);
}

void TradeQueryWindow::Query()
{
    // The statement is rebuilt from the panel each time, so the current product, style choice,
    // dates and party apply.
    ResultScreen::Show(Grid(), m_kind.statement(*QueryPanel()), m_kind.columns);
}

TPdtSellDetailFrm::TPdtSellDetailFrm(QWidget *parent) : TradeQueryWindow(kSales, parent) {}

TPdtBuyDetailFrm::TPdtBuyDetailFrm(QWidget *parent) : TradeQueryWindow(kPurchases, parent) {}

TSupplierReturnQryFrm::TSupplierReturnQryFrm(QWidget *parent) : TradeQueryWindow(kSupplierReturns, parent) {}

TClientReturnQryFrm::TClientReturnQryFrm(QWidget *parent) : TradeQueryWindow(kClientReturns, parent) {}

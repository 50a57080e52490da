/*
 * Three stock record queries share one window class. Each kind record supplies the object name,
 * caption and grid name, the PdtStockDao statement, the three figure titles, and the entry kind
 * and permission used for reversal. Opening sets a one-month period ending today and queries once.
 * Query runs the kind's statement for the chosen dates and applies the shared column table.
 */
#include "StockQueryWindow.h"

#include "ErrorGuard.h"
#include "PdtStockDao.h"
#include "ResultGrid.h"
#include "ResultScreen.h"

#include <QDateEdit>

namespace {
// The permission of the transfer-out window.
constexpr int kPermissionTransferOut = 14;
constexpr int kGridWidth = 880;
constexpr int kHeight = 560;
// Cost columns 4 and 5 are shown only to holders of this flag; the count column 3 is always
// visible.
constexpr int kPermissionCost = 29;
constexpr int kRemarkColumn = 7;

const StockQueryKind kLosses{"TPdtLossQryFrm", "库存损耗查询", "grdLosses", &PdtStockDao::LossQuery,
                             "损耗数量", "损耗成本", "损耗总成本", EntryKind::Loss, ReversalAction::BookingPermission(EntryKind::Loss)};
const StockQueryKind kImports{"TPdtImportQryFrm", "库存导入查询", "grdImports", &PdtStockDao::ImportQuery,
                              "导入数量", "导入成本", "导入总成本", EntryKind::StockChange,
                              ReversalAction::BookingPermission(EntryKind::StockChange)};
// Imports and transfers-out share EntryKind::StockChange and differ only in permission: imports
// use the booking permission of that kind, and transfers-out use 14.
const StockQueryKind kExports{"TPdtExportQryFrm", "库存转出查询", "grdExports", &PdtStockDao::ExportQuery,
                              "转出数量", "转出成本", "转出总成本", EntryKind::StockChange, kPermissionTransferOut};

ResultScreen::Columns columnsOf(const StockQueryKind &kind)
{
    // Eight titles match eight widths. Id is hidden by name, and columns 3 to 5 are formatted as
    // figures.
    return {{QStringLiteral("商品编码"), QStringLiteral("商品名称"), QStringLiteral("规格"),
             QString::fromUtf8(kind.countTitle), QString::fromUtf8(kind.costTitle), QString::fromUtf8(kind.totalTitle),
             QStringLiteral("操作员"), QStringLiteral("备注")},
            {80, 80, 300, 60, 60, 80, 60, 150},
            {QStringLiteral("Id")},
            ResultScreen::Span(3, 5),
            ResultGridModel::Format::Figure,
            {{4, kPermissionCost}, {5, kPermissionCost}}};
}
} // namespace

StockQueryWindow::StockQueryWindow(const StockQueryKind &kind, QWidget *parent)
    : LineQueryWindow(parent, QString::fromUtf8(kind.objectName), QString::fromUtf8(kind.caption)), m_kind(kind)
{
    m_begin = AddDate(QStringLiteral("起始日期:"), QStringLiteral("dtpBegin"));
    m_end = AddDate(QStringLiteral("结束日期:"), QStringLiteral("dtpEnd"));
    // The reversal picture reruns Query after a booked reversal, so the grid reloads.
    FinishLayout(QString::fromUtf8(kind.gridName), kGridWidth, kHeight, [this, &kind](ResultGrid *grid) {
        ReversalAction::AddPicture(Toolbar(), this, grid, ReversalAction::RecordsOf(kind.entry, kind.entryPermission),
                                   [this] { Query(); });
    });
}

void StockQueryWindow::Opened()
{
    const QDate today = m_today();
    // The default period runs one calendar month back to today, both ends included. The first
    // query runs under GuardAction.
    m_begin->setDate(today.addMonths(-1));
    m_end->setDate(today);
    GuardAction(this, [this] { Query(); });
}

void StockQueryWindow::Query()
{
    PdtStockDao dao;
    // m_kind.statement is a PdtStockDao member pointer, called on a new DAO with the two chosen
    // dates.
    ResultScreen::Show(Grid(), (dao.*m_kind.statement)(m_begin->date(), m_end->date()), columnsOf(m_kind));
    // A long remark shows whole in its tooltip rather than widening the
    // grid past the window.
    Grid()->SetColumnWithinView(kRemarkColumn);
}

TPdtLossQryFrm::TPdtLossQryFrm(QWidget *parent) : StockQueryWindow(kLosses, parent) {}

TPdtImportQryFrm::TPdtImportQryFrm(QWidget *parent) : StockQueryWindow(kImports, parent) {}

TPdtExportQryFrm::TPdtExportQryFrm(QWidget *parent) : StockQueryWindow(kExports, parent) {}

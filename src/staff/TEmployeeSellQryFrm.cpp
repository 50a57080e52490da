/*
 * A yearly sales window for one salesperson, whose detail window is created once as a child and
 * reused. The constructor fills the year and seller lists; Opened refills the years and runs Query
 * when a seller is chosen. The 明细 button and a grid double click both go through ShowDetail, which
 * passes on the seller's list position, the year and the hidden month of the current row.
 */
#include "TEmployeeSellQryFrm.h"

#include "EmployeeDao.h"
#include "ErrorGuard.h"
#include "MessageSeam.h"
#include "PeriodLists.h"
#include "PictureToolbar.h"
#include "ResultGrid.h"
#include "SellerList.h"
#include "TEmployeeSellDetailQryFrm.h"

#include <QComboBox>

namespace {
constexpr int kMonthColumn = 3;
constexpr int kGridWidth = 560;
constexpr int kWindowHeight = 470;
} // namespace

TEmployeeSellQryFrm::TEmployeeSellQryFrm(QWidget *parent)
    : LineQueryWindow(parent, QStringLiteral("TEmployeeSellQryFrm"), QStringLiteral("员工业绩查询"))
{
    QAbstractButton *details =
        Toolbar()->AddPicture(PictureToolbar::Art::Edit, QStringLiteral("明细"), QStringLiteral("tbDetail"));
    m_year = AddYearList();
    m_seller = AddList(QStringLiteral("销售人员："), QStringLiteral("cmbSeller"), 140);
    FinishLayout(QStringLiteral("grdSales"), kGridWidth, kWindowHeight);

    m_detail = new TEmployeeSellDetailQryFrm(this);

    GuardAction(this, [this] {
        PeriodLists::FillYears(m_year);
        SellerList::Fill(m_seller);
    });

    // Both triggers are wrapped in GuardAction, so a database error in the detail query is shown
    // rather than escaping the slot.
    const auto showDetail = [this] { GuardAction(this, [this] { ShowDetail(); }); };
    connect(details, &QAbstractButton::clicked, this, showDetail);
    connect(Grid(), &QAbstractItemView::doubleClicked, this, showDetail);
}

void TEmployeeSellQryFrm::Opened()
{
    PeriodLists::FillYears(m_year);
    if (m_seller->currentIndex() >= 0)
        GuardAction(this, [this] { Query(); });
}

void TEmployeeSellQryFrm::Query()
{
    const int seller = SellerList::ChosenSeller(m_seller);
    if (seller == -1) {
        MessageSeam::Current().Warning(this, QStringLiteral("请先选择查询员工"));
        return;
    }
    Grid()->Close();
    Grid()->Open(EmployeeDao().GetYearSalesSql(seller, PeriodLists::ChosenYear(m_year)));
    SetGridColumns(Grid(), {QStringLiteral("月份"), QStringLiteral("销售总件数"), QStringLiteral("销售总金额")},
                   {60, 100, 100}, 3);
    Grid()->SetColumnFormat({1, 2}, ResultGridModel::Format::Figure);
    // Column 3 holds the month number that ShowDetail reads, so the query must keep it even though
    // it is hidden.
    Grid()->SetColumnShown(kMonthColumn, false);
}

void TEmployeeSellQryFrm::ShowDetail()
{
    if (Grid()->RowCount() == 0 || Grid()->CurrentRow() < 0)
        return;
    // The seller is passed as a list position, not an id; both windows fill their lists through
    // SellerList::Fill.
    m_detail->ShowFor(m_seller->currentIndex(), PeriodLists::ChosenYear(m_year),
                      Grid()->CurrentValue(kMonthColumn).toInt());
}

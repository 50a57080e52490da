/*
 * A modal window that shows one salesperson's sales for one month, either summed per day or listed
 * per sale. The constructor builds the year, month and seller lists and fills them. Prepare must
 * run before the window is shown: it refills the years, selects the period and the salesperson,
 * and runs Query at once when a salesperson ends up chosen. Query closes the grid, opens the SQL
 * for the chosen layout, and then sets the titles, widths and figure formats that belong to that
 * layout's columns.
 */
#include "TEmployeeSellDetailQryFrm.h"

#include "CommonInfo.h"
#include "EmployeeDao.h"
#include "ErrorGuard.h"
#include "MessageSeam.h"
#include "PeriodLists.h"
#include "ResultGrid.h"
#include "SellerList.h"

#include <QComboBox>
#include <QRadioButton>

namespace {
constexpr int kGridWidth = 860;
constexpr int kWindowHeight = 480;
} // namespace

TEmployeeSellDetailQryFrm::TEmployeeSellDetailQryFrm(QWidget *parent)
    : LineQueryWindow(parent, QStringLiteral("TEmployeeSellDetailQryFrm"), QStringLiteral("员工业绩明细查询"))
{
    m_year = AddYearList();
    m_month = AddMonthList();
    m_seller = AddList(QStringLiteral("销售人员："), QStringLiteral("cmbSeller"), 140);
    m_byRecord = new QRadioButton(QStringLiteral("按每笔"), Panel());
    m_byRecord->setObjectName(QStringLiteral("rbByRecord"));
    AddToPanel(m_byRecord);
    m_byDay = new QRadioButton(QStringLiteral("按每天"), Panel());
    m_byDay->setObjectName(QStringLiteral("rbByDay"));
    m_byDay->setChecked(true);
    AddToPanel(m_byDay);
    FinishLayout(QStringLiteral("grdSales"), kGridWidth, kWindowHeight);

    GuardAction(this, [this] {
        PeriodLists::FillYears(m_year);
        PeriodLists::FillMonths(m_month);
        SellerList::Fill(m_seller);
        // No salesperson is preselected, so a Query run before Prepare stops at the warning.
        m_seller->setCurrentIndex(-1);
    });
}

void TEmployeeSellDetailQryFrm::Prepare(int sellerPosition, int year, int month)
{
    // Only the years are refilled here; months and sellers keep what the constructor filled.
    PeriodLists::FillYears(m_year);
    PeriodLists::SelectYear(m_year, year);
    PeriodLists::SelectMonth(m_month, month);
    // An ordinary user sees his own figures whatever position he is given.
    if (!CommonInfo::GetInstance().IsAdministrator())
        SellerList::ChooseLoggedIn(m_seller);
    else if (m_seller->count() > 0)
        m_seller->setCurrentIndex(sellerPosition >= 0 && sellerPosition < m_seller->count() ? sellerPosition : 0);
    // Any DbError from the query is shown by GuardAction instead of leaving Prepare.
    if (m_seller->currentIndex() >= 0)
        GuardAction(this, [this] { Query(); });
}

void TEmployeeSellDetailQryFrm::ShowFor(int sellerPosition, int year, int month)
{
    Prepare(sellerPosition, year, month);
    exec();
}

void TEmployeeSellDetailQryFrm::Query()
{
    const int seller = SellerList::ChosenSeller(m_seller);
    if (seller == -1) {
        MessageSeam::Current().Warning(this, QStringLiteral("请先选择查询员工"));
        return;
    }
    const int year = PeriodLists::ChosenYear(m_year);
    const int month = PeriodLists::ChosenMonth(m_month);
    EmployeeDao dao;
    // The grid is closed first because the two layouts have different column counts.
    Grid()->Close();
    // The day layout has four columns with figures in 2 and 3; the record layout has five with
    // figures in 3 and 4.
    if (m_byDay->isChecked()) {
        Grid()->Open(dao.GetDaySalesSql(seller, year, month));
        SetGridColumns(Grid(), {QStringLiteral("月份"), QStringLiteral("日期"), QStringLiteral("销售总件数"),
                                QStringLiteral("销售总金额")},
                       {60, 60, 100, 100}, 4);
        Grid()->SetColumnFormat({2, 3}, ResultGridModel::Format::Figure);
    } else {
        Grid()->Open(dao.GetSaleRecordsSql(seller, year, month));
        SetGridColumns(Grid(), {QStringLiteral("商品编码"), QStringLiteral("商品名称"), QStringLiteral("商品规格"),
                                QStringLiteral("销售件数"), QStringLiteral("销售金额")},
                       {80, 80, 150, 100, 100}, 5);
        Grid()->SetColumnFormat({3, 4}, ResultGridModel::Format::Figure);
    }
}

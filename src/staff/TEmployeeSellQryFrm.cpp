#include "TEmployeeSellQryFrm.h"

#include "DBGrid2Excel.h"
#include "EmployeeDao.h"
#include "ErrorGuard.h"
#include "FollowMinimise.h"
#include "GridLayouts.h"
#include "MessageSeam.h"
#include "PeriodLists.h"
#include "PictureToolbar.h"
#include "ResultGrid.h"
#include "SalesQueryPanel.h"
#include "SellerList.h"
#include "TEmployeeSellDetailQryFrm.h"
#include "TMyButton1.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>

namespace {
constexpr int kMonthColumn = 3;
constexpr int kGridWidth = 560;
constexpr int kWindowHeight = 470;
} // namespace

TEmployeeSellQryFrm::TEmployeeSellQryFrm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TEmployeeSellQryFrm"));
    setWindowTitle(QStringLiteral("员工业绩查询"));
    setWindowFlag(Qt::WindowMinimizeButtonHint, true);
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    auto *toolbar = new PictureToolbar(this);
    using Art = PictureToolbar::Art;
    QAbstractButton *query = toolbar->AddPicture(Art::Query, QStringLiteral("查询"), QStringLiteral("tbQuery"));
    QAbstractButton *details = toolbar->AddPicture(Art::Edit, QStringLiteral("明细"), QStringLiteral("tbDetail"));
    QAbstractButton *exportPicture = toolbar->AddPicture(Art::Export, QStringLiteral("导出"), QStringLiteral("tbExport"));
    QAbstractButton *close = toolbar->AddPicture(Art::Close, QStringLiteral("退出"), QStringLiteral("tbClose"));

    QWidget *panel = SalesQueryPanel::Create(this, QStringLiteral("pnlQuery"));
    m_year = SalesQueryPanel::List(panel, QStringLiteral("查询年份:"), QStringLiteral("cmbYear"), 90);
    m_seller = SalesQueryPanel::List(panel, QStringLiteral("销售人员："), QStringLiteral("cmbSeller"), 140);
    QPushButton *queryButton = TMyButton1::Create(panel, QStringLiteral("查询"), QStringLiteral("btnQuery"), QRect(0, 0, 80, 28));
    SalesQueryPanel::Arrange(QList<QWidget *>{SalesQueryPanel::Caption(panel, QStringLiteral("查询年份:")), m_year,
                              SalesQueryPanel::Caption(panel, QStringLiteral("销售人员：")), m_seller, queryButton});

    m_grid = new ResultGrid(this);
    m_grid->setObjectName(QStringLiteral("grdSales"));
    m_grid->resize(kGridWidth, 300);
    resize(kGridWidth + 4, kWindowHeight);
    LayoutToolbarQueryGrid(toolbar, panel, m_grid, this);

    m_detail = new TEmployeeSellDetailQryFrm(this);

    GuardAction(this, [this] {
        PeriodLists::FillYears(m_year);
        SellerList::Fill(m_seller);
    });

    auto guarded = [this](void (TEmployeeSellQryFrm::*action)()) {
        return [this, action] { GuardAction(this, [this, action] { (this->*action)(); }); };
    };
    connect(query, &QAbstractButton::clicked, this, guarded(&TEmployeeSellQryFrm::Query));
    connect(queryButton, &QPushButton::clicked, this, guarded(&TEmployeeSellQryFrm::Query));
    connect(details, &QAbstractButton::clicked, this, guarded(&TEmployeeSellQryFrm::ShowDetail));
    connect(m_grid, &QAbstractItemView::doubleClicked, this, guarded(&TEmployeeSellQryFrm::ShowDetail));
    connect(exportPicture, &QAbstractButton::clicked, this, [this] { GuardAction(this, [this] { ExportGridToExcel(m_grid); }); });
    connect(close, &QAbstractButton::clicked, this, &QDialog::reject);
}

void TEmployeeSellQryFrm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Restoring a minimised window shows it again; only opening it starts afresh.
    if (event->spontaneous())
        return;
    PeriodLists::FillYears(m_year);
    if (m_seller->currentIndex() >= 0)
        GuardAction(this, [this] { Query(); });
}

void TEmployeeSellQryFrm::changeEvent(QEvent *event)
{
    FollowMinimise(this, event);
    QDialog::changeEvent(event);
}

void TEmployeeSellQryFrm::Query()
{
    const int seller = SellerList::ChosenSeller(m_seller);
    if (seller == -1) {
        MessageSeam::Current().Warning(this, QStringLiteral("请先选择查询员工"));
        return;
    }
    m_grid->Close();
    m_grid->Open(EmployeeDao().GetYearSalesSql(seller, PeriodLists::ChosenYear(m_year)));
    SetGridColumns(m_grid, {QStringLiteral("月份"), QStringLiteral("销售总件数"), QStringLiteral("销售总金额")},
                   {60, 100, 100}, 3);
    m_grid->SetColumnFormat({1, 2}, ResultGridModel::Format::Figure);
    m_grid->SetColumnShown(kMonthColumn, false);
}

void TEmployeeSellQryFrm::ShowDetail()
{
    if (m_grid->RowCount() == 0 || m_grid->CurrentRow() < 0)
        return;
    m_detail->ShowFor(m_seller->currentIndex(), PeriodLists::ChosenYear(m_year),
                      m_grid->CurrentValue(kMonthColumn).toInt());
}

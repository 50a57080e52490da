#include "TEmployeeSellDetailQryFrm.h"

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
#include "TMyButton1.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace {
constexpr int kGridWidth = 860;
constexpr int kWindowHeight = 480;
} // namespace

TEmployeeSellDetailQryFrm::TEmployeeSellDetailQryFrm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TEmployeeSellDetailQryFrm"));
    setWindowTitle(QStringLiteral("员工业绩明细查询"));
    setWindowFlag(Qt::WindowMinimizeButtonHint, true);
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    auto *toolbar = new PictureToolbar(this);
    using Art = PictureToolbar::Art;
    QAbstractButton *query = toolbar->AddPicture(Art::Query, QStringLiteral("查询"), QStringLiteral("tbQuery"));
    QAbstractButton *exportPicture = toolbar->AddPicture(Art::Export, QStringLiteral("导出"), QStringLiteral("tbExport"));
    QAbstractButton *close = toolbar->AddPicture(Art::Close, QStringLiteral("退出"), QStringLiteral("tbClose"));

    QWidget *panel = SalesQueryPanel::Create(this, QStringLiteral("pnlQuery"));
    m_year = SalesQueryPanel::List(panel, QStringLiteral("查询年份:"), QStringLiteral("cmbYear"), 90);
    m_month = SalesQueryPanel::List(panel, QStringLiteral("查询月份:"), QStringLiteral("cmbMonth"), 70);
    m_seller = SalesQueryPanel::List(panel, QStringLiteral("销售人员："), QStringLiteral("cmbSeller"), 140);
    m_byRecord = new QRadioButton(QStringLiteral("按每笔"), panel);
    m_byRecord->setObjectName(QStringLiteral("rbByRecord"));
    m_byDay = new QRadioButton(QStringLiteral("按每天"), panel);
    m_byDay->setObjectName(QStringLiteral("rbByDay"));
    m_byDay->setChecked(true);
    QPushButton *queryButton = TMyButton1::Create(panel, QStringLiteral("查询"), QStringLiteral("btnQuery"), QRect(0, 0, 80, 28));
    SalesQueryPanel::Arrange(QList<QWidget *>{SalesQueryPanel::Caption(panel, QStringLiteral("查询年份:")), m_year,
                              SalesQueryPanel::Caption(panel, QStringLiteral("查询月份:")), m_month,
                              SalesQueryPanel::Caption(panel, QStringLiteral("销售人员：")), m_seller, m_byRecord,
                              m_byDay, queryButton});

    m_grid = new ResultGrid(this);
    m_grid->setObjectName(QStringLiteral("grdSales"));
    m_grid->resize(kGridWidth, 300);
    resize(kGridWidth + 4, kWindowHeight);
    LayoutToolbarQueryGrid(toolbar, panel, m_grid, this);

    GuardAction(this, [this] {
        PeriodLists::FillYears(m_year);
        PeriodLists::FillMonths(m_month);
        SellerList::Fill(m_seller);
        m_seller->setCurrentIndex(-1);
    });

    const auto run = [this] { GuardAction(this, [this] { Query(); }); };
    connect(query, &QAbstractButton::clicked, this, run);
    connect(queryButton, &QPushButton::clicked, this, run);
    connect(exportPicture, &QAbstractButton::clicked, this, [this] { GuardAction(this, [this] { ExportGridToExcel(m_grid); }); });
    connect(close, &QAbstractButton::clicked, this, &QDialog::reject);
}

void TEmployeeSellDetailQryFrm::changeEvent(QEvent *event)
{
    FollowMinimise(this, event);
    QDialog::changeEvent(event);
}

void TEmployeeSellDetailQryFrm::Prepare(int sellerPosition, int year, int month)
{
    PeriodLists::FillYears(m_year);
    PeriodLists::SelectYear(m_year, year);
    PeriodLists::SelectMonth(m_month, month);
    // An ordinary user sees his own figures whatever position he is given.
    if (!SellerList::LoggedInIsAdministrator())
        SellerList::ChooseLoggedIn(m_seller);
    else if (m_seller->count() > 0)
        m_seller->setCurrentIndex(sellerPosition >= 0 && sellerPosition < m_seller->count() ? sellerPosition : 0);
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
    m_grid->Close();
    if (m_byDay->isChecked()) {
        m_grid->Open(dao.GetDaySalesSql(seller, year, month));
        SetGridColumns(m_grid, {QStringLiteral("月份"), QStringLiteral("日期"), QStringLiteral("销售总件数"),
                                QStringLiteral("销售总金额")},
                       {60, 60, 100, 100}, 4);
        m_grid->SetColumnFormat({2, 3}, ResultGridModel::Format::Figure);
    } else {
        m_grid->Open(dao.GetSaleRecordsSql(seller, year, month));
        SetGridColumns(m_grid, {QStringLiteral("商品编码"), QStringLiteral("商品名称"), QStringLiteral("商品规格"),
                                QStringLiteral("销售件数"), QStringLiteral("销售金额")},
                       {80, 80, 150, 100, 100}, 5);
        m_grid->SetColumnFormat({3, 4}, ResultGridModel::Format::Figure);
    }
}

#include "TWorkTimeQryFrm.h"

#include "CommonInfo.h"
#include "DBGrid2Excel.h"
#include "EmployeeDao.h"
#include "ErrorGuard.h"
#include "FollowMinimise.h"
#include "GridLayouts.h"
#include "LoginInfo.h"
#include "MessageSeam.h"
#include "PanelPieces.h"
#include "PeriodLists.h"
#include "PictureToolbar.h"
#include "ResultGrid.h"
#include "TMyButton1.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>

namespace {
constexpr int kAdministratorsGroup = 1;
constexpr int kGridWidth = 440;
constexpr int kWindowHeight = 480;
constexpr int kPanelHeight = 44;
constexpr int kRowHeight = 24;
} // namespace

TWorkTimeQryFrm::TWorkTimeQryFrm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TWorkTimeQryFrm"));
    setWindowTitle(QStringLiteral("员工考勤查询"));
    setWindowFlag(Qt::WindowMinimizeButtonHint, true);
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    auto *toolbar = new PictureToolbar(this);
    using Art = PictureToolbar::Art;
    QAbstractButton *query = toolbar->AddPicture(Art::Query, QStringLiteral("查询"), QStringLiteral("tbQuery"));
    QAbstractButton *exportGrid = toolbar->AddPicture(Art::Export, QStringLiteral("导出"), QStringLiteral("tbExport"));
    QAbstractButton *close = toolbar->AddPicture(Art::Close, QStringLiteral("退出"), QStringLiteral("tbClose"));

    auto *panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("pnlQuery"));
    panel->setFrameShape(QFrame::StyledPanel);
    panel->resize(kGridWidth, kPanelHeight);
    const QFontMetrics fm(font());
    int left = 6;
    const int top = (kPanelHeight - kRowHeight) / 2;
    auto addList = [&](const QString &caption, const char *name, int boxWidth) {
        const int labelWidth = fm.horizontalAdvance(caption) + 4;
        QLabel *label = PanelPieces::FieldLabel(panel, caption, QRect(left, top, labelWidth, kRowHeight));
        auto *box = new QComboBox(panel);
        box->setObjectName(QString::fromLatin1(name));
        box->setAccessibleName(caption);
        box->setGeometry(left + labelWidth + 2, top, boxWidth, kRowHeight);
        label->setBuddy(box);
        left += labelWidth + boxWidth + 10;
        return box;
    };
    m_years = addList(QStringLiteral("查询年份:"), "cmbYear", fm.horizontalAdvance(QStringLiteral("0000年")) + 36);
    m_months = addList(QStringLiteral("查询月份:"), "cmbMonth", fm.horizontalAdvance(QStringLiteral("00月")) + 36);
    m_employees = addList(QStringLiteral("员工名称："), "cmbEmployee", 110);
    const int buttonWidth = 64;
    QPushButton *queryButton =
        TMyButton1::Create(panel, QStringLiteral("查询"), QStringLiteral("btnQuery"), QRect(left, top - 1, buttonWidth, kRowHeight + 2));
    const int panelWidth = qMax(kGridWidth, left + buttonWidth + 8);

    m_grid = new ResultGrid(this);
    m_grid->setObjectName(QStringLiteral("grdAttendance"));
    m_grid->resize(panelWidth, 300);
    panel->resize(panelWidth, kPanelHeight);
    resize(panelWidth + 4, kWindowHeight);
    LayoutToolbarQueryGrid(toolbar, panel, m_grid, this);

    // The employee list is filled once, for the user who logged in.
    const LoginInfo *login = CommonInfo::GetInstance().GetLoginInfo();
    const bool administrator = login && login->AuthGroupId == kAdministratorsGroup;
    for (const EmployeeInfo &e : EmployeeDao().GetEmployeeList())
        m_employees->addItem(e.EmployeeName, e.Id);
    if (administrator) {
        m_employees->setCurrentIndex(m_employees->count() > 0 ? 0 : -1);
    } else {
        m_employees->setCurrentIndex(login ? m_employees->findData(login->UserIdInGroup) : -1);
        m_employees->setEnabled(false);
    }

    auto guarded = [this](std::function<void()> action) {
        return [this, action] { GuardAction(this, action); };
    };
    connect(queryButton, &QPushButton::clicked, this, guarded([this] { Query(); }));
    connect(query, &QAbstractButton::clicked, this, guarded([this] { Query(); }));
    connect(exportGrid, &QAbstractButton::clicked, this, guarded([this] { ExportGridToExcel(m_grid); }));
    connect(close, &QAbstractButton::clicked, this, &QDialog::reject);
}

void TWorkTimeQryFrm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Restoring a minimised window shows it again; only opening it starts afresh.
    if (!event->spontaneous()) {
        PeriodLists::FillYears(m_years);
        PeriodLists::FillMonths(m_months);
        if (m_employees->currentIndex() >= 0)
            GuardAction(this, [this] { Query(); });
    }
}

void TWorkTimeQryFrm::changeEvent(QEvent *event)
{
    FollowMinimise(this, event);
    QDialog::changeEvent(event);
}

void TWorkTimeQryFrm::Query()
{
    if (m_employees->currentIndex() < 0) {
        MessageSeam::Current().Warning(this, QStringLiteral("请先选择查询员工"));
        return;
    }
    m_grid->Close();
    EmployeeDao dao;
    m_grid->Open(dao.GetAttendanceSql(m_employees->currentData().toInt(), PeriodLists::ChosenYear(m_years),
                                      PeriodLists::ChosenMonth(m_months)));
    SetGridColumns(m_grid, {QStringLiteral("日期"), QStringLiteral("上班时间"), QStringLiteral("下班时间"),
                            QStringLiteral("考勤状态")},
                   {60, 100, 100, 150}, 4);
}

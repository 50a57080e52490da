/*
 * Builds the attendance query on LineQueryWindow: year, month and employee lists above a result
 * grid. The constructor fills the employee list once. An administrator starts on the first entry
 * and may change it; anyone else is fixed to his own entry by UserIdInGroup, with the list
 * disabled. Opened refills the period lists and runs Query when an employee is chosen. Query
 * reopens the grid on EmployeeDao's attendance SQL for that Id, year and month, then sets five
 * column titles and widths.
 */
#include "TWorkTimeQryFrm.h"

#include "CommonInfo.h"
#include "EmployeeDao.h"
#include "ErrorGuard.h"
#include "LoginInfo.h"
#include "MessageSeam.h"
#include "PeriodLists.h"
#include "ResultGrid.h"

#include <QComboBox>

namespace {
constexpr int kGridWidth = 540;
constexpr int kWindowHeight = 480;
} // namespace

TWorkTimeQryFrm::TWorkTimeQryFrm(QWidget *parent)
    : LineQueryWindow(parent, QStringLiteral("TWorkTimeQryFrm"), QStringLiteral("员工考勤查询"))
{
    m_years = AddYearList();
    m_months = AddMonthList();
    m_employees = AddList(QStringLiteral("员工名称："), QStringLiteral("cmbEmployee"), 110);
    FinishLayout(QStringLiteral("grdAttendance"), kGridWidth, kWindowHeight);

    // The employee list is filled once, for the user who logged in.
    const LoginInfo *login = CommonInfo::GetInstance().GetLoginInfo();
    const bool administrator = CommonInfo::GetInstance().IsAdministrator();
    for (const EmployeeInfo &e : EmployeeDao().GetEmployeeList())
        m_employees->addItem(e.EmployeeName, e.Id);
    if (administrator) {
        m_employees->setCurrentIndex(m_employees->count() > 0 ? 0 : -1);
    } else {
        // findData returns -1 when the user's Id is not in the list; that leaves no choice, so
        // Opened runs no query.
        m_employees->setCurrentIndex(login ? m_employees->findData(login->UserIdInGroup) : -1);
        m_employees->setEnabled(false);
    }
}

void TWorkTimeQryFrm::Opened()
{
    PeriodLists::FillYears(m_years);
    PeriodLists::FillMonths(m_months);
    // With no employee chosen, opening shows an empty grid without the warning Query would give.
    if (m_employees->currentIndex() >= 0)
        GuardAction(this, [this] { Query(); });
}

void TWorkTimeQryFrm::Query()
{
    if (m_employees->currentIndex() < 0) {
        MessageSeam::Current().Warning(this, QStringLiteral("请先选择查询员工"));
        return;
    }
    Grid()->Close();
    EmployeeDao dao;
    // The employee is passed by the Id stored as item data; year and month come from PeriodLists.
    Grid()->Open(dao.GetAttendanceSql(m_employees->currentData().toInt(), PeriodLists::ChosenYear(m_years),
                                      PeriodLists::ChosenMonth(m_months)));
    // The last column says whether the day counts among the days worked
    // that the pay works the absence deduction out from.
    SetGridColumns(Grid(), {QStringLiteral("日期"), QStringLiteral("上班时间"), QStringLiteral("下班时间"),
                            QStringLiteral("考勤状态"), QStringLiteral("计入上班天数")},
                   {60, 100, 100, 150, 90}, 5);
}

/*
 * Year money summary window built on LineQueryWindow: a year list, a grid, and a query of the
 * chosen year's five-column summary.
 */
#include "TSumIncomeExpenseQryFrm.h"

#include "ErrorGuard.h"
#include "FinanceDao.h"
#include "PeriodLists.h"
#include "StatementColumns.h"

#include <QComboBox>

TSumIncomeExpenseQryFrm::TSumIncomeExpenseQryFrm(QWidget *parent)
    : LineQueryWindow(parent, QStringLiteral("TSumIncomeExpenseQryFrm"), QStringLiteral("收入支出总查询"))
{
    m_years = AddList(QStringLiteral("年份："), QStringLiteral("cmbYear"), 90);
    FinishLayout(QStringLiteral("grdYearSummary"), 480, 440);
}

void TSumIncomeExpenseQryFrm::Opened()
{
    // The years are filled before the guarded Query reads them, and the grid is then fitted to 12
    // rows.
    PeriodLists::FillYears(m_years);
    GuardAction(this, [this] { Query(); });
    FitGridRows(this, Grid(), 12);
}

void TSumIncomeExpenseQryFrm::Query()
{
    // Titles and widths pair by position; both lists hold five entries.
    ResultScreen::Show(Grid(), FinanceDao().GetYearSummarySql(PeriodLists::ChosenYear(m_years)),
                       StatementColumns({QStringLiteral("月份"), QStringLiteral("总支出"), QStringLiteral("总收入"),
                                         QStringLiteral("总应付"), QStringLiteral("总应收")},
                                        {50, 100, 100, 100, 100}));
}

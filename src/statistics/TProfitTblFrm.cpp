/*
 * Profit table window built on LineQueryWindow. It has one year list and a grid; Query shows the
 * chosen year's profit statement in eleven titled columns.
 */
#include "TProfitTblFrm.h"

#include "ErrorGuard.h"
#include "PeriodLists.h"
#include "StatementColumns.h"
#include "StatisticsDao.h"

#include <QComboBox>

TProfitTblFrm::TProfitTblFrm(QWidget *parent)
    : LineQueryWindow(parent, QStringLiteral("TProfitTblFrm"), QStringLiteral("财务利润表"))
{
    m_years = AddList(QStringLiteral("年度："), QStringLiteral("cmbYear"), 90);
    FinishLayout(QStringLiteral("grdProfit"), 960, 440);
}

void TProfitTblFrm::Opened()
{
    // The year list must be filled before Query reads it. The grid is then fitted to 12 rows after
    // the guarded query.
    PeriodLists::FillYears(m_years);
    GuardAction(this, [this] { Query(); });
    FitGridRows(this, Grid(), 12);
}

void TProfitTblFrm::Query()
{
    // Titles and widths pair by position, so both lists must keep the same length, eleven here.
    ResultScreen::Show(Grid(), StatisticsDao().GetProfitTableSql(PeriodLists::ChosenYear(m_years)),
                       StatementColumns({QStringLiteral("月份"), QStringLiteral("销售额(+)"),
                                         QStringLiteral("销售成本(-)"), QStringLiteral("顾客退货金额(-)"),
                                         QStringLiteral("退货回收成本(+)"), QStringLiteral("采购退货金额(+)"),
                                         QStringLiteral("库存成本(-)"), QStringLiteral("其他收入(+)"),
                                         QStringLiteral("其他支付(-)"), QStringLiteral("库存损耗(-)"),
                                         QStringLiteral("总利润")},
                                        {50, 80, 80, 100, 100, 100, 80, 80, 80, 80, 80}));
}

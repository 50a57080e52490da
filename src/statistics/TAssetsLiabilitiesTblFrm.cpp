/*
 * A query window for the balance sheet of one chosen month, compared with the month before it.
 * Opened fills the year and month lists from today's date and then runs a first query. Query reads
 * both lists, derives the opening month and hands the statement and its column table to the grid.
 */
#include "TAssetsLiabilitiesTblFrm.h"

#include "ErrorGuard.h"
#include "PeriodLists.h"
#include "StatementColumns.h"
#include "StatisticsDao.h"

#include <QComboBox>

TAssetsLiabilitiesTblFrm::TAssetsLiabilitiesTblFrm(QWidget *parent)
    : LineQueryWindow(parent, QStringLiteral("TAssetsLiabilitiesTblFrm"), QStringLiteral("财务资产负债表查询"))
{
    m_years = AddList(QStringLiteral("年份:"), QStringLiteral("cmbYear"), 90);
    m_months = AddList(QStringLiteral("月份："), QStringLiteral("cmbMonth"), 70);
    FinishLayout(QStringLiteral("grdBalanceSheet"), 740, 220);
}

void TAssetsLiabilitiesTblFrm::Opened()
{
    const QDate today = QDate::currentDate();
    PeriodLists::FillYears(m_years, today);
    PeriodLists::FillMonths(m_months, today);
    // Query reads the year and month lists, so it must run after they are filled.
    GuardAction(this, [this] { Query(); });
}

void TAssetsLiabilitiesTblFrm::Query()
{
    const int year = PeriodLists::ChosenYear(m_years);
    const int month = PeriodLists::ChosenMonth(m_months);
    // Example: choosing January 2024 opens with December 2023.
    const auto [openYear, openMonth] = StatisticsDao::OpeningMonth(year, month);
    // Today's date decides whether a month's stock comes from its month row or from the live
    // stock. The eight titles match the eight widths; the first column holds "期初" or "期末".
    ResultScreen::Show(Grid(),
                       StatisticsDao().GetBalanceSheetSql(openYear, openMonth, year, month, QDate::currentDate()),
                       StatementColumns({QStringLiteral(" "), QStringLiteral("总净收入"), QStringLiteral("总应收"),
                                         QStringLiteral("总库存成本"), QStringLiteral("资产总额"),
                                         QStringLiteral("总应付(负债)"), QStringLiteral("所有者权益"),
                                         QStringLiteral("负债及所有者权益合计")},
                                        {50, 80, 80, 80, 80, 80, 80, 140}));
}

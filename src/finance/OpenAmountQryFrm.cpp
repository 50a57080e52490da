/*
 * A dialog that queries the receivables or payables of a period through FinanceDao and shows them
 * in a result grid. The constructor builds the toolbar, the period panel and the grid. Query picks
 * the statement by m_payables and takes the titles and widths for the panel's mode from
 * columnsFor. It hands both to ResultScreen. The query runs when the window opens, from the panel
 * and from the toolbar.
 */
#include "OpenAmountQryFrm.h"

#include "ErrorGuard.h"
#include "FinanceDao.h"
#include "GridLayouts.h"
#include "PictureToolbar.h"
#include "ResultGrid.h"
#include "ResultScreen.h"
#include "TQryFrm3.h"

#include <QShowEvent>

namespace {
// The visible columns of one mode: their titles, the widths for each side, and the index of the
// amount column, passed on as the figure column.
struct ModeColumns
{
    QStringList titles;
    QList<int> receivableWidths;
    QList<int> payableWidths;
    int amount;
};

// Titles are written for receivables; payables read 应付 for 应收.
ModeColumns columnsFor(StatMode mode)
{
    switch (mode) {
    case StatMode::PerDay:
        // The payable widths differ only in the kind column, which is 100 rather than 80.
        return {{"年份", "月份", "日", "应收款类型", "应收对象", "应收金额"}, {50, 50, 50, 80, 80, 80},
                {50, 50, 50, 100, 80, 80}, 5};
    case StatMode::PerMonth:
        return {{"年份", "月份", "应收款类型", "应收对象", "应收金额"}, {50, 50, 80, 80, 80}, {50, 50, 100, 80, 80}, 4};
    case StatMode::PerYear:
        return {{"年份", "应收款类型", "应收对象", "应收金额"}, {50, 80, 80, 80}, {50, 100, 80, 80}, 3};
    case StatMode::PerRecord:
        break;
    }
    // PerRecord, and any value not handled above, gets the per-record layout. Its amount sits at
    // index 3, after the date, the kind and the source.
    return {{"日期", "应收款类型", "应收来源", "应收金额", "经手人", "备注"}, {100, 80, 80, 80, 80, 240},
            {100, 100, 80, 80, 80, 240}, 3};
}
} // namespace

OpenAmountQryFrm::OpenAmountQryFrm(bool payables, QWidget *parent) : QDialog(parent), m_payables(payables)
{
    setObjectName(payables ? QStringLiteral("TShouldPayQryFrm") : QStringLiteral("TShouldIncomeQryFrm"));
    setWindowTitle(payables ? QStringLiteral("应付查询") : QStringLiteral("应收查询"));
    m_toolbar = new PictureToolbar(this);
    m_period = new TQryFrm3(this);
    m_grid = new ResultGrid(this);
    m_grid->resize(760, 420);
    ResultScreen::AddStandardPictures(m_toolbar, this, m_grid, [this] { Query(); });
    m_period->InitPeriodPanel([this] { GuardAction(this, [this] { Query(); }); }, this);
    LayoutToolbarQueryGrid(m_toolbar, m_period, m_grid, this);
}

void OpenAmountQryFrm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Restoring a minimised window shows it again; only opening it starts afresh.
    if (!event->spontaneous()) {
        GuardAction(this, [this] { Query(); });
    }
}

void OpenAmountQryFrm::Query()
{
    const StatMode mode = m_period->GetStatMode();
    FinanceDao dao;
    const QString sql = m_payables ? dao.GetPayableSql(m_period->BeginDate(), m_period->EndDate(), mode)
                                   : dao.GetReceivableSql(m_period->BeginDate(), m_period->EndDate(), mode);
    ModeColumns columns = columnsFor(mode);
    if (m_payables)
        columns.titles.replaceInStrings(QStringLiteral("应收"), QStringLiteral("应付"));
    ResultScreen::Columns setup{columns.titles, m_payables ? columns.payableWidths : columns.receivableWidths,
                                {QStringLiteral("fSort"), QStringLiteral("fKind"), QStringLiteral("fId")},
                                {columns.amount}};
    ResultScreen::Show(m_grid, sql, setup);
    // A date such as "2026年12月28日" is wider than its 100 pixels in our font.
    if (mode == StatMode::PerRecord) {
        // The date column is widened to a long sample date measured in the grid's font, plus a
        // 12-pixel margin; qMax never lets it shrink.
        const int dateWidth = m_grid->fontMetrics().horizontalAdvance(QStringLiteral("2026年12月28日")) + 12;
        m_grid->setColumnWidth(0, qMax(m_grid->columnWidth(0), dateWidth));
    }
}

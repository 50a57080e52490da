/*
 * Runs the four money queries of a period (receivables, payables, income and expenses) through one
 * dialog class configured by a PeriodQueryKind. Each kind names the FinanceDao statement, called
 * through a member pointer, along with its column titles and widths. It also holds a map from a
 * record row's fKind to the entry kind that reversal may take back. Query calls the statement for
 * the panel's dates and mode and shows the result with columns built by columnsFor. The subclasses
 * only pick one of the four kinds.
 */
#include "PeriodQueryWindow.h"

#include "ErrorGuard.h"
#include "FinanceDao.h"
#include "FollowMinimise.h"
#include "GridLayouts.h"
#include "PictureToolbar.h"
#include "ResultGrid.h"
#include "ResultScreen.h"
#include "TQryFrm3.h"

#include <QShowEvent>

namespace {

// The kinds of row of each statement, by fKind.
std::optional<EntryKind> receivableEntry(int fKind)
{
    // For receivables, fKind 1 is a return to a supplier and 2 is a sale. Any other value gives no
    // entry, so such a row offers nothing to take back.
    if (fKind == 1)
        return EntryKind::SupplierReturn;
    if (fKind == 2)
        return EntryKind::Sale;
    return std::nullopt;
}
std::optional<EntryKind> payableEntry(int fKind)
{
    if (fKind == 1)
        return EntryKind::ClientReturn;
    if (fKind == 2)
        return EntryKind::Purchase;
    return std::nullopt;
}
std::optional<EntryKind> incomeEntry(int fKind)
{
    // In the income and expense statements kind 1 is a money entry, while kinds 2 and 3 are trade
    // records.
    if (fKind == 1)
        return EntryKind::Money;
    if (fKind == 2)
        return EntryKind::Sale;
    if (fKind == 3)
        return EntryKind::SupplierReturn;
    return std::nullopt;
}
std::optional<EntryKind> expenseEntry(int fKind)
{
    if (fKind == 1)
        return EntryKind::Money;
    if (fKind == 2)
        return EntryKind::Purchase;
    if (fKind == 3)
        return EntryKind::ClientReturn;
    return std::nullopt;
}

// The kinds have static storage, so the reference m_kind that each window holds stays valid for
// the program's run.
const PeriodQueryKind kReceivables{"TShouldIncomeQryFrm", "应收查询", &FinanceDao::GetReceivableSql,
                                   "应收款类型", 80, "应收来源", "应收对象", "应收金额", &receivableEntry};
const PeriodQueryKind kPayables{"TShouldPayQryFrm", "应付查询", &FinanceDao::GetPayableSql,
                                "应付款类型", 100, "应付来源", "应付对象", "应付金额", &payableEntry};
const PeriodQueryKind kIncome{"TIncomeQryFrm", "收入查询", &FinanceDao::GetIncomeQuerySql,
                              "收入类型", 100, "收入来源", "收入对象", "收入金额", &incomeEntry};
// Expenses use 支出对象 for both the per-record and the grouped party column.
const PeriodQueryKind kExpenses{"TExpensesQryFrm", "支出查询", &FinanceDao::GetExpenseQuerySql,
                                "支出类型", 100, "支出对象", "支出对象", "支出金额", &expenseEntry};

// The grid's columns in a mode: the date (per record) or the key columns of
// the mode, then kind, party and amount, per record also handler and remark.
ResultScreen::Columns columnsFor(const PeriodQueryKind &kind, StatMode mode)
{
    ResultScreen::Columns columns;
    switch (mode) {
    case StatMode::PerRecord:
        columns.titles = {QStringLiteral("日期")};
        columns.widths = {100};
        break;
    case StatMode::PerDay:
        columns.titles = {QStringLiteral("年份"), QStringLiteral("月份"), QStringLiteral("日")};
        columns.widths = {50, 50, 50};
        break;
    case StatMode::PerMonth:
        columns.titles = {QStringLiteral("年份"), QStringLiteral("月份")};
        columns.widths = {50, 50};
        break;
    case StatMode::PerYear:
        columns.titles = {QStringLiteral("年份")};
        columns.widths = {50};
        break;
    }
    const bool perRecord = mode == StatMode::PerRecord;
    // The kind's titles are UTF-8 char literals and are converted here.
    columns.titles << QString::fromUtf8(kind.kindTitle)
                   << QString::fromUtf8(perRecord ? kind.recordPartyTitle : kind.groupPartyTitle)
                   << QString::fromUtf8(kind.amountTitle);
    columns.widths << kind.kindWidth << 80 << 80;
    // The amount is the last column appended so far. Per month the columns are 年份, 月份, kind, party
    // and amount, giving index 4; per record the index is 3, before the handler and remark are
    // added.
    columns.figures = {int(columns.titles.size()) - 1};
    if (perRecord) {
        columns.titles << QStringLiteral("经手人") << QStringLiteral("备注");
        columns.widths << 80 << 240;
    }
    columns.hidden = {QStringLiteral("fSort"), QStringLiteral("fKind"), QStringLiteral("fId")};
    return columns;
}

} // namespace

PeriodQueryWindow::PeriodQueryWindow(const PeriodQueryKind &kind, QWidget *parent) : QDialog(parent), m_kind(kind)
{
    setObjectName(QString::fromUtf8(kind.objectName));
    setWindowTitle(QString::fromUtf8(kind.caption));
    m_toolbar = new PictureToolbar(this);
    m_period = new TQryFrm3(this);
    m_grid = new ResultGrid(this);
    m_grid->resize(760, 420);
    ResultScreen::AddStandardPictures(
        m_toolbar, this, m_grid, [this] { Query(); },
        ReversalAction::RecordsByKind(QStringLiteral("fKind"), kind.entryOf, QStringLiteral("fId")));
    // The panel's query is wrapped in GuardAction, because Query throws DbError.
    m_period->InitPeriodPanel([this] { GuardAction(this, [this] { Query(); }); }, this);
    LayoutToolbarQueryGrid(m_toolbar, m_period, m_grid, this);
}

void PeriodQueryWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Restoring a minimised window shows it again; only opening it starts afresh.
    if (!event->spontaneous()) {
        GuardAction(this, [this] { Query(); });
    }
}

void PeriodQueryWindow::changeEvent(QEvent *event)
{
    // FollowMinimise sees each change event before QDialog's own handling does.
    FollowMinimise(this, event);
    QDialog::changeEvent(event);
}

void PeriodQueryWindow::Query()
{
    const StatMode mode = m_period->GetStatMode();
    FinanceDao dao;
    // Calls the kind's FinanceDao member through the member pointer, on a dao made for this query.
    const QString sql = (dao.*m_kind.statement)(m_period->BeginDate(), m_period->EndDate(), mode);
    ResultScreen::Show(m_grid, sql, columnsFor(m_kind, mode));
    // The widest date of any month, not only of the dates listed now, fits.
    if (mode == StatMode::PerRecord) {
        // The date column is widened to a long sample date in the grid's font, plus a 12-pixel
        // margin; qMax never lets it shrink.
        const int dateWidth = m_grid->fontMetrics().horizontalAdvance(QStringLiteral("2026年12月28日")) + 12;
        m_grid->setColumnWidth(0, qMax(m_grid->columnWidth(0), dateWidth));
    }
}

TShouldIncomeQryFrm::TShouldIncomeQryFrm(QWidget *parent) : PeriodQueryWindow(kReceivables, parent) {}

TShouldPayQryFrm::TShouldPayQryFrm(QWidget *parent) : PeriodQueryWindow(kPayables, parent) {}

TIncomeQryFrm::TIncomeQryFrm(QWidget *parent) : PeriodQueryWindow(kIncome, parent) {}

TExpensesQryFrm::TExpensesQryFrm(QWidget *parent) : PeriodQueryWindow(kExpenses, parent) {}

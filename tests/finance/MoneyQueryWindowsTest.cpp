// The income and expense queries driven through their widgets offscreen on
// each engine: the titles and widths of every mode, the sum row, a chosen
// period or mode, the export and the main window's functions (the money
// entries' too).

#include "AppPaths.h"
#include "AppSession.h"
#include "MainWindowKit.h"
#include "EmployeeDao.h"
#include "LoginInfo.h"
#include "PdtStockDao.h"
#include "PeriodQueryWindow.h"
#include "ReversalAction.h"
#include "ResultGrid.h"
#include "Screenshots.h"
#include "TMainFrm.h"
#include "TQryFrm3.h"
#include "WindowTestKit.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <algorithm>

namespace {

// Fixture that books one client (5), one supplier (7), an employee, a purchase, two sales and four
// other money entries from March to May 2024. Over March to May the income rows total 30 + 20 + 4
// + 50 = 104 and the expense rows total 400 + 100 + 2640 = 3140.
class MoneyQueryWindowsTest : public EngineSeamTest
{
protected:
    void SetUp() override
    {
        EngineSeamTest::SetUp();
        // An engine that is not available skips the test, so nothing is booked on it.
        if (IsSkipped())
            return;
        BaseDao b;
        b.InsertRow("ClientInfo", {"Id", "ClientName"}, {5, "王小姐"});
        b.InsertRow("SupplierInfo", {"Id", "SupplierName"}, {7, "义乌工厂"});
        EmployeeInfo e;
        e.EmployeeName = QStringLiteral("小王");
        // The grids later show 小王 for the pay entry that is booked below with e.Id.
        EmployeeDao().AddEmployee(e);
        PdtStockDao ledger;
        ledger.SavePurchase("P01", "", 100, 5, 0, 400, "", 7, 1, QDate(2024, 3, 1), "首批", {}, {});
        ledger.SaveSale("P01", "", 3, 10, 0, 30, "", 1, QDate(2024, 3, 15), 1, 5, "", {}, {});
        ledger.SaveSale("P01", "", 2, 12, 0, 20, "", 1, QDate(2024, 3, 16), 1, 5, "", {}, {});   // 4 open
        // A negative amount is listed as an expense and shown positive: this is the rent of 100
        // under 房租水电.
        ledger.SaveOtherIncome(QDate(2024, 3, 10), 6, -100, -1, -1, -1, 1, "三月房租");
        // Client 5 goes in the fourth argument, so this receipt of 4 affects 王小姐's balance, as the
        // reversal preview shows.
        ledger.SaveOtherIncome(QDate(2024, 4, 2), 42, 4, 5, -1, -1, 1, "结清");
        ledger.SaveOtherIncome(QDate(2024, 4, 30), 10, -2640, -1, -1, e.Id, 1, "四月工资");
        ledger.SaveOtherIncome(QDate(2024, 5, 20), 19, 50, -1, -1, -1, 1, "");
    }

    // The first `n` shown cells of each row but the last (the sum row), in
    // the grid's order, and the sum row's cells.
    static QStringList leading(ResultGrid *grid, int n)
    {
        QStringList out;
        // Takes fields 0 to n-1 of each '|'-joined row. With n = 4 a per-record row keeps its
        // date, kind, object and amount, and the sum row keeps 合计|||104.
        for (const QString &row : gridRows(grid))
            out << row.section(QLatin1Char('|'), 0, n - 1);
        return out;
    }
};

TEST_P(MoneyQueryWindowsTest, EachModeHasItsTitlesWidthsAndSumRow)
{
    // One query mode, with its income titles, expense titles, column widths and the index of the
    // amount column, which holds the sum.
    struct Case
    {
        StatMode mode;
        QStringList income, expense;
        QList<int> widths;
        int amount;
    };
    const Case cases[] = {
        {StatMode::PerRecord,
         {"日期", "收入类型", "收入来源", "收入金额", "经手人", "备注"},
         {"日期", "支出类型", "支出对象", "支出金额", "经手人", "备注"},
         {100, 100, 80, 80, 80, 240}, 3},
        {StatMode::PerDay,
         {"年份", "月份", "日", "收入类型", "收入对象", "收入金额"},
         {"年份", "月份", "日", "支出类型", "支出对象", "支出金额"},
         {50, 50, 50, 100, 80, 80}, 5},
        {StatMode::PerMonth,
         {"年份", "月份", "收入类型", "收入对象", "收入金额"},
         {"年份", "月份", "支出类型", "支出对象", "支出金额"},
         {50, 50, 100, 80, 80}, 4},
        {StatMode::PerYear,
         {"年份", "收入类型", "收入对象", "收入金额"},
         {"年份", "支出类型", "支出对象", "支出金额"},
         {50, 100, 80, 80}, 3},
    };
    TIncomeQryFrm income;
    TExpensesQryFrm expenses;
    EXPECT_EQ(income.windowTitle(), QStringLiteral("收入查询"));
    EXPECT_EQ(expenses.windowTitle(), QStringLiteral("支出查询"));
    // Runs the same checks on both windows through their shared PeriodQueryWindow base. isIncome
    // then picks which titles and which total to expect.
    for (PeriodQueryWindow *w : {static_cast<PeriodQueryWindow *>(&income), static_cast<PeriodQueryWindow *>(&expenses)}) {
        const bool isIncome = w == &income;
        // The period covers all the entries, so every mode must reach the same total.
        w->Period()->SetPeriod(QDate(2024, 3, 1), QDate(2024, 5, 31));
        w->show();
        for (const Case &c : cases) {
            w->Period()->SetStatMode(c.mode);
            // Changing the mode alone does not refill the grid; the query button runs it again.
            child(w, "tbQuery")->click();
            ResultGrid *grid = w->Grid();
            const QStringList titles = isIncome ? c.income : c.expense;
            EXPECT_EQ(gridTitles(grid), titles) << int(c.mode);
            for (int i = 0; i < c.widths.size(); ++i) {
                EXPECT_EQ(grid->Model()->Width(i), c.widths[i]) << int(c.mode) << " " << i;
                // No title is cut.
                EXPECT_GE(grid->columnWidth(i), grid->horizontalHeader()->sectionSizeHint(i)) << i;
            }
            // Only the amount column is checked for the figure format.
            EXPECT_EQ(grid->Model()->ColumnFormat(c.amount), ResultGridModel::Format::Figure);
            // Guards `last` against being -1 on an empty grid.
            ASSERT_GT(grid->RowCount(), 0);
            const int last = grid->RowCount() - 1;
            EXPECT_TRUE(grid->Model()->IsSumRow(last));
            EXPECT_EQ(grid->Model()->DisplayText(last, 0), QStringLiteral("合计"));
            // Every mode groups the same records, so only the number of rows changes and the total
            // stays 104 or 3140.
            EXPECT_EQ(grid->Model()->DisplayText(last, c.amount), isIncome ? QStringLiteral("104")
                                                                              : QStringLiteral("3140"));
            // Exactly one sum row, and it is the last row.
            for (int r = 0; r < last; ++r)
                EXPECT_FALSE(grid->Model()->IsSumRow(r));
        }
        // Taken after the last case, so the screenshot shows the per-year mode.
        SaveScreenshot(w, isIncome ? "income-per-year" : "expenses-per-year");
    }
    // No message was raised while the grids were built.
    EXPECT_TRUE(takeMessages().isEmpty());
}

TEST_P(MoneyQueryWindowsTest, AChosenPeriodAndModeChangeTheRows)
{
    TIncomeQryFrm income;
    income.Period()->SetPeriod(QDate(2024, 3, 1), QDate(2024, 5, 31));
    income.show();
    // show() has already run the query for the chosen period, so the grid is filled without a
    // click.
    ResultGrid *grid = income.Grid();
    // A receipt from a client is listed with an empty object.
    EXPECT_EQ(leading(grid, 4), QStringList({"2024年3月15日|销售收入|王小姐|30", "2024年3月16日|销售收入|王小姐|20",
                                             "2024年4月2日|收到客户货款||4", "2024年5月20日|广告收入||50",
                                             "合计|||104"}));
    // One month: only its rows.
    income.Period()->SetPeriod(QDate(2024, 3, 1), QDate(2024, 3, 31));
    // The period widget's own button runs the query again. The April and May rows drop out, and
    // the total becomes 30 + 20 = 50.
    child<QPushButton>(income.Period(), "btnQuery")->click();
    EXPECT_EQ(leading(grid, 4), QStringList({"2024年3月15日|销售收入|王小姐|30", "2024年3月16日|销售收入|王小姐|20",
                                             "合计|||50"}));
    // Per month one row per month, kind and object.
    income.Period()->SetPeriod(QDate(2024, 3, 1), QDate(2024, 5, 31));
    income.Period()->SetStatMode(StatMode::PerMonth);
    // Query() runs directly. The two March sales to the same client merge into one per-month row
    // of 50.
    income.Query();
    EXPECT_EQ(gridRows(grid), QStringList({"2024年|3月|销售收入|王小姐|50", "2024年|4月|收到客户货款||4",
                                           "2024年|5月|广告收入||50", "合计||||104"}));
    SaveScreenshot(&income, "income-per-month");

    // An expense is shown positive; pay names the employee.
    TExpensesQryFrm expenses;
    // The period ends in April. The May entry is an income and would not change the expense rows
    // anyway.
    expenses.Period()->SetPeriod(QDate(2024, 3, 1), QDate(2024, 4, 30));
    expenses.show();
    EXPECT_EQ(leading(expenses.Grid(), 4), QStringList({"2024年3月1日|采购支出|义乌工厂|400",
                                                        "2024年3月10日|房租水电||100",
                                                        "2024年4月30日|员工薪酬|小王|2640", "合计|||3140"}));
    SaveScreenshot(&expenses, "expenses-per-record");
    expenses.Period()->SetStatMode(StatMode::PerYear);
    expenses.Query();
    // Only the row contents are asserted in per-year mode, not their order. The sum row is taken
    // off, and the rest are sorted on both sides before the comparison.
    QStringList perYear = gridRows(expenses.Grid());
    ASSERT_EQ(perYear.size(), 4);
    EXPECT_EQ(perYear.takeLast(), QStringLiteral("合计|||3140"));
    std::sort(perYear.begin(), perYear.end());
    QStringList expected{"2024年|采购支出|义乌工厂|400", "2024年|房租水电||100", "2024年|员工薪酬|小王|2640"};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(perYear, expected);
    EXPECT_TRUE(takeMessages().isEmpty());
}

TEST_P(MoneyQueryWindowsTest, TheExportHoldsWhatTheGridShows)
{
    QTemporaryDir dir;
    // Each mode gets its own pair of files, because int(mode) is part of each file name.
    for (const StatMode mode : {StatMode::PerRecord, StatMode::PerMonth}) {
        TIncomeQryFrm income;
        income.Period()->SetPeriod(QDate(2024, 3, 1), QDate(2024, 5, 31));
        income.Period()->SetStatMode(mode);
        income.show();
        // The export is compared with the grid exactly as the window currently shows it.
        expectExportShowsGrid(&income, income.Grid(), m_seam, dir.filePath(QStringLiteral("收入%1.xlsx").arg(int(mode))));
        TExpensesQryFrm expenses;
        expenses.Period()->SetPeriod(QDate(2024, 3, 1), QDate(2024, 5, 31));
        expenses.Period()->SetStatMode(mode);
        expenses.show();
        expectExportShowsGrid(&expenses, expenses.Grid(), m_seam, dir.filePath(QStringLiteral("支出%1.xlsx").arg(int(mode))));
    }
}

TEST_P(MoneyQueryWindowsTest, TheMainWindowOpensTheMoneyWindowsWithTheirFlags)
{
    QTemporaryDir home;
    // Anything the windows write goes to a temporary home directory.
    ASSERT_TRUE(AppPaths::SetHome(home.path()));
    LoginInfo login;
    // The login is set before the main window is built, and it is cleared at the end so later
    // tests start without one.
    CommonInfo::GetInstance().SetLoginInfo(&login);
    TMainFrm main;
    // The money windows must be registered on the main window before its functions can open them.
    AppSession::RegisterWindows(&main);
    // Shown, the queries run for today.
    ExpectFunctionsOpen(main, login, m_seam,
                        {
                            {4, 0, 15, "TExpensesEditFrm:其他非营业支出数据录入"}, {4, 0, 16, ""},
                            {4, 1, 15, "TOtherIncomeEditFrm:其他非营业收入数据录入"}, {4, 1, 16, ""},
                            {4, 8, 16, "TIncomeQryFrm:收入查询"}, {4, 8, 15, ""},
                            {4, 9, 16, "TExpensesQryFrm:支出查询"}, {4, 9, 15, ""},
                        });
    // Clears the login again; `login` is about to go out of scope.
    CommonInfo::GetInstance().SetLoginInfo(nullptr);
}

// The reversal of an income or expense names it as its records list it:
// kind, amount, whom it concerns and the remark.
TEST_P(MoneyQueryWindowsTest, TheReversalDialogNamesTheMoneyEntry)
{
    LoginInfo login;
    login.UserId = 1;
    login.Flags.fill(true);
    CommonInfo::GetInstance().SetLoginInfo(&login);
    const struct
    {
        const char *what;
        bool income;
        const char *row;          // a part of the grid row to take back
        QStringList shown;        // lines of the preview
    } cases[] = {
        {"pay", false, "员工薪酬",
         {"原记录：2024-04-30  员工薪酬  支出 2640.00", "员工：小王", "备注：四月工资",
          "这笔记录不涉及库存和往来余额。"}},
        {"expense", false, "房租水电",
         {"原记录：2024-03-10  房租水电  支出 100.00", "备注：三月房租", "这笔记录不涉及库存和往来余额。"}},
        {"receipt from a client", true, "收到客户货款",
         {"原记录：2024-04-02  收到客户货款  收入 4.00", "客户：王小姐", "备注：结清", "王小姐 往来余额：0.00 → 4.00"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Held through the base type so that one loop drives both kinds of window.
        std::unique_ptr<PeriodQueryWindow> w;
        if (c.income)
            w = std::make_unique<TIncomeQryFrm>();
        else
            w = std::make_unique<TExpensesQryFrm>();
        w->Period()->SetPeriod(QDate(2024, 3, 1), QDate(2024, 5, 31));
        w->show();
        ResultGrid *grid = w->Grid();
        const QStringList shown = gridRows(grid);
        // The index of the first shown row that contains the kind. If no row contains it, the
        // index equals the row count.
        const int row = int(std::find_if(shown.cbegin(), shown.cend(),
                                         [&](const QString &r) { return r.contains(QString::fromUtf8(c.row)); })
                            - shown.cbegin());
        // Fails when the kind was not found, and also when only the sum row matched, because the
        // sum row cannot be reversed.
        ASSERT_LT(row, grid->RowCount() - 1);
        grid->setCurrentIndex(grid->Model()->index(row, 0));
        QString preview;
        // Replaces running the dialog. It keeps the preview text, saves a screenshot and rejects,
        // so the dialog never waits and no reversal is booked.
        TReversalDlg::Runner = [&](TReversalDlg &d) {
            preview = d.PreviewLabel()->text();
            d.show();
            SaveScreenshot(&d, QStringLiteral("reversal-%1").arg(QString::fromUtf8(c.what)));
            return int(QDialog::Rejected);
        };
        // The reverse button acts on the current row chosen above.
        child(w.get(), "tbReverse")->click();
        // The preview is compared line by line; the full text is printed on failure.
        EXPECT_EQ(preview.split('\n'), c.shown) << preview.toStdString();
    }
    // Restores the normal modal run for later tests.
    TReversalDlg::Runner = [](TReversalDlg &d) { return d.exec(); };
    CommonInfo::GetInstance().SetLoginInfo(nullptr);
    EXPECT_TRUE(takeMessages().isEmpty());
}

// Runs every test of the suite once for each database engine.
LUMORA_ENGINES(MoneyQueryWindowsTest);

} // namespace

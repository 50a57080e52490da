// The three statement windows driven through their widgets offscreen on each
// engine: the year and month lists, twelve month rows or the two balance
// rows in "0.00", a chosen period, the export and the main window's
// functions. What the figures add up to is the statement builders' own test.

#include "AppPaths.h"
#include "AppSession.h"
#include "MainWindowKit.h"
#include "LoginInfo.h"
#include "PdtStockDao.h"
#include "Screenshots.h"
#include "TAssetsLiabilitiesTblFrm.h"
#include "TMainFrm.h"
#include "TProfitTblFrm.h"
#include "TSumIncomeExpenseQryFrm.h"
#include "WindowTestKit.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

// A client 5 and a supplier 7 are booked with a small ledger. It gives figures in December 2023
// and in January, March and April 2024, and leaves February empty.
class StatementWindowsTest : public EngineSeamTest
{
protected:
    void SetUp() override
    {
        EngineSeamTest::SetUp();
        // A skipped test stops here, so nothing is booked.
        if (IsSkipped())
            return;
        BaseDao b;
        b.InsertRow("ClientInfo", {"Id", "ClientName"}, {5, "王小姐"});
        b.InsertRow("SupplierInfo", {"Id", "SupplierName"}, {7, "义乌工厂"});
        PdtStockDao ledger;
        // This income of December 2023 becomes the opening figure of January's balance sheet.
        ledger.SaveOtherIncome(QDate(2023, 12, 5), 19, 70, -1, -1, -1, 1, "");
        ledger.SaveOtherIncome(QDate(2024, 1, 10), 20, 30, -1, -1, -1, 1, "");
        // The purchase of 100 at 5 is paid 400, which leaves 100 owed to supplier 7.
        ledger.SavePurchase("P01", "", 100, 5, 0, 400, "", 7, 1, QDate(2024, 3, 1), "", {}, {});
        // The two sales to client 5 sell 3×10 + 2×12 = 54 and are paid 30 + 20 = 50, which leaves
        // 4 owed.
        ledger.SaveSale("P01", "", 3, 10, 0, 30, "", 1, QDate(2024, 3, 15), 1, 5, "", {}, {});
        ledger.SaveSale("P01", "", 2, 12, 0, 20, "", 1, QDate(2024, 3, 16), 1, 5, "", {}, {});
        ledger.SaveOtherIncome(QDate(2024, 3, 10), 6, -100, -1, -1, -1, 1, "");
        // This April entry is tied to client 5, and the profit table does not count it as other
        // income.
        ledger.SaveOtherIncome(QDate(2024, 4, 2), 42, 4, 5, -1, -1, 1, "");
    }

    static void choose(QComboBox *list, const QString &text)
    {
        const int i = list->findText(text);
        // An ASSERT here only leaves this helper; the list keeps its current entry.
        ASSERT_GE(i, 0) << text.toStdString();
        list->setCurrentIndex(i);
    }

    // The caption of the list named `name`.
    static QString caption(QWidget *window, const char *name)
    {
        for (QLabel *label : window->findChildren<QLabel *>()) {
            if (label->buddy() && label->buddy()->objectName() == QLatin1String(name))
                return label->text();
        }
        return QStringLiteral("<none>");
    }

    // Every figure of the grid is written with two decimals; no title is cut.
    static void expectStatementCells(ResultGrid *grid)
    {
        // The pattern allows an optional minus sign, digits, a point and exactly two decimals. It
        // is static, so it is compiled once.
        static const QRegularExpression twoDecimals(QStringLiteral("^-?\\d+\\.\\d\\d$"));
        const QList<GridColumn> columns = grid->VisibleColumns();
        for (int r = 0; r < grid->RowCount(); ++r) {
            // Column 0 holds the row's label (a month, 期初 or 期末) and is left out.
            for (int c = 1; c < columns.size(); ++c) {
                const QString shown = grid->Model()->DisplayText(r, columns[c].column);
                EXPECT_TRUE(twoDecimals.match(shown).hasMatch()) << r << "," << c << " " << shown.toStdString();
            }
        }
        for (const GridColumn &c : columns)
            EXPECT_GE(c.width, grid->horizontalHeader()->sectionSizeHint(c.column)) << c.title.toStdString();
    }

    // Every row can be read without scrolling: the last one ends inside the view.
    static void expectAllRowsShow(ResultGrid *grid)
    {
        QApplication::processEvents();   // the scroll bars follow the sizes once the view lays itself out
        const int last = grid->RowCount() - 1;
        ASSERT_GE(last, 0);
        // The bottom edge of the last row must lie within the viewport's height.
        EXPECT_LE(grid->rowViewportPosition(last) + grid->rowHeight(last), grid->viewport()->height())
            << "row height " << grid->rowHeight(last) << ", view " << grid->viewport()->height();
    }

    // The first column of every row.
    static QStringList labels(ResultGrid *grid)
    {
        QStringList out;
        for (const QString &row : gridRows(grid))
            out << row.section(QLatin1Char('|'), 0, 0);
        return out;
    }

    static QStringList months()
    {
        QStringList out;
        for (int m = 1; m <= 12; ++m)
            out << QStringLiteral("%1月").arg(m);
        return out;
    }
};

TEST_P(StatementWindowsTest, TheYearSummaryShowsTwelveMonthsOfTheChosenYear)
{
    TSumIncomeExpenseQryFrm w;
    EXPECT_EQ(w.windowTitle(), QStringLiteral("收入支出总查询"));
    EXPECT_EQ(caption(&w, "cmbYear"), QStringLiteral("年份："));
    auto *year = child<QComboBox>(&w, "cmbYear");
    w.show();   // this year, queried at once
    const int thisYear = QDate::currentDate().year();
    EXPECT_EQ(year->currentText(), QStringLiteral("%1年").arg(thisYear));
    // The years run from 1990 to the year after this one.
    EXPECT_EQ(year->itemText(0), QStringLiteral("1990年"));
    EXPECT_EQ(year->itemText(year->count() - 1), QStringLiteral("%1年").arg(thisYear + 1));
    EXPECT_EQ(gridTitles(w.Grid()), QStringList({"月份", "总支出", "总收入", "总应付", "总应收"}));
    EXPECT_EQ(labels(w.Grid()), months());

    choose(year, QStringLiteral("2022年"));
    child(&w, "btnQuery")->click();
    // A year without entries shows 0.00 in every cell, not blanks.
    EXPECT_EQ(gridRows(w.Grid())[0], QStringLiteral("1月|0.00|0.00|0.00|0.00"));
    EXPECT_EQ(gridRows(w.Grid())[11], QStringLiteral("12月|0.00|0.00|0.00|0.00"));

    choose(year, QStringLiteral("2024年"));
    // The toolbar button queries as well as btnQuery does.
    child(&w, "tbQuery")->click();
    ASSERT_EQ(w.Grid()->RowCount(), 12);
    EXPECT_EQ(labels(w.Grid()), months());
    // March: 400 and 100 paid, 50 received, 100 owed to the supplier, 4 owed
    // by the client; January's other income.
    EXPECT_EQ(gridRows(w.Grid())[2], QStringLiteral("3月|500.00|50.00|100.00|4.00"));
    // Only 2024 entries count; December 2023's 70 is absent.
    EXPECT_EQ(gridRows(w.Grid())[0], QStringLiteral("1月|0.00|30.00|0.00|0.00"));
    expectStatementCells(w.Grid());
    expectAllRowsShow(w.Grid());
    EXPECT_TRUE(takeMessages().isEmpty());
    SaveScreenshot(&w, "TSumIncomeExpenseQryFrm");
}

TEST_P(StatementWindowsTest, TheProfitTableShowsTwelveMonthsOfTheChosenYear)
{
    TProfitTblFrm w;
    EXPECT_EQ(w.windowTitle(), QStringLiteral("财务利润表"));
    EXPECT_EQ(caption(&w, "cmbYear"), QStringLiteral("年度："));
    w.show();
    EXPECT_EQ(child<QComboBox>(&w, "cmbYear")->currentText(), QStringLiteral("%1年").arg(QDate::currentDate().year()));
    EXPECT_EQ(labels(w.Grid()), months());
    const QStringList titles{"月份", "销售额(+)", "销售成本(-)", "顾客退货金额(-)", "退货回收成本(+)",
                             "采购退货金额(+)", "库存成本(-)", "其他收入(+)", "其他支付(-)", "库存损耗(-)", "总利润"};
    EXPECT_EQ(gridTitles(w.Grid()), titles);
    const QList<int> widths{50, 80, 80, 100, 100, 100, 80, 80, 80, 80, 80};
    // Widths are read from the model, not from the header.
    for (int i = 0; i < widths.size(); ++i)
        EXPECT_EQ(w.Grid()->Model()->Width(i), widths[i]) << i;

    choose(child<QComboBox>(&w, "cmbYear"), QStringLiteral("2022年"));
    child(&w, "btnQuery")->click();
    for (const QString &row : gridRows(w.Grid()))
        EXPECT_EQ(row.section(QLatin1Char('|'), 1), QStringLiteral("0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00"));

    choose(child<QComboBox>(&w, "cmbYear"), QStringLiteral("2024年"));
    child(&w, "btnQuery")->click();
    ASSERT_EQ(w.Grid()->RowCount(), 12);
    const QStringList march = gridRows(w.Grid())[2].split(QLatin1Char('|'));
    ASSERT_EQ(march.size(), 11);
    EXPECT_EQ(march[1], QStringLiteral("54.00"));    // 3 × 10 + 2 × 12
    EXPECT_EQ(march[8], QStringLiteral("-100.00"));  // the rent
    // The settlement of April is no other income.
    EXPECT_EQ(gridRows(w.Grid())[3].section(QLatin1Char('|'), 7, 7), QStringLiteral("0.00"));
    expectStatementCells(w.Grid());
    expectAllRowsShow(w.Grid());
    EXPECT_TRUE(takeMessages().isEmpty());
    SaveScreenshot(&w, "TProfitTblFrm");
}

// The twelve months are read at a glance in any font: a taller font makes
// the window taller rather than hiding December below a scroll bar.
TEST_P(StatementWindowsTest, TheTwelveMonthsShowWithoutScrollingInATallFont)
{
    const QFont usual = QApplication::font();
    // New windows are built at each size, so they lay themselves out in that font.
    for (const int pixels : {12, 17, 24}) {
        QFont tall = usual;
        tall.setPixelSize(pixels);
        QApplication::setFont(tall);
        TSumIncomeExpenseQryFrm summary;
        TProfitTblFrm profit;
        // Both windows are used through LineQueryWindow, whose Grid() they share.
        for (LineQueryWindow *w : std::initializer_list<LineQueryWindow *>{&summary, &profit}) {
            SCOPED_TRACE(w->windowTitle().toStdString() + " at " + std::to_string(pixels) + " px");
            w->show();
            ASSERT_EQ(w->Grid()->RowCount(), 12);
            expectAllRowsShow(w->Grid());
        }
    }
    // The usual font is put back so the tests that follow see the usual sizes.
    QApplication::setFont(usual);
}

TEST_P(StatementWindowsTest, TheBalanceSheetComparesTheChosenMonthWithTheMonthBefore)
{
    TAssetsLiabilitiesTblFrm w;
    EXPECT_EQ(w.windowTitle(), QStringLiteral("财务资产负债表查询"));
    EXPECT_EQ(caption(&w, "cmbYear"), QStringLiteral("年份:"));
    EXPECT_EQ(caption(&w, "cmbMonth"), QStringLiteral("月份："));
    w.show();
    const QDate today = QDate::currentDate();
    EXPECT_EQ(child<QComboBox>(&w, "cmbYear")->currentText(), QStringLiteral("%1年").arg(today.year()));
    EXPECT_EQ(child<QComboBox>(&w, "cmbMonth")->currentText(), QStringLiteral("%1月").arg(today.month()));
    EXPECT_EQ(child<QComboBox>(&w, "cmbMonth")->count(), 12);
    // The two rows are the opening and closing months.
    EXPECT_EQ(labels(w.Grid()), QStringList({"期初", "期末"}));
    EXPECT_EQ(gridTitles(w.Grid()), QStringList({" ", "总净收入", "总应收", "总库存成本", "资产总额", "总应付(负债)",
                                                 "所有者权益", "负债及所有者权益合计"}));

    // January's opening month is December of the year before: its income of
    // 70 against January's 30.
    choose(child<QComboBox>(&w, "cmbYear"), QStringLiteral("2024年"));
    choose(child<QComboBox>(&w, "cmbMonth"), QStringLiteral("1月"));
    child(&w, "btnQuery")->click();
    QStringList rows = gridRows(w.Grid());
    ASSERT_EQ(rows.size(), 2);
    // January's opening row is December 2023, with its income of 70.
    EXPECT_EQ(rows[0].section(QLatin1Char('|'), 0, 1), QStringLiteral("期初|70.00"));
    EXPECT_EQ(rows[1].section(QLatin1Char('|'), 0, 1), QStringLiteral("期末|30.00"));

    // March against February: 50 received less 500 paid; the client owes 4,
    // the supplier is owed 100.
    choose(child<QComboBox>(&w, "cmbMonth"), QStringLiteral("3月"));
    child(&w, "tbQuery")->click();
    rows = gridRows(w.Grid());
    ASSERT_EQ(rows.size(), 2);
    // February has no entries, so the opening figures are zero.
    EXPECT_EQ(rows[0].section(QLatin1Char('|'), 0, 2), QStringLiteral("期初|0.00|0.00"));
    const QStringList closing = rows[1].split(QLatin1Char('|'));
    ASSERT_EQ(closing.size(), 8);
    // 50 received less 500 paid gives -450.
    EXPECT_EQ(closing[1], QStringLiteral("-450.00"));
    EXPECT_EQ(closing[2], QStringLiteral("4.00"));
    EXPECT_EQ(closing[5], QStringLiteral("100.00"));
    // Field 4 is total assets and field 7 is liabilities plus equity; the two must balance.
    EXPECT_EQ(closing[4], closing[7]);
    expectStatementCells(w.Grid());
    EXPECT_TRUE(takeMessages().isEmpty());
    SaveScreenshot(&w, "TAssetsLiabilitiesTblFrm");
}

TEST_P(StatementWindowsTest, TheExportsHoldWhatTheGridsShow)
{
    QTemporaryDir dir;
    TSumIncomeExpenseQryFrm summary;
    summary.show();
    choose(child<QComboBox>(&summary, "cmbYear"), QStringLiteral("2024年"));
    // Query is called directly rather than through a button, then the export is checked against
    // the grid.
    summary.Query();
    expectExportShowsGrid(&summary, summary.Grid(), m_seam, dir.filePath(QStringLiteral("收支.xlsx")));
    TProfitTblFrm profit;
    profit.show();
    choose(child<QComboBox>(&profit, "cmbYear"), QStringLiteral("2024年"));
    profit.Query();
    expectExportShowsGrid(&profit, profit.Grid(), m_seam, dir.filePath(QStringLiteral("利润.xlsx")));
    TAssetsLiabilitiesTblFrm sheet;
    sheet.show();
    choose(child<QComboBox>(&sheet, "cmbYear"), QStringLiteral("2024年"));
    choose(child<QComboBox>(&sheet, "cmbMonth"), QStringLiteral("3月"));
    sheet.Query();
    expectExportShowsGrid(&sheet, sheet.Grid(), m_seam, dir.filePath(QStringLiteral("资产负债.xlsx")));
}

TEST_P(StatementWindowsTest, TheMainWindowOpensThemWithTheirFlags)
{
    QTemporaryDir home;
    ASSERT_TRUE(AppPaths::SetHome(home.path()));
    LoginInfo login;
    // The login is this test's own, not the fixture's, and is cleared at 800 before it goes out of
    // scope.
    CommonInfo::GetInstance().SetLoginInfo(&login);
    TMainFrm main;
    AppSession::RegisterWindows(&main);
    // Shown, each runs the statement of this year (and month).
    ExpectFunctionsOpen(main, login, m_seam,
                        {
                            {4, 10, 16, "TSumIncomeExpenseQryFrm:收入支出总查询:12"}, {4, 10, 17, ""},
                            {8, 5, 17, "TProfitTblFrm:财务利润表:12"}, {8, 5, 16, ""},
                            {8, 6, 17, "TAssetsLiabilitiesTblFrm:财务资产负债表查询:2"}, {8, 6, 16, ""},
                        },
                        [](QDialog *d) {
                            // The callback appends the grid's row count, so each opened window
                            // must already show its statement: twelve rows, or two for the balance
                            // sheet.
                            return ":" + QString::number(qobject_cast<LineQueryWindow *>(d)->Grid()->RowCount());
                        });
    CommonInfo::GetInstance().SetLoginInfo(nullptr);
}

LUMORA_ENGINES(StatementWindowsTest);

} // namespace

/*
 * Tests the cent-rounding number formatters and ResultGrid, a table view that runs a SELECT
 * through its ResultGridModel and shows the result. The grid tests run per engine on a small stock
 * table that SetUp fills. They cover the sum row flagged by the IsSum column, its sky-blue paint,
 * column formats and hiding, sorting by a click on a title, and reading the current row by column
 * name. They also show that Refresh keeps the grid's set-up while a new Open starts afresh, and
 * cover errors, the querying indicator and how columns are fitted to titles and cells.
 * SetGridColumns is checked on its own at the end.
 */
#include "BaseDao.h"
#include "DbError.h"
#include "NumberFormat.h"
#include "ResultGrid.h"
#include "Screenshots.h"
#include "TestDatabase.h"

#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QTest>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

using Engine = SqlDialect::Engine;
using Format = ResultGridModel::Format;

// ---------------------------------------------------------------- formatter

struct FormatCase
{
    // Input value, including -0.0, NaN and infinity.
    double value;
    // Expected FormatFigure text: no leading zero, no trailing zeros, and empty for a value that
    // rounds to zero cents, NaN or infinity.
    const char *figure;    // ".##"
    // Expected FormatStatement text: always two decimals, with a leading digit.
    const char *statement; // "0.00"
};

class NumberFormatTest : public ::testing::TestWithParam<FormatCase>
{};

TEST_P(NumberFormatTest, FiguresAndStatementsShowTheValueRoundedToTheCent)
{
    const FormatCase &c = GetParam();
    // For 0.5 the figure is ".5" and the statement "0.50". For 0.004 the figure is empty and the
    // statement "0.00".
    EXPECT_EQ(FormatFigure(c.value), QString::fromUtf8(c.figure)) << "value " << c.value;
    EXPECT_EQ(FormatStatement(c.value), QString::fromUtf8(c.statement)) << "value " << c.value;
}

// Half away from zero at the cent, applied to the value as written with 15
// significant digits: 1.005 and 2.675 are just below the half cent in binary
// but round up like the decimal text a user typed.
INSTANTIATE_TEST_SUITE_P(
    Cases, NumberFormatTest,
    ::testing::Values(FormatCase{0.0, "", "0.00"}, FormatCase{-0.0, "", "0.00"},
                      FormatCase{0.004, "", "0.00"}, FormatCase{-0.004, "", "0.00"},
                      FormatCase{0.0049999, "", "0.00"}, FormatCase{1e-7, "", "0.00"},
                      FormatCase{-1e-7, "", "0.00"}, FormatCase{0.005, ".01", "0.01"},
                      FormatCase{-0.005, "-.01", "-0.01"}, FormatCase{0.125, ".13", "0.13"},
                      FormatCase{-0.125, "-.13", "-0.13"}, FormatCase{0.5, ".5", "0.50"},
                      FormatCase{-0.25, "-.25", "-0.25"}, FormatCase{12.5, "12.5", "12.50"},
                      FormatCase{1234.5678, "1234.57", "1234.57"},
                      FormatCase{-1234.5678, "-1234.57", "-1234.57"},
                      FormatCase{1.005, "1.01", "1.01"}, FormatCase{2.675, "2.68", "2.68"},
                      FormatCase{0.1 + 0.2, ".3", "0.30"}, FormatCase{100.0, "100", "100.00"},
                      FormatCase{1.10, "1.1", "1.10"}, FormatCase{0.995, "1", "1.00"},
                      FormatCase{99.995, "100", "100.00"}, FormatCase{-99.995, "-100", "-100.00"},
                      FormatCase{1234567.891, "1234567.89", "1234567.89"},
                      FormatCase{123456789012.345, "123456789012.35", "123456789012.35"},
                      FormatCase{1e15, "1000000000000000", "1000000000000000.00"},
                      FormatCase{std::numeric_limits<double>::quiet_NaN(), "", ""},
                      FormatCase{std::numeric_limits<double>::infinity(), "", ""}));

// The figures of grid columns: a zero is "0", never blank, and the text is
// what a spreadsheet's general form shows of the same rounded figure.
TEST(GridFigures, ShowZeroAsZeroAndADigitBeforeThePoint)
{
    // The cases differ from FormatFigure in the zero and in the leading digit: 0.004 gives "0"
    // rather than empty, and 0.005 gives "0.01" rather than ".01". NaN is still empty.
    const struct
    {
        double value;
        const char *text;
    } cases[] = {
        {0.0, "0"},         {-0.0, "0"},       {0.004, "0"},      {-0.004, "0"},   {1e-7, "0"},
        {0.005, "0.01"},    {-0.005, "-0.01"}, {0.5, "0.5"},      {-0.25, "-0.25"}, {12.5, "12.5"},
        {100.0, "100"},     {0.995, "1"},      {-99.995, "-100"}, {2.675, "2.68"}, {0.1 + 0.2, "0.3"},
        {1234567.891, "1234567.89"},           {std::numeric_limits<double>::quiet_NaN(), ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FormatGridFigure(c.value), QString::fromUtf8(c.text)) << "value " << c.value;
}

TEST(RoundCents, RoundsHalfAwayFromZeroAndNeverGivesNegativeZero)
{
    const struct
    {
        double value;
        double cents;
    } cases[] = {
        {0.125, 0.13},    {-0.125, -0.13},  {1.005, 1.01},        {-1.005, -1.01},
        {2.675, 2.68},    {1234.5678, 1234.57}, {0.1 + 0.7, 0.8}, {10.0 / 3.0, 3.33},
        {-10.0 / 3.0, -3.33}, {0.004, 0.0},  {-0.004, 0.0},        {-0.0, 0.0},
        {1e-7, 0.0},      {19.999, 20.0},   {5e13 + 0.25, 5e13 + 0.25},
        // A tie in the written form is a tie, whatever the binary product holds.
        {0.5 * 2.05, 1.03}, {-0.5 * 2.05, -1.03}, {3 * 0.335, 1.01},
    };
    for (const auto &c : cases) {
        // 10/3 gives 3.33. 5e13 + 0.25 already has two decimals and is kept. 0.5 × 2.05 is 1.025
        // as written, a tie, so it goes away from zero to 1.03.
        const double r = RoundCents(c.value);
        EXPECT_EQ(r, c.cents) << "value " << c.value;
        // A negative value that rounds to nothing, such as -0.004, must give +0.0, not -0.0.
        EXPECT_FALSE(r == 0.0 && std::signbit(r)) << "negative zero from " << c.value;
        // IsZeroCents is true exactly when the value rounds to 0.00, so 0.004 and 1e-7 count as
        // zero.
        EXPECT_EQ(IsZeroCents(c.value), c.cents == 0.0) << "value " << c.value;
    }
    // Rounding twice changes nothing: what is shown is what is booked.
    for (const auto &c : cases)
        EXPECT_EQ(RoundCents(RoundCents(c.value)), RoundCents(c.value));
}

// ---------------------------------------------------------------- the grid

class ResultGridTest : public ::testing::TestWithParam<Engine>
{
protected:
    // Each test gets a fresh database with three stock records. P01's remark has a quote and a
    // percent sign and P03's has a backslash, so the text checks show these as stored. P03's count
    // is 0.
    void SetUp() override
    {
        LUMORA_SKIP_WITHOUT_ENGINE(GetParam());
        m_db = std::make_unique<TestDatabase>(GetParam());
        addStock("P01", "红茶", "it's 100%", 3, 1.125);
        addStock("P02", "绿茶", "", 0.5, 12);
        addStock("P03", "白茶", "C:\\备注", 0, 7.3333333);
        m_grid = std::make_unique<ResultGrid>();
        // A fixed size so the pixel and width checks see the same layout on every run.
        m_grid->resize(700, 240);
    }
    void TearDown() override
    {
        // The grid is released before the database it reads from.
        m_grid.reset();
        m_db.reset();
    }

    void addStock(const QString &code, const QString &name, const QString &rem, double count,
                  double price)
    {
        BaseDao dao;
        // Each record needs its product row, for the name and remark the join reads, and a
        // PdtCount row for count and price.
        dao.InsertRow("ProductDefine", {"PdtCode", "ParentCode", "SortFlg", "Pdt_Name", "Rem"},
                      {code, "P", 0, name, rem});
        dao.InsertRow("PdtCount", {"PdtCode", "PdtStyleString", "PdtCount", "PdtPrice"},
                      {code, "", count, price});
    }

    // The stock list of the current-stock screen in miniature: records, then
    // the sum row "合计" with IsSum 1 and id 0; `order` puts it last or first.
    static QString stockSql(const char *order = "desc")
    {
        // Column 8 is Id. The sum row's Id 0 puts it last with "desc" and first with "asc", and
        // records come newest first with "desc". The sum row totals the count and the amount over
        // all records.
        return QStringLiteral(
                   "select a.PdtCode, b.Pdt_Name, a.PdtCount, a.PdtPrice, a.PdtCount * a.PdtPrice "
                   "as Amount, b.Rem, '0' as IsSum, a.Id from PdtCount a left join ProductDefine b "
                   "on a.PdtCode = b.PdtCode union all select '合计', '', %1, 0, %2, '', '1' as "
                   "IsSum, 0 from PdtCount a order by 8 %3")
            .arg(BaseDao::SumOrZero("a.PdtCount"), BaseDao::SumOrZero("a.PdtCount * a.PdtPrice"),
                 QString::fromLatin1(order));
    }

    // Processes pending events so the grid has painted, grabs its viewport and returns the colour
    // name at a point inside the given cell.
    QString pixelInCell(int row, int column)
    {
        QApplication::processEvents();
        const QImage image = m_grid->viewport()->grab().toImage();
        const QRect cell = m_grid->visualRect(m_grid->Model()->index(row, column));
        // The cell's right part, clear of its text and the grid lines.
        return image.pixelColor(cell.right() - 4, cell.center().y()).name();
    }

    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<ResultGrid> m_grid;
};

TEST_P(ResultGridTest, ShowsTheResultWithTheSumRowLastHiddenIsSumAndFigures)
{
    m_grid->Open(stockSql());
    // Count, price and amount show as figures.
    m_grid->SetColumnFormat({2, 3, 4}, Format::Figure);
    m_grid->HideColumns({7});
    const ResultGridModel *model = m_grid->Model();

    ASSERT_TRUE(m_grid->IsOpen());
    ASSERT_EQ(model->rowCount(), 4);
    ASSERT_EQ(model->columnCount(), 8);
    // ColumnOf ignores case, so "PDTCODE" finds column 0. An unknown name gives -1.
    EXPECT_EQ(model->ColumnOf("IsSum"), 6);
    EXPECT_EQ(model->ColumnOf("PDTCODE"), 0);
    EXPECT_EQ(model->ColumnOf("NoSuchColumn"), -1);
    // IsSum (6) is hidden by the grid itself, Id (7) by the HideColumns call above.
    for (int c = 0; c < 8; ++c)
        EXPECT_EQ(m_grid->isColumnHidden(c), c == 6 || c == 7) << "column " << c;

    // Newest record first, the sum row last, as the statement orders them.
    const QStringList codes = {"P03", "P02", "P01", "合计"};
    for (int r = 0; r < 4; ++r) {
        EXPECT_EQ(model->DisplayText(r, 0), codes[r]);
        EXPECT_EQ(model->IsSumRow(r), r == 3);
    }

    // P01 has count 3 and price 1.125, so its price shows as "1.13" and its amount, 3.375, as
    // "3.38". P03's count of 0 shows "0", not blank. The sum row adds counts 3 + 0.5 + 0 = 3.5 and
    // amounts 3.375 + 6 + 0 = 9.375, shown as "9.38".
    const struct
    {
        int row;
        int column;
        const char *text;
    } shown[] = {
        {2, 2, "3"},   {2, 3, "1.13"}, {2, 4, "3.38"}, {1, 2, "0.5"}, {1, 3, "12"},
        {1, 4, "6"},   {0, 2, "0"},    {0, 3, "7.33"}, {0, 4, "0"},   {3, 2, "3.5"},
        {3, 3, "0"},   {3, 4, "9.38"}, {2, 5, "it's 100%"}, {0, 5, "C:\\备注"}, {2, 1, "红茶"},
    };
    for (const auto &s : shown)
        EXPECT_EQ(model->data(model->index(s.row, s.column)).toString(), QString::fromUtf8(s.text))
            << "row " << s.row << " column " << s.column;

    // Figure columns are right-aligned and text columns are not.
    const int right = int(Qt::AlignRight | Qt::AlignVCenter);
    EXPECT_EQ(model->data(model->index(0, 4), Qt::TextAlignmentRole).toInt(), right);
    EXPECT_NE(model->data(model->index(0, 1), Qt::TextAlignmentRole).toInt(), right);

    // Only the sum row sets a background and black text. Record rows leave both to the view.
    for (int r = 0; r < 4; ++r) {
        for (int c : {0, 4}) {
            const QModelIndex i = model->index(r, c);
            if (r == 3) {
                EXPECT_EQ(i.data(Qt::BackgroundRole).value<QColor>(), QColor(166, 202, 240));
                EXPECT_EQ(i.data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::black));
            } else {
                EXPECT_FALSE(i.data(Qt::BackgroundRole).isValid());
            }
        }
    }
}

TEST_P(ResultGridTest, PaintsTheSumRowSkyBlueAlsoWhenItIsSelected)
{
    m_grid->Open(stockSql());
    m_grid->show();
    const QString sky = QColor(166, 202, 240).name();
    // With row 0 current, the unselected sum row is sky blue and a record row is not.
    m_grid->setCurrentIndex(m_grid->Model()->index(0, 0));
    EXPECT_EQ(pixelInCell(3, 1), sky);
    EXPECT_NE(pixelInCell(1, 1), sky);

    // Selecting the sum row must not paint over it in the selection colour.
    m_grid->setCurrentIndex(m_grid->Model()->index(3, 0));
    ASSERT_TRUE(m_grid->CurrentIsSum());
    EXPECT_EQ(pixelInCell(3, 1), sky);
    SaveScreenshot(m_grid.get(), QStringLiteral("result-grid-%1").arg(TestDatabase::EngineName(GetParam())));
}

TEST_P(ResultGridTest, KeepsTheRowsInTheStatementsOrder)
{
    m_grid->Open(stockSql("asc"));
    // Under "asc" the sum row's Id 0 comes first, and the grid leaves it there instead of moving
    // it last.
    EXPECT_TRUE(m_grid->Model()->IsSumRow(0));
    EXPECT_EQ(m_grid->Model()->DisplayText(0, 0), "合计");
    EXPECT_EQ(m_grid->Model()->DisplayText(3, 0), "P03");
    EXPECT_FALSE(m_grid->Model()->IsSumRow(3));
}

// A click on a column's title orders the records by the column's values
// (numbers by value, texts in Chinese order, digits by value), a second click
// the other way; the sum row stays last; the current row follows its record;
// Refresh keeps the order, a new statement brings back the statement's.
TEST_P(ResultGridTest, AClickOnATitleSortsTheRecordsAndTheSumRowStaysLast)
{
    // A fourth record, so two records share a day (P02 and P04) and there are four distinct
    // amounts.
    addStock("P04", "黑茶", "", 12, 2.5);
    // Texts the way SQLite may hand figures over; day numbers with digits.
    const QString sql = QStringLiteral(
        "select PdtCode, Pdt_Name, Amount, Day, IsSum, Id from ("
        "select a.PdtCode, b.Pdt_Name, cast(a.PdtCount * a.PdtPrice as varchar(30)) as Amount, "
        "case a.PdtCode when 'P01' then '9日' when 'P02' then '10日' when 'P03' then '2日' else '10日' end "
        "as Day, '0' as IsSum, a.Id from PdtCount a left join ProductDefine b on a.PdtCode = b.PdtCode "
        "union all select '合计', '', '38.5', '', '1', 0) t order by Id desc");
    m_grid->Open(sql);
    m_grid->SetColumnFormat({2}, Format::Figure);
    m_grid->show();
    QHeaderView *header = m_grid->horizontalHeader();
    // Clicks five pixels into the column's title, halfway down the header.
    const auto click = [&](int column) {
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(column) + 5, header->height() / 2));
    };
    const auto codes = [&] {
        QStringList out;
        for (int r = 0; r < m_grid->RowCount(); ++r)
            out << m_grid->Model()->DisplayText(r, 0);
        return out.join(' ');
    };
    ASSERT_EQ(codes(), "P04 P03 P02 P01 合计");
    // Amounts 30, 0, 6, 3.375: by value, not by text ("0" "3.38" "30" "6").
    m_grid->setCurrentIndex(m_grid->Model()->index(1, 0)); // P03
    const struct
    {
        int column;
        const char *order;
    } clicks[] = {
        {2, "P03 P01 P02 P04 合计"},  // amount, ascending
        {2, "P04 P02 P01 P03 合计"},  // again: the other way
        {1, "P03 P04 P01 P02 合计"},  // names: 白 黑 红 绿 by their reading
        {3, "P03 P01 P04 P02 合计"},  // 2日 9日 10日 10日, equal days in the statement's order
        {3, "P04 P02 P01 P03 合计"},
        {0, "P01 P02 P03 P04 合计"},
    };
    // The clicks follow one another, so each second click on the same column turns the order
    // around.
    for (const auto &c : clicks) {
        click(c.column);
        EXPECT_EQ(codes(), QString::fromUtf8(c.order)) << "column " << c.column;
        EXPECT_TRUE(m_grid->Model()->IsSumRow(m_grid->RowCount() - 1));
        // P03 stays current through every reordering, wherever its row moves.
        EXPECT_EQ(m_grid->CurrentValue(0).toString(), "P03") << "the current record follows";
        EXPECT_EQ(m_grid->Model()->SortColumn(), c.column);
        // Its title shows the direction, and is not cut for it.
        const QString title = m_grid->Model()->headerData(c.column, Qt::Horizontal).toString();
        EXPECT_TRUE(title.endsWith(m_grid->Model()->SortOrder() == Qt::AscendingOrder ? " ▲" : " ▼"))
            << title.toStdString();
        // The column grows so that its title with the arrow still fits.
        EXPECT_GE(m_grid->columnWidth(c.column), header->sectionSizeHint(c.column));
    }
    // Under the last order row 2 is P03, with amount "0", and row 4 is the sum row.
    EXPECT_EQ(m_grid->Model()->DisplayText(2, 2), "0");
    EXPECT_EQ(m_grid->Model()->DisplayText(4, 2), "38.5");

    // Refresh keeps the sort, also for a new record; a new statement does not.
    addStock("P00", "茶", "", 1, 1);
    // Refresh reruns the statement and reapplies the sort by code, so the new P00 comes first.
    m_grid->Refresh();
    EXPECT_EQ(codes(), "P00 P01 P02 P03 P04 合计");
    // Opening the same text again still resets: the statement's Id desc order returns and no
    // column is sorted.
    m_grid->Open(sql);
    EXPECT_EQ(codes(), "P00 P04 P03 P02 P01 合计");
    EXPECT_EQ(m_grid->Model()->SortColumn(), -1);
    EXPECT_EQ(header->sortIndicatorSection(), -1);
    click(2);
    // P00's amount is 1, which puts it between P03 (0) and P01 (3.375).
    EXPECT_EQ(codes(), "P03 P00 P01 P02 P04 合计") << "a first click sorts ascending again";
}

TEST_P(ResultGridTest, ReadsTheCurrentRowByColumnNameAndRefreshKeepsTheSetup)
{
    m_grid->Open(stockSql());
    // Titles and widths for the first three columns only.
    SetGridColumns(m_grid.get(), {"商品编码", "商品名称", "库存量"}, {100, 120, 50}, 3);
    m_grid->SetColumnFormat({2}, Format::Figure);
    m_grid->HideColumn("Id");

    // After Open the first row is current.
    EXPECT_EQ(m_grid->CurrentRow(), 0);
    m_grid->setCurrentIndex(m_grid->Model()->index(2, 0));
    EXPECT_EQ(m_grid->CurrentValue("pdtcode").toString(), "P01");
    EXPECT_DOUBLE_EQ(m_grid->CurrentValue("PdtPrice").toDouble(), 1.125);
    EXPECT_FALSE(m_grid->CurrentIsSum());

    addStock("P04", "黑茶", "", 2, 2.5);
    // Refresh keeps the current row by position, not by record. P04 now comes first, so row 2
    // holds P02 instead of P01.
    m_grid->Refresh();
    ASSERT_EQ(m_grid->RowCount(), 5);
    EXPECT_EQ(m_grid->CurrentRow(), 2);
    EXPECT_EQ(m_grid->CurrentValue(0).toString(), "P02");
    // The sum of the counts is now 3 + 0.5 + 0 + 2 = 5.5.
    EXPECT_EQ(m_grid->Model()->DisplayText(4, 2), "5.5");
    EXPECT_EQ(m_grid->Model()->headerData(1, Qt::Horizontal).toString(), "商品名称");
    EXPECT_EQ(m_grid->columnWidth(1), 120);
    // Hidden columns stay hidden through Refresh: IsSum and Id are hidden, while Rem is shown.
    EXPECT_TRUE(m_grid->isColumnHidden(6));
    EXPECT_TRUE(m_grid->isColumnHidden(7));
    EXPECT_FALSE(m_grid->isColumnHidden(5));

    // A new statement starts with an empty set-up.
    m_grid->Open(stockSql());
    EXPECT_EQ(m_grid->Model()->headerData(1, Qt::Horizontal).toString().toLower(), "pdt_name");
    EXPECT_FALSE(m_grid->isColumnHidden(7));
    EXPECT_TRUE(m_grid->isColumnHidden(6));
    // Row 1 is now P03, whose count is 0.
    EXPECT_EQ(m_grid->Model()->DisplayText(1, 2), "0");
}

TEST_P(ResultGridTest, AScreenMayShowTheIsSumColumn)
{
    m_grid->Open(stockSql());
    // Showing IsSum explicitly overrides the grid's own hiding, so all eight columns count as
    // visible.
    m_grid->SetColumnShown(6, true);
    EXPECT_FALSE(m_grid->isColumnHidden(6));
    EXPECT_EQ(m_grid->VisibleColumns().size(), 8);
}

TEST_P(ResultGridTest, ARejectedStatementThrowsWithItsTextAndLeavesTheGridClosed)
{
    m_grid->Open(stockSql());
    const QString bad = QStringLiteral("select NoSuchColumn from PdtCount");
    try {
        m_grid->Open(bad);
        FAIL() << "no DbError";
    } catch (const DbError &e) {
        EXPECT_EQ(e.Sql(), bad);
        EXPECT_FALSE(e.Message().isEmpty());
    }
    // A failed Open leaves the grid closed and empty, not still showing the earlier result.
    EXPECT_FALSE(m_grid->IsOpen());
    EXPECT_EQ(m_grid->RowCount(), 0);
    EXPECT_TRUE(m_grid->Model()->Statement().isEmpty());
    EXPECT_EQ(m_grid->CurrentRow(), -1);
    EXPECT_FALSE(m_grid->CurrentValue("PdtCode").isValid());
}

// While the statement runs the grid shows the wait cursor and "正在查询…";
// both are gone afterwards, whether the statement succeeded or failed.
TEST_P(ResultGridTest, ShowsThatItIsWorkingWhileTheStatementRunsAndNotAfterwards)
{
    m_grid->show();
    QList<std::pair<bool, int>> during; // shown, cursor shape at each result
    // At each model reset, which comes when a result arrives, records whether the grid says it is
    // querying and the override cursor's shape, or -1 when there is none.
    QObject::connect(m_grid->Model(), &QAbstractItemModel::modelReset, m_grid.get(), [&] {
        const QCursor *cursor = QApplication::overrideCursor();
        during.append({m_grid->IsQuerying(), cursor ? int(cursor->shape()) : -1});
    });
    const auto label = [&] { return m_grid->findChild<QLabel *>(QStringLiteral("lblQuerying")); };
    ASSERT_NE(label(), nullptr);
    EXPECT_EQ(label()->text(), ResultGrid::QueryingText());
    EXPECT_EQ(ResultGrid::QueryingText(), QStringLiteral("正在查询…"));

    m_grid->Open(stockSql());
    m_grid->Refresh();
    EXPECT_THROW(m_grid->Open(QStringLiteral("select NoSuchColumn from PdtCount")), DbError);

    // The two successful calls give at least two resets. Each reset must have happened while the
    // indicator and the wait cursor were on.
    ASSERT_GE(during.size(), 2);
    for (const auto &[shown, shape] : during) {
        EXPECT_TRUE(shown);
        EXPECT_EQ(shape, int(Qt::WaitCursor));
    }
    EXPECT_FALSE(m_grid->IsQuerying());
    EXPECT_TRUE(label()->isHidden());
    // No override cursor is left behind, not even after the failed Open.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_P(ResultGridTest, CloseEmptiesTheGridAndRefreshThenDoesNothing)
{
    m_grid->Open(stockSql());
    m_grid->Close();
    EXPECT_FALSE(m_grid->IsOpen());
    EXPECT_EQ(m_grid->Model()->columnCount(), 0);
    // Refresh on a closed grid reopens nothing.
    m_grid->Refresh();
    EXPECT_FALSE(m_grid->IsOpen());
    EXPECT_EQ(m_grid->RowCount(), 0);
}

// The screen's widths are the least: a column shows its whole title and, up
// to a cap, its widest cell; the export follows the wider column.
TEST_P(ResultGridTest, AColumnIsAtLeastAsWideAsItsTitleAndItsCells)
{
    const QString longTitle = QStringLiteral("商品编码与商品规格编码");
    const QString remark = QStringLiteral("这是一条比较长的备注文字"); // 12 characters
    const QString tooLong = QString(60, QChar(0x957F));                // 60 x 长
    addStock("P04", tooLong, remark, 1, 1);
    m_grid->Open(QStringLiteral("select a.PdtCode, b.Rem, a.PdtCount, b.Pdt_Name from PdtCount a "
                                "left join ProductDefine b on a.PdtCode = b.PdtCode order by a.Id"));
    // Widths 20 and 30 are too narrow for the title and the remark and get widened. 200 is wider
    // than needed and is kept. 40 is widened only up to the cap, since the 60-character name
    // exceeds it.
    SetGridColumns(m_grid.get(), {longTitle, "备注", "数量", "商品名称"}, {20, 30, 200, 40}, 4);
    const QFontMetrics header = m_grid->horizontalHeader()->fontMetrics();
    const QFontMetrics cells = m_grid->fontMetrics();

    EXPECT_GT(m_grid->columnWidth(0), header.horizontalAdvance(longTitle));
    EXPECT_GT(m_grid->columnWidth(1), cells.horizontalAdvance(remark));
    EXPECT_LE(m_grid->columnWidth(1), ResultGrid::kMaxFittedWidth);
    EXPECT_EQ(m_grid->columnWidth(2), 200); // wider than it needs: kept
    EXPECT_EQ(m_grid->columnWidth(3), ResultGrid::kMaxFittedWidth); // capped
    EXPECT_GT(cells.horizontalAdvance(tooLong), ResultGrid::kMaxFittedWidth);

    // A figure column is measured by the text it shows, not the raw value.
    const int countWidth = m_grid->columnWidth(2);
    // Width 10 is set and then widened to fit the raw counts.
    m_grid->SetColumn(2, "数量", 10);
    const int rawWidth = m_grid->columnWidth(2);
    m_grid->SetColumnFormat({2}, Format::Figure);
    // As figures the count texts are no wider than the raw ones, and the column ends up narrower
    // than the 200 set before.
    EXPECT_LE(m_grid->columnWidth(2), rawWidth);
    EXPECT_LT(m_grid->columnWidth(2), countWidth);

    // New rows after Refresh are measured again.
    const QString longer = QStringLiteral("这是一条比上一条还要更长一些的备注文字");
    addStock("P05", "茶", longer, 1, 1);
    const int before = m_grid->columnWidth(1);
    m_grid->Refresh();
    // The longer remark arrives with Refresh and widens its column past the width set by the first
    // fitting.
    EXPECT_GT(m_grid->columnWidth(1), before);
    EXPECT_GT(m_grid->columnWidth(1), cells.horizontalAdvance(longer));

    // The export writes the shown widths: pixels / 7.
    const QList<GridColumn> shown = m_grid->VisibleColumns();
    ASSERT_EQ(shown.size(), 4);
    EXPECT_EQ(shown[0].width, m_grid->columnWidth(0));
    // The exported width is the widened one, not the 20 the screen asked for.
    EXPECT_GT(shown[0].width, 20);
}

TEST_P(ResultGridTest, OnlyTheFirstScreenfulAndTheLastRowWidenAColumn)
{
    const struct
    {
        int longRow; // 1-based row holding the long text
        bool widens;
    } cases[] = {{1, true}, {ResultGrid::kFittedRows, true}, {200, false}, {300, true}};
    const QString text = QStringLiteral("一段很长很长的单元格文字");
    for (const auto &c : cases) {
        // A recursive query yields 300 rows, with the long text only at longRow and "x" elsewhere.
        m_grid->Open(QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n "
                                    "where i < 300) select case when i = %1 then '%2' else 'x' end as T "
                                    "from n order by i")
                         .arg(c.longRow)
                         .arg(text));
        SetGridColumns(m_grid.get(), {"文字"}, {80}, 1);
        if (c.widens)
            EXPECT_GT(m_grid->columnWidth(0), m_grid->fontMetrics().horizontalAdvance(text)) << c.longRow;
        else
            EXPECT_EQ(m_grid->columnWidth(0), 80) << c.longRow;
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, ResultGridTest, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         [](const auto &info) { return TestDatabase::EngineName(info.param).toStdString(); });

// ---------------------------------------------------------------- SetGridColumns

TEST(SetGridColumns, SetsTitleAndWidthOfTheFirstCountColumns)
{
    const struct
    {
        QStringList titles;
        QList<int> widths;
        int count;
        int columnsSet;
    } cases[] = {
        {{"编码", "名称", "数量"}, {70, 140, 50}, 3, 3},
        {{"编码", "名称", "数量"}, {70, 140, 50}, 2, 2},
        {{"编码", "名称"}, {70, 140, 50}, 3, 2}, // bounded by the shorter list
        {{"编码", "名称", "数量", "多余"}, {70, 140, 50, 80}, 9, 3}, // and by the result
        {{"编码"}, {70}, 0, 0},
    };
    // One SQLite database serves all cases. Each case opens a new grid so that widths cannot carry
    // over from one case to the next.
    TestDatabase db(Engine::SQLite);
    for (const auto &c : cases) {
        ResultGrid grid;
        grid.Open("select PdtCode, PdtStyleString, PdtCount from PdtCount");
        // The columns set are the smallest of count, the titles, the widths and the result's
        // columns: 9 requested with four titles gives 3.
        SetGridColumns(&grid, c.titles, c.widths, c.count);
        const QStringList fields = {"PdtCode", "PdtStyleString", "PdtCount"};
        for (int i = 0; i < 3; ++i) {
            const QString title = grid.Model()->headerData(i, Qt::Horizontal).toString();
            if (i < c.columnsSet) {
                EXPECT_EQ(title, c.titles[i]);
                EXPECT_EQ(grid.columnWidth(i), c.widths[i]);
            } else {
                // A column the screen did not size keeps Qt's width, widened
                // to its whole title.
                EXPECT_EQ(title, fields[i]);
                EXPECT_GE(grid.columnWidth(i), grid.horizontalHeader()->defaultSectionSize());
                EXPECT_GT(grid.columnWidth(i), grid.horizontalHeader()->fontMetrics().horizontalAdvance(title));
            }
        }
        // All three columns are visible. Those the screen set report its titles and widths.
        const QList<GridColumn> visible = grid.VisibleColumns();
        ASSERT_EQ(visible.size(), 3);
        for (int i = 0; i < c.columnsSet; ++i) {
            EXPECT_EQ(visible[i].title, c.titles[i]);
            EXPECT_EQ(visible[i].width, c.widths[i]);
        }
    }
}

} // namespace

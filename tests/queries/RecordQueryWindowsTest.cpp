// The seven movement record queries driven through their widgets offscreen
// on each engine: titles, widths, hidden and permission-gated columns, the
// party chooser, the tree node, the quick range and the stock windows'
// default period, the export and the main window's functions.

#include "../stock/StockScreenFixture.h"

#include "AppPaths.h"
#include "AppSession.h"
#include "MainWindowKit.h"
#include "PdtStockDao.h"
#include "PictureToolbar.h"
#include "ResultGrid.h"
#include "Screenshots.h"
#include "StockQueryWindow.h"
#include "TMainFrm.h"
#include "TQryFrm.h"
#include "TradeQueryWindow.h"
#include "WindowTestKit.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDateEdit>
#include <QHelpEvent>
#include <QScrollBar>
#include <QToolTip>
#include <QHeaderView>
#include <QLabel>
#include <QRadioButton>
#include <QTemporaryDir>
#include <functional>
#include <memory>

namespace {

// Which window a case is about, created on demand.
enum class Kind { Sales, Purchases, SupplierReturns, ClientReturns, Losses, Imports, Exports };

// Each Kind maps to one window class; the final nullptr is reached only for a value outside the
// enum.
std::unique_ptr<QDialog> create(Kind kind)
{
    switch (kind) {
    case Kind::Sales: return std::make_unique<TPdtSellDetailFrm>();
    case Kind::Purchases: return std::make_unique<TPdtBuyDetailFrm>();
    case Kind::SupplierReturns: return std::make_unique<TSupplierReturnQryFrm>();
    case Kind::ClientReturns: return std::make_unique<TClientReturnQryFrm>();
    case Kind::Losses: return std::make_unique<TPdtLossQryFrm>();
    case Kind::Imports: return std::make_unique<TPdtImportQryFrm>();
    case Kind::Exports: return std::make_unique<TPdtExportQryFrm>();
    }
    return nullptr;
}

ResultGrid *gridOf(QDialog *w)
{
    // Anything that is not a TradeQueryWindow is taken to be a StockQueryWindow; qobject_cast
    // gives nullptr for any other type, which is then dereferenced.
    if (auto *trade = qobject_cast<TradeQueryWindow *>(w))
        return trade->Grid();
    return qobject_cast<StockQueryWindow *>(w)->Grid();
}

// The whole history of the test's shop, from 1 April to 31 May 2024.
void setPeriod(QDialog *w, const QDate &begin = {2024, 4, 1}, const QDate &end = {2024, 5, 31})
{
    // Trade windows take the period through their query panel; stock windows get it typed into
    // their own date boxes.
    if (auto *trade = qobject_cast<TradeQueryWindow *>(w)) {
        trade->QueryPanel()->SetPeriod(begin, end);
    } else {
        auto *stock = qobject_cast<StockQueryWindow *>(w);
        stock->BeginBox()->setDate(begin);
        stock->EndBox()->setDate(end);
    }
}

// A shop with two suppliers and one Vip client, and movements of every kind
// in April and May 2024 (see SetUp).
class RecordQueryWindowsTest : public StockScreenTest
{
protected:
    void SetUp() override
    {
        StockScreenTest::SetUp();
        if (IsSkipped())
            return;
        // Party ids 5, 7 and 8 are inserted explicitly, so the movements below can name them.
        BaseDao b;
        b.InsertRow("ClientInfo", {"Id", "ClientName"}, {5, "王小姐"});
        b.InsertRow("SupplierInfo", {"Id", "SupplierName"}, {7, "义乌工厂"});
        b.InsertRow("SupplierInfo", {"Id", "SupplierName"}, {8, "杭州工厂"});
        // Every movement is recorded under the logged-in user's id.
        const int me = login.UserId;
        // Group ids in binding order, passed with each styled movement next to the value ids in
        // the same order. The product without groups passes an empty style and empty lists.
        const QList<int> groups{colour.Id, size.Id};
        PdtStockDao ledger;
        ledger.SavePurchase("P0101", redXl(), 10, 5, 1, 51, "红 XL", 7, me, QDate(2024, 4, 10), "首批", groups,
                            {red, xl});
        ledger.SavePurchase("P0101", style(red, m), 4, 6, 0, 20, "红 M", 8, me, QDate(2024, 5, 1), "", groups,
                            {red, m});
        ledger.SavePurchase("P0102", "", 20, 1, 0, 20, "", 7, me, QDate(2024, 4, 10), "", {}, {});
        // 15 April lies just before the month that ends on 15 May, 16 April in it.
        ledger.SaveSale("P0101", redXl(), 2, 12, 0, 20, "红 XL", me, QDate(2024, 4, 15), 1, 5, "赊4元", groups,
                        {red, xl});
        // Sales that pass 5 name the Vip client and those passing -1 name none. The chooser case
        // needs two sales of each.
        ledger.SaveSale("P0101", style(red, m), 1, 15, 0, 15, "红 M", me, QDate(2024, 5, 16), 1, -1, "", groups,
                        {red, m});
        ledger.SaveSale("P0102", "", 3, 2, 0, 6, "", me, QDate(2024, 4, 16), 1, -1, "", {}, {});
        ledger.SaveSale("P0102", "", 1, 2, 0, 2, "", me, QDate(2024, 5, 15), 1, 5, "", {}, {});
        ledger.SaveSupplierReturn("P0102", "", 2, 1, 0, 2, "", 7, me, QDate(2024, 5, 2), "", {}, {});
        ledger.SaveClientReturn("P0101", redXl(), 1, 12, 0, 12, "红 XL", me, QDate(2024, 5, 3), 1, 5, "", groups,
                                {red, xl});
        // Two losses, only the first with a remark; the stock-window cases find them by remark and
        // date.
        ledger.SaveLoss("P0102", "", 1, QDate(2024, 4, 14), me, "受潮", {}, {});
        ledger.SaveLoss("P0102", "", 1, QDate(2024, 4, 15), me, "", {}, {});
        // One stock increase with a cost of 1.5 and one decrease given no cost.
        ledger.SaveStockChange("P0102", "", "", 5, 1.5, QDate(2024, 5, 6), me, "期初", {}, {});
        ledger.SaveStockChange("P0101", redXl(), "红 XL", -1, std::nullopt, QDate(2024, 5, 7), me, "", groups,
                               {red, xl});
    }

    // The messages recorded so far, forgotten.
    QStringList takeMessages()
    {
        // Copies then clears, so each check sees only the messages its own steps caused.
        QStringList messages = m_seam->messages;
        m_seam->messages.clear();
        return messages;
    }

    // The shown cells of one column of the record rows (the sum row left out).
    static QStringList column(ResultGrid *grid, const QString &title)
    {
        const QStringList titles = gridTitles(grid);
        const int at = int(titles.indexOf(title));
        EXPECT_GE(at, 0) << title.toStdString();
        QStringList out;
        const QStringList rows = gridRows(grid);
        // r + 1 < size leaves out the last row, the sum row. The cell is found by the title's
        // index among gridTitles, which relies on gridRows listing the same columns in the same
        // order.
        for (int r = 0; r + 1 < rows.size(); ++r)
            out << rows[r].section(QLatin1Char('|'), at, at);
        return out;
    }

    // The "日期" column when the window has one, else the product codes.
    static QStringList dates(ResultGrid *grid) { return column(grid, QStringLiteral("日期")); }
};

TEST_P(RecordQueryWindowsTest, EachWindowHasItsTitlesWidthsFiguresAndSumRow)
{
    const struct
    {
        Kind kind;
        const char *caption;
        QStringList titles;
        QList<int> widths;
        QList<int> figures;
        int records;
    } cases[] = {
        {Kind::Sales, "销售明细查询",
         {"日期", "商品编码", "商品名称", "商品规格", "销售数量", "销售价格", "销售总价", "额外成本", "利润", "实际收款",
          "应收款", "客户名称", "客户来源", "操作员", "备注"},
         {60, 70, 100, 100, 55, 55, 55, 50, 55, 55, 50, 55, 55, 70, 100}, {4, 5, 6, 7, 8, 9, 10}, 4},
        {Kind::Purchases, "采购明细查询",
         {"日期", "商品编码", "商品名称", "商品规格", "购进数量", "购进价格", "额外成本", "总成本", "实际支付", "应付款",
          "供应商", "操作员", "备注"},
         {60, 70, 100, 120, 55, 55, 55, 55, 55, 55, 50, 70, 100}, {4, 5, 6, 7, 8, 9}, 3},
        {Kind::SupplierReturns, "供应商退货查询",
         {"日期", "商品编码", "商品名称", "商品规格", "退货数量", "退货价格", "额外成本", "盈亏", "实际收款", "应收款",
          "供应商", "操作员", "备注"},
         {60, 70, 100, 120, 55, 55, 55, 50, 55, 50, 60, 70, 100}, {4, 5, 6, 7, 8, 9}, 1},
        {Kind::ClientReturns, "客户退货查询",
         {"日期", "商品编码", "商品名称", "商品规格", "退货数量", "退货价格", "退货总价", "额外成本", "盈亏", "实际支付",
          "应付款", "客户名称", "客户来源", "操作员", "备注"},
         {60, 70, 100, 120, 55, 55, 55, 55, 50, 55, 50, 55, 55, 70, 100}, {4, 5, 6, 7, 8, 9, 10}, 1},
        {Kind::Losses, "库存损耗查询",
         {"商品编码", "商品名称", "规格", "损耗数量", "损耗成本", "损耗总成本", "操作员", "备注"},
         {80, 80, 300, 60, 60, 80, 60, 150}, {3, 4, 5}, 2},
        {Kind::Imports, "库存导入查询",
         {"商品编码", "商品名称", "规格", "导入数量", "导入成本", "导入总成本", "操作员", "备注"},
         {80, 80, 300, 60, 60, 80, 60, 150}, {3, 4, 5}, 1},
        {Kind::Exports, "库存转出查询",
         {"商品编码", "商品名称", "规格", "转出数量", "转出成本", "转出总成本", "操作员", "备注"},
         {80, 80, 300, 60, 60, 80, 60, 150}, {3, 4, 5}, 1},
    };
    // Each window is queried over the whole history, so records counts every movement of its kind
    // from SetUp: four sales, three purchases, one of each return, two losses, one import and one
    // export.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.caption);
        std::unique_ptr<QDialog> w = create(c.kind);
        EXPECT_EQ(w->windowTitle(), QString::fromUtf8(c.caption));
        w->show();
        setPeriod(w.get());
        // tbQuery is the toolbar's query button and btnQuery the panel's; later cases use both.
        child(w.get(), "tbQuery")->click();
        ResultGrid *grid = gridOf(w.get());
        // IsSum and the record Id are not shown.
        EXPECT_EQ(gridTitles(grid), c.titles);
        for (int i = 0; i < c.widths.size(); ++i) {
            EXPECT_EQ(grid->Model()->Width(i), c.widths[i]) << i;
            // Each column must be at least as wide as its header needs.
            EXPECT_GE(grid->columnWidth(i), grid->horizontalHeader()->sectionSizeHint(i)) << "title cut " << i;
            // Columns listed in figures must use the Figure format, all others Plain.
            const auto expected = c.figures.contains(i) ? ResultGridModel::Format::Figure : ResultGridModel::Format::Plain;
            EXPECT_EQ(grid->Model()->ColumnFormat(i), expected) << i;
        }
        // One row more than the records: the sum row comes last, and its first cell reads "合计".
        ASSERT_EQ(grid->RowCount(), c.records + 1);
        for (int r = 0; r < c.records; ++r)
            EXPECT_FALSE(grid->Model()->IsSumRow(r)) << r;
        EXPECT_TRUE(grid->Model()->IsSumRow(c.records));
        EXPECT_EQ(grid->Model()->DisplayText(c.records, 0), QStringLiteral("合计"));
        // The window, in a frame of up to 8 pixels a side, fits a screen
        // 1280 pixels wide.
        EXPECT_LE(w->width() + 2 * 8, 1280);
        // Nothing of the window lies outside it.
        for (QWidget *part : w->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            // Only visible direct children are checked against the window's rect.
            if (part->isVisible()) {
                EXPECT_TRUE(w->rect().contains(part->geometry())) << part->objectName().toStdString();
            }
        }
        // One toolbar order on every record window.
        QStringList pictures;
        // Buttons are told apart by accessible name, in the order Pictures returns them.
        for (QAbstractButton *p : w->findChild<PictureToolbar *>()->Pictures())
            pictures << p->accessibleName();
        EXPECT_EQ(pictures, QStringList({"查询", "导出", "冲销", "退出"}));
        SaveScreenshot(w.get(), QStringLiteral("record-query-%1").arg(int(c.kind)));
    }
    EXPECT_TRUE(takeMessages().isEmpty());
}

// A long remark in a stock window: the grid does not scroll sideways for it,
// the cell shows what fits and its tooltip the whole remark.
TEST_P(RecordQueryWindowsTest, ALongRemarkShowsWholeInItsTooltipWithoutASidewaysScroll)
{
    // Long enough to be wider than the remark column at the window's width.
    const QString remark = QStringLiteral("仓库漏水，整箱受潮发霉，已拍照留底，等供应商来人核对后再决定是否退回或折价处理，"
                                          "另有两件包装破损");
    PdtStockDao().SaveLoss("P0102", "", 1, QDate(2024, 5, 20), login.UserId, remark, {}, {});
    TPdtLossQryFrm w;
    w.show();
    setPeriod(&w);
    child(&w, "tbQuery")->click();
    ResultGrid *grid = w.Grid();
    // Lets pending events run so the column widths and viewport size are settled before they are
    // measured.
    QCoreApplication::processEvents();
    int row = -1;
    for (int r = 0; r < grid->RowCount(); ++r)
        if (grid->Model()->DisplayText(r, 7) == remark)
            row = r;
    ASSERT_GE(row, 0);
    // The visible columns together must fit the viewport, so the remark column is kept narrow
    // rather than widened to its text.
    int shown = 0;
    for (int c = 0; c < grid->Model()->columnCount(); ++c)
        if (!grid->isColumnHidden(c))
            shown += grid->columnWidth(c);
    EXPECT_LE(shown, grid->viewport()->width());
    EXPECT_FALSE(grid->horizontalScrollBar()->isVisible());
    EXPECT_LT(grid->columnWidth(7), grid->fontMetrics().horizontalAdvance(remark));

    const QRect cell = grid->visualRect(grid->Model()->index(row, 7));
    // A tooltip event at the cell's centre, with local and global positions, sent straight to the
    // viewport.
    QHelpEvent help(QEvent::ToolTip, cell.center(), grid->viewport()->mapToGlobal(cell.center()));
    QApplication::sendEvent(grid->viewport(), &help);
    EXPECT_EQ(QToolTip::text(), remark);
    // A short remark that fits shows no tooltip.
    int shortRow = -1;
    for (int r = 0; r < grid->RowCount(); ++r)
        if (grid->Model()->DisplayText(r, 7) == QStringLiteral("受潮"))
            shortRow = r;
    ASSERT_GE(shortRow, 0);
    const QRect fits = grid->visualRect(grid->Model()->index(shortRow, 7));
    QHelpEvent quiet(QEvent::ToolTip, fits.center(), grid->viewport()->mapToGlobal(fits.center()));
    QApplication::sendEvent(grid->viewport(), &quiet);
    // Only requires that the short remark is not shown as a tooltip; QToolTip::text() may still
    // return the earlier text.
    EXPECT_NE(QToolTip::text(), QStringLiteral("受潮"));
    SaveScreenshot(&w, "loss-query-long-remark");
}

TEST_P(RecordQueryWindowsTest, GatedColumnsFollowTheFlagAtEachQueryAndTheExportHoldsWhatIsShown)
{
    const struct
    {
        Kind kind;
        int flag;
        QStringList gated;
    } cases[] = {
        {Kind::Sales, 28, {"利润"}},
        {Kind::Purchases, 29, {"购进价格", "总成本", "实际支付", "应付款"}},
        {Kind::SupplierReturns, 28, {"退货价格", "额外成本", "盈亏", "实际收款", "应收款"}},
        {Kind::ClientReturns, 28, {"盈亏"}},
        {Kind::Losses, 29, {"损耗成本", "损耗总成本"}},
        {Kind::Imports, 29, {"导入成本", "导入总成本"}},
        {Kind::Exports, 29, {"转出成本", "转出总成本"}},
    };
    // File names carry the kind number, so no case overwrites another's export, and the directory
    // is removed when it goes out of scope.
    QTemporaryDir dir;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.flag);
        // All flags on at the start of each case, so the first query shows every gated title.
        login.Flags.fill(true);
        std::unique_ptr<QDialog> w = create(c.kind);
        SCOPED_TRACE(w->windowTitle().toStdString());
        w->show();
        setPeriod(w.get());
        child(w.get(), "tbQuery")->click();
        ResultGrid *grid = gridOf(w.get());
        const QStringList all = gridTitles(grid);
        QStringList without = all;
        for (const QString &title : c.gated) {
            EXPECT_TRUE(all.contains(title)) << title.toStdString();
            without.removeAll(title);
        }
        // The other flag hides nothing here.
        login.Flags[size_t(c.flag == 28 ? 29 : 28)] = false;
        child(w.get(), "tbQuery")->click();
        EXPECT_EQ(gridTitles(grid), all);

        // Titles are reapplied at each query. Turning the window's flag off and querying again
        // must drop exactly the gated titles, and the export must hold only what is shown.
        login.Flags[size_t(c.flag)] = false;
        child(w.get(), "tbQuery")->click();
        EXPECT_EQ(gridTitles(grid), without);
        expectExportShowsGrid(w.get(), grid, m_seam, dir.filePath(QStringLiteral("%1.xlsx").arg(int(c.kind))));

        // Turning the flag back on and querying must restore every title, and the export follows.
        login.Flags[size_t(c.flag)] = true;
        child(w.get(), "tbQuery")->click();
        EXPECT_EQ(gridTitles(grid), all);
        expectExportShowsGrid(w.get(), grid, m_seam, dir.filePath(QStringLiteral("all%1.xlsx").arg(int(c.kind))));
    }
    EXPECT_TRUE(takeMessages().isEmpty());
}

TEST_P(RecordQueryWindowsTest, TheChooserOffersEveryPartyAfterAllOfThem)
{
    const struct
    {
        Kind kind;
        QString label;
        QStringList entries;
        QString party;       // the entry chosen after "所有的"
        QString partyTitle;
        QStringList all;     // the party column with "所有的"
        QStringList chosen;  // and with `party`
    } cases[] = {
        // Sales to ordinary clients have no client name.
        {Kind::Sales, "客户:", {"所有的", "王小姐"}, "王小姐", "客户名称", {"王小姐", "", "", "王小姐"},
         {"王小姐", "王小姐"}},
        {Kind::Purchases, "供应商:", {"所有的", "义乌工厂", "杭州工厂"}, "杭州工厂", "供应商",
         {"义乌工厂", "杭州工厂", "义乌工厂"}, {"杭州工厂"}},
    };
    // The default "所有的" lists every record's party. Choosing one party narrows the rows to it, and
    // index 0 restores them; both query buttons rerun the query.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label.toStdString());
        std::unique_ptr<QDialog> w = create(c.kind);
        w->show();
        setPeriod(w.get());
        auto *chooser = child<QComboBox>(w.get(), "cmbChooser");
        EXPECT_TRUE(chooser->isVisible());
        EXPECT_EQ(child<QLabel>(w.get(), "lblChooser")->text(), c.label);
        QStringList entries;
        for (int i = 0; i < chooser->count(); ++i)
            entries << chooser->itemText(i);
        EXPECT_EQ(entries, c.entries);
        EXPECT_EQ(chooser->currentText(), QStringLiteral("所有的"));
        ResultGrid *grid = gridOf(w.get());
        child<QPushButton>(w.get(), "btnQuery")->click();
        EXPECT_EQ(column(grid, c.partyTitle), c.all);
        // Selects the entry with that text; the rows change only at the next query.
        chooser->setCurrentText(c.party);
        child<QPushButton>(w.get(), "btnQuery")->click();
        EXPECT_EQ(column(grid, c.partyTitle), c.chosen);
        chooser->setCurrentIndex(0);
        child(w.get(), "tbQuery")->click();
        EXPECT_EQ(column(grid, c.partyTitle), c.all);
    }
    // The returns have no chooser.
    for (Kind kind : {Kind::SupplierReturns, Kind::ClientReturns}) {
        std::unique_ptr<QDialog> w = create(kind);
        w->show();
        EXPECT_FALSE(child<QComboBox>(w.get(), "cmbChooser")->isVisible());
    }
    EXPECT_TRUE(takeMessages().isEmpty());
}

TEST_P(RecordQueryWindowsTest, ATreeNodeAndStyleValuesChangeTheRowsAtTheNextQuery)
{
    TPdtSellDetailFrm w;
    // The period is set before show, because showing the window already runs the first query.
    setPeriod(&w);
    w.show();
    ResultGrid *grid = w.Grid();
    // Opening runs the query for the root, which covers the whole catalogue.
    EXPECT_EQ(column(grid, "商品编码"), QStringList({"P0102", "P0102", "P0101", "P0101"}));
    const ProductTreeNode *root = w.TreePanel()->Tree().RootNode();

    const struct
    {
        QString code;
        // List positions follow the order the values were added: colour 1 is red and 2 blue; size
        // 1 is M and 2 XL. Blue has no sales, so that case leaves only the sum row.
        int colour, size;  // list positions; 0 is "不限"
        QStringList codes, styles;
    } cases[] = {
        {"P0102", 0, 0, {"P0102", "P0102"}, {"", ""}},
        {"P0101", 0, 0, {"P0101", "P0101"}, {"红 M", "红 XL"}},
        {"P0101", 1, 1, {"P0101"}, {"红 M"}},
        {"P0101", 2, 0, {}, {}},
        {"P01", 0, 0, {"P0102", "P0102", "P0101", "P0101"}, {"", "", "红 M", "红 XL"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.code.toStdString() + " " + std::to_string(c.colour) + " " + std::to_string(c.size));
        const QStringList before = gridRows(grid);
        w.TreePanel()->SelectNode(find(root, c.code));
        // Choosing a node shows it in the panel, the grid under the panel; no query yet.
        EXPECT_EQ(w.QueryPanel()->Product()->PdtCode, c.code);
        // QRect::bottom() is the last row of pixels, hence the +1, and the grid sits two pixels
        // below the panel.
        EXPECT_EQ(grid->y(), w.QueryPanel()->geometry().bottom() + 1 + 2);
        EXPECT_EQ(gridRows(grid), before);
        // Only P0101 has style groups, so only it gets the two drop-downs.
        if (c.code == "P0101") {
            child<QComboBox>(&w, "cmbStyle0")->setCurrentIndex(c.colour);
            child<QComboBox>(&w, "cmbStyle1")->setCurrentIndex(c.size);
        }
        child<QPushButton>(&w, "btnQuery")->click();
        // The category node P01 brings back the rows of both products, as the root did.
        EXPECT_EQ(column(grid, "商品编码"), c.codes);
        EXPECT_EQ(column(grid, "商品规格"), c.styles);
        EXPECT_TRUE(grid->Model()->IsSumRow(grid->RowCount() - 1));
        if (c.colour == 1)
            SaveScreenshot(&w, "record-query-styles");
    }
    EXPECT_TRUE(takeMessages().isEmpty());
}

TEST_P(RecordQueryWindowsTest, TheLastMonthOnFifteenMayCoversSixteenAprilToFifteenMay)
{
    TPdtSellDetailFrm w;
    // On 15 May the panel's last month starts one calendar month back plus one day, 16 April.
    w.QueryPanel()->SetClock([] { return QDate(2024, 5, 15); });
    w.show();
    child<QRadioButton>(&w, "rbMonth")->click();
    EXPECT_EQ(w.QueryPanel()->BeginDate(), QDate(2024, 4, 16));
    EXPECT_EQ(w.QueryPanel()->EndDate(), QDate(2024, 5, 15));
    child(&w, "tbQuery")->click();
    // Sales on 15 April and 16 May lie outside.
    EXPECT_EQ(dates(w.Grid()), QStringList({"2024-05-15", "2024-04-16"}));
    SaveScreenshot(&w, "record-query-last-month");
    EXPECT_TRUE(takeMessages().isEmpty());
}

TEST_P(RecordQueryWindowsTest, StockWindowsOpenOnTheLastCalendarMonth)
{
    const struct
    {
        QDate today, begin;
        QStringList remarks;  // of the losses listed on opening
    } cases[] = {
        {{2024, 5, 15}, {2024, 4, 15}, {""}},
        {{2024, 4, 30}, {2024, 3, 30}, {"", "受潮"}},
        {{2024, 3, 31}, {2024, 2, 29}, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.today.toString(Qt::ISODate).toStdString());
        TPdtLossQryFrm w;
        // The clock is set before show, since opening reads today and runs the first query.
        w.SetClock([&c] { return c.today; });
        w.show();
        // The stock window's default period starts exactly one calendar month back, without the
        // panel's extra day. 15 May gives 15 April, 30 April gives 30 March, and 31 March gives 29
        // February in that leap year.
        EXPECT_EQ(w.BeginBox()->date(), c.begin);
        EXPECT_EQ(w.EndBox()->date(), c.today);
        EXPECT_EQ(column(w.Grid(), "备注"), c.remarks);
        // Another period is read through the panel's "查询".
        w.BeginBox()->setDate(QDate(2024, 4, 14));
        w.EndBox()->setDate(QDate(2024, 4, 14));
        child<QPushButton>(&w, "btnQuery")->click();
        EXPECT_EQ(column(w.Grid(), "备注"), QStringList({"受潮"}));
    }
    EXPECT_TRUE(takeMessages().isEmpty());
}

TEST_P(RecordQueryWindowsTest, TheMainWindowOpensTheNineFunctionsWithTheirFlags)
{
    QTemporaryDir home;
    // Points the app's home at a temporary directory, which must succeed before the main window is
    // built.
    ASSERT_TRUE(AppPaths::SetHome(home.path()));
    TMainFrm main;
    AppSession::RegisterWindows(&main);
    ExpectFunctionsOpen(main, login, m_seam,
                        {
                            {1, 2, 4, "TPdtSellDetailFrm:销售明细查询"}, {1, 2, 16, ""},
                            {1, 3, 3, "TClientReturnQryFrm:客户退货查询"}, {1, 3, 16, ""},
                            {2, 2, 8, "TPdtBuyDetailFrm:采购明细查询"}, {2, 2, 16, ""},
                            {2, 3, 7, "TSupplierReturnQryFrm:供应商退货查询"}, {2, 3, 16, ""},
                            {3, 2, 12, "TPdtLossQryFrm:库存损耗查询"}, {3, 2, 16, ""},
                            {3, 4, 13, "TPdtImportQryFrm:库存导入查询"}, {3, 4, 16, ""},
                            {3, 6, 14, "TPdtExportQryFrm:库存转出查询"}, {3, 6, 16, ""},
                            {4, 2, 16, "TPdtSellDetailFrm:销售明细查询"}, {4, 2, 15, ""},
                            {4, 3, 16, "TPdtBuyDetailFrm:采购明细查询"}, {4, 3, 15, ""},
                        });
}

LUMORA_CATALOGUE_ENGINES(RecordQueryWindowsTest);

} // namespace

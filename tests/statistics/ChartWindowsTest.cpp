// The five chart windows driven offscreen on each engine: the series read
// back hold the statement's rows after the pie rules, the period lists redraw
// them, a chart is saved as a PNG picture and the main window opens them.

#include "AppPaths.h"
#include "AppSession.h"
#include "ChartShop.h"
#include "LoginInfo.h"
#include "MainWindowKit.h"
#include "ProductTree.h"
#include "Screenshots.h"
#include "StatisticsDao.h"
#include "TChartFrm.h"
#include "TMainFrm.h"
#include "TPdtCountChartFrm.h"
#include "TPdtTreeFrm.h"
#include "WindowTestKit.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QCoreApplication>
#include <QImageReader>
#include <QLegend>
#include <QLegendMarker>
#include <QPieSeries>
#include <QPieSlice>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTemporaryDir>

namespace {

using Points = QList<ChartPoint>;

// Each test starts from the ChartShop catalogue and ledger, a login with every flag set, and the
// product tree loaded from that catalogue.
class ChartWindowsTest : public EngineSeamTest
{
protected:
    void SetUp() override
    {
        EngineSeamTest::SetUp();
        // A skipped test stops here, so nothing is booked and no login is installed.
        if (IsSkipped())
            return;
        ChartShop::Book();
        // With every flag on, the windows open with all their parts. m_login is a member, so the
        // pointer handed to CommonInfo stays valid for the whole test, and a test can clear a flag
        // on it later.
        m_login.Flags.fill(true);
        CommonInfo::GetInstance().SetLoginInfo(&m_login);
        // The tree is loaded after Book, so it holds the catalogue just written, including the
        // sub-category P10A under P10.
        ProductTree::LoadMaster();
    }
    void TearDown() override
    {
        // The login is cleared before the fixture and its m_login are destroyed, so CommonInfo
        // never keeps a pointer to a dead LoginInfo.
        CommonInfo::GetInstance().SetLoginInfo(nullptr);
        EngineSeamTest::TearDown();
    }

    static void choose(QWidget *w, const char *list, const QString &text)
    {
        auto *l = child<QComboBox>(w, list);
        const int i = l->findText(text);
        // An ASSERT here only leaves this helper. A missing text records a failure and leaves the
        // list as it was.
        ASSERT_GE(i, 0) << text.toStdString();
        l->setCurrentIndex(i);
    }

    // The pie's slices as (label, value).
    static Points slices(QChart *chart)
    {
        Points out;
        // Only pie series count; bar series are passed over. A chart without a pie, or with a pie
        // of no slices, gives an empty list.
        for (QAbstractSeries *s : chart->series()) {
            if (auto *pie = qobject_cast<QPieSeries *>(s)) {
                for (QPieSlice *slice : pie->slices())
                    out.append({slice->label(), slice->value()});
            }
        }
        return out;
    }

    // The bars' values and their month labels.
    static QList<double> bars(QChart *chart, QStringList *labels = nullptr)
    {
        QList<double> out;
        for (QAbstractSeries *s : chart->series()) {
            if (auto *series = qobject_cast<QBarSeries *>(s)) {
                // Every bar series is expected to hold exactly one set, whose values are appended
                // in order: twelve for a month chart.
                EXPECT_EQ(series->count(), 1);
                for (int i = 0; i < series->barSets()[0]->count(); ++i)
                    out << series->barSets()[0]->at(i);
            }
        }
        // The labels are taken only when asked for, from each category axis on the horizontal
        // side; without such an axis they are left untouched.
        if (labels) {
            for (QAbstractAxis *axis : chart->axes(Qt::Horizontal))
                if (auto *categories = qobject_cast<QBarCategoryAxis *>(axis))
                    *labels = categories->categories();
        }
        return out;
    }

    static QStringList months()
    {
        QStringList out;
        // "1月" to "12月", the texts used both as bar labels and as entries in the month list.
        for (int m = 1; m <= 12; ++m)
            out << QStringLiteral("%1月").arg(m);
        return out;
    }

    // The window as it looks once its chart is laid out.
    static void shot(QWidget *w, const QString &name)
    {
        // Posted events such as pending layout requests are delivered first, so the picture shows
        // the chart in its final size.
        QCoreApplication::sendPostedEvents();
        SaveScreenshot(w, name);
    }

    LoginInfo m_login;
};

TEST_P(ChartWindowsTest, MonthBarsHoldEachMonthOfTheChosenYear)
{
    const struct
    {
        std::function<TChartFrm *()> make;
        QString caption, title;
        QString sql2024;
        QString column;
    } cases[] = {
        {[] { return new TPdtSellByDateFrm; }, "销售量统计图", "商品销售金额统计图",
         StatisticsDao().GetMonthSalesAmountSql(2024), "SellAmount"},
        {[] { return new TProfitByDateFrm; }, "商品利润统计图", "商品利润统计图",
         StatisticsDao().GetMonthProfitSql(2024), "Profit"},
    };
    for (const auto &c : cases) {
        // The window is deleted at the end of each pass, so the profit window starts without the
        // sales window's state.
        std::unique_ptr<TChartFrm> w(c.make());
        EXPECT_EQ(w->windowTitle(), c.caption);
        EXPECT_EQ(w->Chart()->title(), c.title);
        w->show();
        // This year at once; nothing sold in it.
        EXPECT_EQ(child<QComboBox>(w.get(), "cmbYear")->currentText(),
                  QStringLiteral("%1年").arg(QDate::currentDate().year()));
        QStringList labels;
        // An empty year still gives twelve bars, all zero, rather than no bars.
        EXPECT_EQ(bars(w->Chart(), &labels), QList<double>(12, 0.0));
        EXPECT_EQ(labels, months());

        choose(w.get(), "cmbYear", "2024年");
        child(w.get(), "btnRedraw")->click();
        QList<double> expected;
        // The expected bars come from the 2024 statement itself, keyed by Id with the case's
        // column, so the profit figures need no hand-computed values.
        for (const ChartPoint &p : StatisticsDao().ReadChartPoints(c.sql2024, "Id", c.column))
            expected << p.value;
        ASSERT_EQ(expected.size(), 12);
        EXPECT_EQ(bars(w->Chart()), expected) << c.caption.toStdString();
        // Index 2 is March.
        EXPECT_GT(bars(w->Chart())[2], 0);   // March sold at a profit
        if (c.column == "SellAmount") {
            // March is 100 + 30 + 40 = 170. The sale of X99, which has no catalogue row, counts
            // here although the pies leave it out. The sales of 2023-12-31 and 2025-01-01 fall
            // outside the year.
            EXPECT_EQ(bars(w->Chart()), QList<double>({0, 0, 170, 0, 60, 0, 0, 0, 0, 0, 0, 10}));
        }
        EXPECT_TRUE(takeMessages().isEmpty());
        shot(w.get(), w->objectName());
    }
}

TEST_P(ChartWindowsTest, SalesPiesFollowTheChosenYearAndMonth)
{
    TPdtSellByPdtCodeFrm products;
    EXPECT_EQ(products.windowTitle(), QStringLiteral("商品销售统计分布图"));
    EXPECT_EQ(products.Chart()->title(), QStringLiteral("商品销量统计分布图   (单位：元)"));
    products.show();
    auto *month = child<QComboBox>(&products, "cmbMonth");
    // Index 0 is the whole year, followed by the twelve months. The source window at 379 has only
    // the twelve months.
    EXPECT_EQ(month->count(), 13);
    EXPECT_EQ(month->itemText(0), QStringLiteral("所有月份"));
    EXPECT_EQ(month->currentText(), QStringLiteral("%1月").arg(QDate::currentDate().month()));
    EXPECT_TRUE(slices(products.Chart()).isEmpty());   // nothing sold this month

    choose(&products, "cmbYear", "2024年");
    choose(&products, "cmbMonth", "所有月份");
    child(&products, "btnRedraw")->click();
    // Slices are labelled as name, full-width colon and amount. T恤 is 100 + 60 = 160 for the year;
    // X99 has no catalogue row and no slice.
    EXPECT_EQ(slices(products.Chart()), Points({{"T恤：160", 160}, {"帽子：30", 30}, {"围巾：10", 10}}));
    choose(&products, "cmbMonth", "3月");
    child(&products, "btnRedraw")->click();
    EXPECT_EQ(slices(products.Chart()), Points({{"T恤：100", 100}, {"帽子：30", 30}}));
    // The month stays at March while the year changes; 2022 has no sales.
    choose(&products, "cmbYear", "2022年");
    child(&products, "btnRedraw")->click();
    EXPECT_TRUE(slices(products.Chart()).isEmpty());

    TPdtSellByClientTypeFrm sources;
    EXPECT_EQ(sources.windowTitle(), QStringLiteral("商品销量来源统计分布图"));
    sources.show();
    EXPECT_EQ(child<QComboBox>(&sources, "cmbMonth")->count(), 12);
    choose(&sources, "cmbYear", "2024年");
    choose(&sources, "cmbMonth", "3月");
    child(&sources, "btnRedraw")->click();
    // The March sale of X99 has a source without a code row, so its 40 makes no slice.
    EXPECT_EQ(slices(sources.Chart()), Points({{"淘宝网：100", 100}, {"实体店：30", 30}}));
    EXPECT_TRUE(takeMessages().isEmpty());
    shot(&sources, "TPdtSellByClientTypeFrm");
}

// Many products in one month: the eleven largest and one slice for the
// rest; a product sold at a loss (negative amount) is left out; a long name
// widens the pie.
TEST_P(ChartWindowsTest, AProductPieOfManyProductsStaysReadable)
{
    BaseDao b;
    const QDate today = QDate::currentDate();
    const QString longName = QStringLiteral("加厚保暖纯棉长袖圆领印花情侣款宽松休闲卫衣套装（限量版）");
    for (int i = 1; i <= 15; ++i) {
        // The codes run Q01 to Q15, each sold once today for i × 10, so Q15 (the long name) is the
        // largest at 150.
        const QString code = QStringLiteral("Q%1").arg(i, 2, 10, QLatin1Char('0'));
        b.InsertRow("ProductDefine", {"PdtCode", "ParentCode", "SortFlg", "Pdt_Name"},
                    {code, "P", 0, i == 15 ? longName : QStringLiteral("商品%1").arg(i, 2, 10, QLatin1Char('0'))});
        b.InsertRow("PdtDecRecord", {"DecDate", "PdtCode", "PdtStyleString", "PdtCount", "PdtPrice", "PdtProfit"},
                    {today, code, "", 1, double(i * 10), 0.0});
    }
    b.InsertRow("ProductDefine", {"PdtCode", "ParentCode", "SortFlg", "Pdt_Name"}, {"Q99", "P", 0, "退回的"});
    // Q99 has a catalogue row but a negative amount.
    b.InsertRow("PdtDecRecord", {"DecDate", "PdtCode", "PdtStyleString", "PdtCount", "PdtPrice", "PdtProfit"},
                {today, "Q99", "", 1, -500.0, 0.0});

    TPdtSellByPdtCodeFrm w;
    // The view's width before showing is the baseline against which the long-name pie is measured.
    const int narrow = w.ChartView()->minimumWidth();
    w.show();
    // The slices run from the largest down: 150, then 140 to 50 for i = 14 to 5, which makes
    // eleven. The four smallest, 10 to 40, fall into one slice of 100. Q99's -500 is in no slice,
    // not even the rest.
    Points expected{{longName + "：150", 150}};
    for (int i = 14; i >= 5; --i)
        expected.append({QStringLiteral("商品%1：%2").arg(i, 2, 10, QLatin1Char('0')).arg(i * 10), i * 10.0});
    expected.append({"其他(4项)：100", 10 + 20 + 30 + 40});
    EXPECT_EQ(slices(w.Chart()), expected);
    // Wider than a pie of short names, unless the screen stops it first.
    const int screen = w.screen()->availableGeometry().width();
    // Either condition passes: the view grew wider, or the screen width (less 100) capped it.
    EXPECT_TRUE(w.ChartView()->minimumWidth() > narrow || w.ChartView()->minimumWidth() > screen - 100)
        << w.ChartView()->minimumWidth() << " on a screen of " << screen;
    EXPECT_GE(w.width(), w.ChartView()->minimumWidth());
    shot(&w, "TPdtSellByPdtCodeFrm");
}

TEST_P(ChartWindowsTest, StockPiesOfTheChosenNode)
{
    TPdtCountChartFrm w;
    EXPECT_EQ(w.windowTitle(), QStringLiteral("商品库存分布统计"));
    EXPECT_EQ(w.Tabs()->tabText(0), QStringLiteral("库存件数分布"));
    EXPECT_EQ(w.Tabs()->tabText(1), QStringLiteral("库存成本分布"));
    w.show();
    // The whole catalogue at first: every product in stock, 袜子 (-2) left out.
    EXPECT_EQ(slices(w.PiecesView()->chart()),
              Points({{"帽子", 7}, {"T恤", 6}, {"牛仔裤", 6}, {"围巾", 1}}));
    // The slices are marked with their names; the legend tells their figures.
    QStringList legend;
    for (const QLegendMarker *m : w.PiecesView()->chart()->legend()->markers())
        legend << m->label();
    EXPECT_EQ(legend, QStringList({"帽子：7", "T恤：6", "牛仔裤：6", "围巾：1"}));
    // Short names: the pies fill the box shown, which shows no scroll bar.
    auto *box = qobject_cast<QScrollArea *>(w.PiecesView()->parentWidget()->parentWidget());
    ASSERT_TRUE(box);
    EXPECT_EQ(w.PiecesView()->size(), box->maximumViewportSize());
    EXPECT_EQ(w.CostView()->size(), w.PiecesView()->size());
    EXPECT_FALSE(box->horizontalScrollBar()->isVisible());
    EXPECT_FALSE(box->verticalScrollBar()->isVisible());

    // find is a std::function so that it can call itself. It searches the tree depth-first by
    // PdtCode, and the cast on nullptr gives the lambda a single return type.
    const auto select = [&](const char *code) {
        std::function<const ProductTreeNode *(const ProductTreeNode *)> find = [&](const ProductTreeNode *n) {
            if (n->Info.PdtCode == QLatin1String(code))
                return n;
            for (int i = 0; i < n->ChildCount(); ++i)
                if (const ProductTreeNode *f = find(n->Child(i)))
                    return f;
            return static_cast<const ProductTreeNode *>(nullptr);
        };
        const ProductTreeNode *node = find(w.TreePanel()->Tree().RootNode());
        // The ASSERT leaves only the lambda. A missing code records a failure and clicks nothing.
        ASSERT_TRUE(node) << code;
        w.TreePanel()->SelectNode(node);
        child(&w, "btnBuild")->click();
    };
    // A category: its products and those of its sub-category, not 帽子.
    select("P10");
    // P10A01 counts through the sub-category P10A. 袜子 is left out for its stock of -2, and 帽子
    // (P100) is not in the subtree.
    EXPECT_EQ(slices(w.PiecesView()->chart()), Points({{"T恤", 6}, {"牛仔裤", 6}}));
    // Cost is count × price per row: 牛仔裤 is 3×80 + 2×80 + 0×80 + 1×90 = 490, and T恤 is 6×20 = 120.
    EXPECT_EQ(slices(w.CostView()->chart()), Points({{"牛仔裤", 490}, {"T恤", 120}}));
    // A product: its variants in stock; the unnamed one is marked as such.
    select("P10A01");
    // The variant 2-5 has nothing left and gets no slice. 2-6 has no name row.
    EXPECT_EQ(slices(w.PiecesView()->chart()), Points({{"蓝色 S", 3}, {"蓝色 M", 2}, {"(无规格)", 1}}));
    EXPECT_EQ(slices(w.CostView()->chart()), Points({{"蓝色 S", 240}, {"蓝色 M", 160}, {"(无规格)", 90}}));
    EXPECT_TRUE(w.Tabs()->isTabEnabled(1));
    EXPECT_TRUE(takeMessages().isEmpty());
    shot(&w, "TPdtCountChartFrm");

    // Without the cost permission the cost pie stays empty.
    m_login.Flags[29] = false;
    // The flag is changed on the same m_login that CommonInfo points at, so the next build sees it
    // without a new window.
    child(&w, "btnBuild")->click();
    EXPECT_FALSE(w.Tabs()->isTabEnabled(1));
    EXPECT_TRUE(slices(w.CostView()->chart()).isEmpty());
    EXPECT_EQ(slices(w.PiecesView()->chart()).size(), 3);
}

TEST_P(ChartWindowsTest, AChartIsSavedAsAPngPicture)
{
    QTemporaryDir dir;
    TPdtSellByDateFrm bars;
    bars.show();
    // Each click takes the next queued file answer. This one has no suffix, and the picture is
    // still written as 销售.png.
    m_seam->fileAnswers << dir.filePath("销售");   // the suffix is added
    child(&bars, "btnSavePicture")->click();
    TPdtCountChartFrm stock;
    stock.show();
    m_seam->fileAnswers << dir.filePath("库存.png");
    child(&stock, "btnSavePicture")->click();
    for (const char *name : {"销售.png", "库存.png"}) {
        QImageReader reader(dir.filePath(QString::fromUtf8(name)));
        EXPECT_EQ(reader.format(), QByteArray("png")) << name;
        // A width above 400 shows that a drawn chart was written, not an empty image.
        EXPECT_GT(reader.size().width(), 400) << name;
    }
    // Each save logs one "save:保存图片" message.
    EXPECT_EQ(takeMessages(), QStringList({"save:保存图片", "save:保存图片"}));
    // Cancelled: nothing written, nothing said.
    child(&bars, "btnSavePicture")->click();
    // The cancelled click still logs its dialog.
    EXPECT_EQ(takeMessages(), QStringList({"save:保存图片"}));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 2);
}

TEST_P(ChartWindowsTest, TheMainWindowOpensThemWithTheirFlag)
{
    // Whatever the main window keeps under its home goes into a directory removed after the test.
    QTemporaryDir home;
    ASSERT_TRUE(AppPaths::SetHome(home.path()));
    TMainFrm main;
    AppSession::RegisterWindows(&main);
    // Each function appears twice: once expecting its window as class:title, and once expecting
    // nothing to open.
    ExpectFunctionsOpen(main, m_login, m_seam,
                        {
                            {8, 0, 17, "TPdtSellByPdtCodeFrm:商品销售统计分布图"}, {8, 0, 16, ""},
                            {8, 1, 17, "TPdtSellByDateFrm:销售量统计图"}, {8, 1, 16, ""},
                            {8, 2, 17, "TPdtSellByClientTypeFrm:商品销量来源统计分布图"}, {8, 2, 16, ""},
                            {8, 3, 17, "TProfitByDateFrm:商品利润统计图"}, {8, 3, 16, ""},
                            {8, 4, 17, "TPdtCountChartFrm:商品库存分布统计"}, {8, 4, 16, ""},
                        });
}

LUMORA_ENGINES(ChartWindowsTest);

} // namespace

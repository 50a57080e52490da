/*
 * Tests the query panels and their helpers. QuickRanges turns a quick-range choice and a given
 * today into a period, plus a grouping mode for statistics. QuerySummary builds the choice text,
 * and TQryFrm handles product, style, date and party choosers. TQryFrm3 sets the statistics
 * ranges, StatPeriodDao builds SQL period conditions and group keys, and ResultScreen fills a
 * ResultGrid. The QueryPanelTest fixture stores a small catalogue and parties on each engine and
 * builds the product tree before each panel case. Panels take an injected clock, so every quick
 * range is checked against the fixed kMarch31.
 */
#include "../catalogue/CatalogueFixture.h"

#include "PdtStyleDao.h"
#include "QuerySummary.h"
#include "QuickRanges.h"
#include "ResultGrid.h"
#include "ResultScreen.h"
#include "Screenshots.h"
#include "StatPeriodDao.h"
#include "TPdtTreeFrm.h"
#include "TQryFrm.h"
#include "TQryFrm3.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

using QuickRanges::PanelRange;
using QuickRanges::StatRange;

// A fixed today at the end of a month that follows a 28-day February, so a month back lands on a
// shorter month.
const QDate kMarch31{2023, 3, 31};

TEST(QuickRangesTest, PanelRangesCountBackFromToday)
{
    // Each panel range ends on today and counts today in: Last3Days is 29 to 31 March (three
    // days), LastWeek 25 to 31 (seven) and Last10Days 22 to 31 (ten).
    const struct
    {
        PanelRange range;
        QDate today;
        QDate begin;
    } cases[] = {
        {PanelRange::Today, kMarch31, kMarch31},
        {PanelRange::Last3Days, kMarch31, {2023, 3, 29}},
        {PanelRange::LastWeek, kMarch31, {2023, 3, 25}},
        {PanelRange::Last10Days, kMarch31, {2023, 3, 22}},
        // One calendar month back (28 February) plus one day.
        {PanelRange::LastMonth, kMarch31, {2023, 3, 1}},
        {PanelRange::LastMonth, {2024, 3, 31}, {2024, 3, 1}},
        {PanelRange::LastMonth, {2024, 1, 15}, {2023, 12, 16}},
    };
    for (const auto &c : cases) {
        const auto period = QuickRanges::PanelPeriod(c.range, c.today);
        ASSERT_TRUE(period.has_value());
        EXPECT_EQ(period->begin, c.begin) << int(c.range) << " " << c.today.toString().toStdString();
        EXPECT_EQ(period->end, c.today);
    }
    // Custom yields an empty optional, not a period.
    EXPECT_FALSE(QuickRanges::PanelPeriod(PanelRange::Custom, kMarch31).has_value());
}

TEST(QuickRangesTest, StatRangesSetThePeriodAndTheMode)
{
    // Unlike the panel, the statistics LastMonth starts on the day one calendar month back itself
    // (28 February for 31 March), without the extra day. The year ranges cover whole calendar
    // years of today's year or the one before, and AllYears spans 1900 to 2100. Each range also
    // fixes the mode the statistics group by.
    const struct
    {
        StatRange range;
        QDate begin;
        QDate end;
        StatMode mode;
    } cases[] = {
        {StatRange::Today, kMarch31, kMarch31, StatMode::PerRecord},
        {StatRange::Last3Days, {2023, 3, 29}, kMarch31, StatMode::PerDay},
        {StatRange::LastWeek, {2023, 3, 25}, kMarch31, StatMode::PerDay},
        {StatRange::Last10Days, {2023, 3, 22}, kMarch31, StatMode::PerDay},
        {StatRange::LastMonth, {2023, 2, 28}, kMarch31, StatMode::PerDay},
        {StatRange::ThisYearMonths, {2023, 1, 1}, {2023, 12, 31}, StatMode::PerMonth},
        {StatRange::LastYearMonths, {2022, 1, 1}, {2022, 12, 31}, StatMode::PerMonth},
        {StatRange::AllYears, {1900, 1, 1}, {2100, 12, 31}, StatMode::PerYear},
    };
    for (const auto &c : cases) {
        const auto period = QuickRanges::StatPeriod(c.range, kMarch31);
        ASSERT_TRUE(period.has_value());
        EXPECT_EQ(period->begin, c.begin) << int(c.range);
        EXPECT_EQ(period->end, c.end) << int(c.range);
        EXPECT_EQ(period->mode, c.mode) << int(c.range);
    }
    EXPECT_FALSE(QuickRanges::StatPeriod(StatRange::Custom, kMarch31).has_value());
}

TEST(QuerySummaryTest, TextsOfEachKindOfChoice)
{
    PdtDefineInfo category;
    category.Pdt_Name = "服装";
    category.SortFlg = true;
    PdtDefineInfo product;
    product.Pdt_Name = "T恤";
    const QDate b(2024, 3, 1), e(2024, 3, 31);
    // The period part appears only when the second argument is true. A category (SortFlg set) gets
    // " 类" after its name. Each style pair is written as label plus value followed by a space, so
    // the list ends with a space before the bracket.
    EXPECT_EQ(QuerySummary::Text(nullptr, false, b, e, {}), " 商品选择范围[所有分类] 商品规格[不限]");
    EXPECT_EQ(QuerySummary::Text(&category, true, b, e, {}),
              " 商品选择范围[服装 类] 时间段[2024-03-01至2024-03-31] 商品规格[不限]");
    EXPECT_EQ(QuerySummary::Text(&product, false, b, e, {{"颜色:", "红"}, {"尺码:", "不限"}}),
              " 商品选择范围[T恤] 商品规格[颜色:红 尺码:不限 ]");
}

// A catalogue of one category with a product of two style groups, one
// without groups, two clients and one supplier.
class QueryPanelTest : public CatalogueTest
{
protected:
    // IsSkipped returns early when the base setup skipped the case. The product tree master is
    // loaded only after every node and binding is stored, so the TPdtTreeFrm built last sees them.
    void SetUp() override
    {
        CatalogueTest::SetUp();
        if (IsSkipped())
            return;
        storeNode("P01", "P", true, 1, 0, "服装");
        storeNode("P0101", "P01", false, 1, 0, "T恤");
        storeNode("P0102", "P01", false, 2, 1, "袜子");
        PdtStyleDao styles;
        // StyleInfo is brace-initialised with an empty first field, the group name and the id
        // AddGroup returns. Bindings and values are tied to that Id.
        colour = {"", "颜色", styles.AddGroup("颜色")};
        size = {"", "尺码", styles.AddGroup("尺码")};
        red = styles.AddValue(colour.Id, "红");
        blue = styles.AddValue(colour.Id, "蓝");
        m = styles.AddValue(size.Id, "M");
        xl = styles.AddValue(size.Id, "XL");
        // Binds colour before size. This fixes the drop-down order the cases rely on: cmbStyle0 is
        // colour and cmbStyle1 is size.
        styles.ReplaceBindings("P0101", {colour, size});
        BaseDao dao;
        dao.InsertRow("ClientInfo", {"ClientName"}, {"张三"});
        dao.InsertRow("ClientInfo", {"ClientName"}, {"李四"});
        dao.InsertRow("SupplierInfo", {"SupplierName"}, {"一号供应商"});
        ProductTree::LoadMaster();
        tree = std::make_unique<TPdtTreeFrm>(nullptr, false);
    }
    void TearDown() override
    {
        // The tree window goes before the base teardown, while the data it was built from still
        // exists.
        tree.reset();
        CatalogueTest::TearDown();
    }

    PdtDefineInfo node(const QString &code)
    {
        // The find result is dereferenced unchecked, so code must name a node stored in SetUp.
        return find(tree->Tree().RootNode(), code)->Info;
    }

    QComboBox *list(QWidget *w, const QString &name)
    {
        auto *c = w->findChild<QComboBox *>(name);
        // EXPECT rather than ASSERT: a missing child is reported and nullptr returned, so callers
        // that go on must check it, as the first panel case does.
        EXPECT_NE(c, nullptr) << name.toStdString();
        return c;
    }

    StyleInfo colour, size;
    // Hold the value ids AddValue returns; -1 until SetUp runs.
    int red = -1, blue = -1, m = -1, xl = -1;
    std::unique_ptr<TPdtTreeFrm> tree;
};

TEST_P(QueryPanelTest, QueryPickerOffersAnyAndReportsValueIds)
{
    TQryFrm panel;
    int queries = 0;
    QList<int> styleChanges;
    // The first callback counts queries, and the third records the position of each style list the
    // user changes. With these flags every style list is led by "不限"; the entry-picker case passes
    // false for the first two and gets no such entry.
    panel.InitQueryPanel([&] { ++queries; }, nullptr, [&](int position) { styleChanges << position; }, true,
                         true, false);
    // Height before any product is chosen, to check that adding the style rows does not shrink the
    // panel.
    const int emptyHeight = panel.height();
    panel.SetProduct(node("P0101"), true);

    QComboBox *colours = list(&panel, "cmbStyle0");
    QComboBox *sizes = list(&panel, "cmbStyle1");
    ASSERT_TRUE(colours && sizes);
    EXPECT_EQ(panel.findChild<QLabel *>("lblStyle0")->text(), "颜色:");
    EXPECT_EQ(colours->itemText(0), "不限");
    // "不限" plus the two colour values.
    EXPECT_EQ(colours->count(), 3);
    EXPECT_EQ(panel.findChild<QLineEdit *>("edtPdtName")->text(), "T恤");
    EXPECT_EQ(panel.findChild<QLineEdit *>("edtPdtCode")->text(), "P0101");
    // "不限" everywhere matches every style of the product.
    EXPECT_EQ(panel.ChosenValueIds(), QStringList({"-1", "-1"}));
    EXPECT_EQ(panel.ChosenStylePattern(), "");
    EXPECT_EQ(panel.NodeFilter().code, "P0101");

    // Index 0 is "不限", 1 is M and 2 is XL, in the order the values were added. Only this user
    // change is reported, at position 1 (the size list); SetProduct reported nothing.
    sizes->setCurrentIndex(2);
    EXPECT_EQ(styleChanges, QList<int>({1}));
    EXPECT_EQ(panel.ChosenValueIds(), QStringList({"-1", QString::number(xl)}));
    // Each group id is paired with its value id, comma-separated in binding order, and an
    // unrestricted group gets "%". For example, colour id 1, size id 2 and XL id 4 give "1:%,2:4".
    EXPECT_EQ(panel.ChosenStyleString(), QString("%1:%,%2:%3").arg(colour.Id).arg(size.Id).arg(xl));
    // Once any value is chosen the pattern equals the style string; with every list at "不限" it is
    // empty, as checked above.
    EXPECT_EQ(panel.ChosenStylePattern(), panel.ChosenStyleString());
    EXPECT_EQ(panel.NodeFilter().stylePattern, panel.ChosenStyleString());
    EXPECT_TRUE(panel.SummaryText().endsWith(" 商品规格[颜色:不限 尺码:XL ]")) << panel.SummaryText().toStdString();
    EXPECT_GE(panel.height(), emptyHeight);
    SaveScreenshot(&panel, "TQryFrm");

    panel.findChild<QPushButton *>("btnQuery")->click();
    EXPECT_EQ(queries, 1);

    // A product without groups shows no drop-downs.
    panel.SetProduct(node("P0102"), true);
    // The old drop-downs are gone from the panel's children, not merely hidden.
    EXPECT_EQ(panel.findChild<QComboBox *>("cmbStyle0"), nullptr);
    EXPECT_TRUE(panel.ChosenValueIds().isEmpty());
    EXPECT_TRUE(panel.SummaryText().endsWith(" 商品规格[不限]"));
    panel.SetProduct(node("P01"), true);
    EXPECT_TRUE(panel.SummaryText().startsWith(" 商品选择范围[服装 类]"));
    EXPECT_TRUE(panel.IsCategory());
    EXPECT_TRUE(panel.NodeFilter().isCategory);
}

TEST_P(QueryPanelTest, EntryPickerChoosesFirstValuesOrPresets)
{
    TQryFrm panel;
    // No callbacks and all flags false: each list holds only real values, and the first of each is
    // chosen.
    panel.InitQueryPanel({}, nullptr, {}, false, false, false);
    panel.SetProduct(node("P0101"), false);
    EXPECT_EQ(list(&panel, "cmbStyle0")->count(), 2);
    EXPECT_EQ(panel.ChosenValueIds(), QStringList({QString::number(red), QString::number(m)}));
    // The name joins value names with a space; the suffix puts "-" before each.
    EXPECT_EQ(panel.ChosenStyleName(), "红 M");
    EXPECT_EQ(panel.ChosenStyleSuffix(), "-红-M");
    EXPECT_EQ(panel.GroupIds(), QList<int>({colour.Id, size.Id}));

    // Presets name the value per group; a group without a preset gets none.
    panel.SetProduct(node("P0101"), false, {size.Id}, {xl}, 1);
    EXPECT_EQ(list(&panel, "cmbStyle0")->currentIndex(), -1);
    EXPECT_EQ(list(&panel, "cmbStyle1")->currentText(), "XL");
    EXPECT_EQ(panel.ChosenValueIds(), QStringList({"-1", QString::number(xl)}));
    EXPECT_EQ(panel.ChosenStyleString(), QString("%1:%,%2:%3").arg(colour.Id).arg(size.Id).arg(xl));
    EXPECT_EQ(panel.ChosenStyleName(), "  XL");

    // With no product the name box is cleared and the choice counts as a category.
    panel.SetProduct(std::nullopt, false);
    EXPECT_TRUE(panel.findChild<QLineEdit *>("edtPdtName")->text().isEmpty());
    EXPECT_TRUE(panel.IsCategory());
}

TEST_P(QueryPanelTest, QuickRangesAndChoosers)
{
    TQryFrm panel;
    // The clock pins today, so every quick range is predictable.
    panel.SetClock([] { return kMarch31; });
    // The two trailing flags pick the party chooser. true, false shows clients; false, true
    // (below) shows suppliers; leaving both out hides it and changes the begin label.
    panel.InitQueryPanel({}, nullptr, {}, true, true, false, -1, QColor(), true, false);
    EXPECT_EQ(panel.BeginDate(), kMarch31);
    EXPECT_EQ(panel.findChild<QLabel *>("lblBegin")->text(), "时间段:");
    EXPECT_EQ(panel.findChild<QLabel *>("lblChooser")->text(), "客户:");
    // rbMonth follows the panel rule, so 31 March gives 1 March.
    panel.findChild<QRadioButton *>("rbMonth")->click();
    EXPECT_EQ(panel.BeginDate(), QDate(2023, 3, 1));
    EXPECT_EQ(panel.EndDate(), kMarch31);
    EXPECT_TRUE(panel.SummaryText().contains(" 时间段[2023-03-01至2023-03-31]"));
    // Switching to custom keeps the dates the last range set.
    panel.findChild<QRadioButton *>("rbCustom")->click();
    EXPECT_EQ(panel.BeginDate(), QDate(2023, 3, 1));
    // A date typed over a quick range's period leaves that range for "自定义".
    panel.findChild<QRadioButton *>("rbMonth")->click();
    panel.findChild<QDateEdit *>("dtBegin")->setDate(QDate(2023, 1, 1));
    EXPECT_TRUE(panel.findChild<QRadioButton *>("rbCustom")->isChecked());
    EXPECT_EQ(panel.BeginDate(), QDate(2023, 1, 1));
    EXPECT_TRUE(panel.SummaryText().contains(" 时间段[2023-01-01至2023-03-31]"));

    QComboBox *clients = list(&panel, "cmbChooser");
    // "所有的" plus the two clients from SetUp. The first entry reports -1, the third the second
    // client's id (2 here), and the supplier id stays -1 on a client chooser.
    EXPECT_EQ(clients->count(), 3);
    EXPECT_EQ(clients->itemText(0), "所有的");
    EXPECT_EQ(panel.SelectedClientId(), -1);
    clients->setCurrentIndex(2);
    EXPECT_EQ(panel.SelectedClientId(), 2);
    EXPECT_EQ(panel.SelectedSupplierId(), -1);
    SaveScreenshot(&panel, "TQryFrmClients");

    TQryFrm suppliers;
    suppliers.InitQueryPanel({}, nullptr, {}, true, true, false, -1, QColor(), false, true);
    EXPECT_EQ(suppliers.findChild<QLabel *>("lblChooser")->text(), "供应商:");
    list(&suppliers, "cmbChooser")->setCurrentIndex(1);
    EXPECT_EQ(suppliers.SelectedSupplierId(), 1);
    EXPECT_EQ(suppliers.SelectedClientId(), -1);

    TQryFrm plain;
    plain.InitQueryPanel({}, nullptr, {}, true, true, false);
    // Without a party chooser the begin label differs, and the chooser is hidden, not removed.
    EXPECT_EQ(plain.findChild<QLabel *>("lblBegin")->text(), "时间起始段:");
    EXPECT_TRUE(plain.findChild<QComboBox *>("cmbChooser")->isHidden());
}

TEST_P(QueryPanelTest, StatisticsPanelRangesSelectTheirModes)
{
    TQryFrm3 panel;
    panel.SetClock([] { return kMarch31; });
    int queries = 0;
    // The panel opens on rbToday with PerRecord. The query callback runs only on btnQuery, never
    // on a range change, so queries stays 0 until the click.
    panel.InitPeriodPanel([&] { ++queries; }, nullptr);
    EXPECT_EQ(panel.GetStatMode(), StatMode::PerRecord);
    EXPECT_TRUE(panel.findChild<QRadioButton *>("rbToday")->isChecked());
    panel.findChild<QRadioButton *>("rbMonth")->click();
    EXPECT_EQ(panel.BeginDate(), QDate(2023, 2, 28));
    EXPECT_EQ(panel.EndDate(), kMarch31);
    EXPECT_EQ(panel.GetStatMode(), StatMode::PerDay);
    panel.findChild<QRadioButton *>("rbLastYear")->click();
    EXPECT_EQ(panel.BeginDate(), QDate(2022, 1, 1));
    EXPECT_EQ(panel.GetStatMode(), StatMode::PerMonth);
    // rbPerYear changes the mode only. After rbCustom the mode stays PerYear and the period stays
    // the one rbLastYear set.
    panel.findChild<QRadioButton *>("rbPerYear")->click();
    panel.findChild<QRadioButton *>("rbCustom")->click();
    EXPECT_EQ(panel.GetStatMode(), StatMode::PerYear);
    EXPECT_EQ(panel.EndDate(), QDate(2022, 12, 31));
    panel.findChild<QRadioButton *>("rbLastYear")->click();
    EXPECT_TRUE(panel.findChild<QRadioButton *>("rbLastYear")->isChecked());
    // Typing a date moves the check back to rbCustom and keeps the typed end, as in TQryFrm.
    panel.findChild<QDateEdit *>("dtEnd")->setDate(QDate(2022, 6, 30));
    EXPECT_TRUE(panel.findChild<QRadioButton *>("rbCustom")->isChecked());
    EXPECT_EQ(panel.EndDate(), QDate(2022, 6, 30));
    EXPECT_EQ(queries, 0);
    SaveScreenshot(&panel, "TQryFrm3");
    panel.findChild<QPushButton *>("btnQuery")->click();
    EXPECT_EQ(queries, 1);
}

TEST_P(QueryPanelTest, PeriodConditionCoversWholeDaysMonthsAndYears)
{
    BaseDao dao;
    // Loss dates on both sides of month and year edges show how far each mode widens the period.
    for (const char *day : {"2009-12-31", "2010-12-31", "2011-01-19", "2011-01-20", "2011-03-05", "2011-03-31",
                            "2011-04-01", "2012-01-01"})
        dao.InsertRow("PdtLoss", {"PdtCode", "PdtStyleString", "PdtCount", "PdtPrice", "LossDate", "OperatorId", "Rem"},
                      {"P0102", "", 1.0, 1.0, QDate::fromString(day, Qt::ISODate), 1, ""});
    StatPeriodDao stat;
    // Runs the condition on alias a and returns each matching LossDate as text, in date order.
    auto dates = [&](const QDate &b, const QDate &e, StatMode mode) {
        return rows("select " + stat.Dialect().dateText("LossDate") + " from PdtLoss a where "
                    + stat.PeriodCondition(b, e, "a.LossDate", mode) + " order by LossDate");
    };
    const QDate jan20(2011, 1, 20), mar5(2011, 3, 5);
    // PerRecord and PerDay keep exactly 20 January to 5 March. PerMonth widens to whole months,
    // taking 19 January and 31 March but not 1 April. PerYear turns 31 December 2010 to 1 January
    // 2011 into all of 2010 and 2011, leaving out 2009 and 2012.
    EXPECT_EQ(dates(jan20, mar5, StatMode::PerRecord), QStringList({"2011-01-20", "2011-03-05"}));
    EXPECT_EQ(dates(jan20, mar5, StatMode::PerDay), QStringList({"2011-01-20", "2011-03-05"}));
    EXPECT_EQ(dates(jan20, mar5, StatMode::PerMonth),
              QStringList({"2011-01-19", "2011-01-20", "2011-03-05", "2011-03-31"}));
    EXPECT_EQ(dates({2010, 12, 31}, {2011, 1, 1}, StatMode::PerYear),
              QStringList({"2010-12-31", "2011-01-19", "2011-01-20", "2011-03-05", "2011-03-31", "2011-04-01"}));

    // Grouped by the keys, with the sum row's keys under them.
    const QString key = stat.GroupKey("LossDate", StatMode::PerDay);
    QStringList grouped = rows("select " + key + ", count(*) from PdtLoss where "
                               + stat.PeriodCondition(jan20, mar5, "LossDate", StatMode::PerMonth) + " group by " + key
                               + " union all select " + stat.GroupKey("", StatMode::PerDay) + ", count(*) from PdtLoss");
    grouped.sort();
    EXPECT_EQ(grouped, QStringList({"2011年|1月|19日|1", "2011年|1月|20日|1", "2011年|3月|31日|1", "2011年|3月|5日|1",
                                    "合计|||8"}));
    EXPECT_EQ(rows("select " + stat.GroupKey("LossDate", StatMode::PerMonth) + " from PdtLoss where LossDate = '2011-03-05'"),
              QStringList({"2011年|3月"}));
    EXPECT_EQ(rows("select " + stat.GroupKey("LossDate", StatMode::PerYear) + " from PdtLoss where LossDate = '2011-03-05'"),
              QStringList({"2011年"}));
    // For PerMonth the sum key is two literal columns, "合计" and an empty one, matching the two
    // month key columns.
    EXPECT_EQ(stat.GroupKey("", StatMode::PerMonth), "'合计',''");
    // PerRecord has no grouping key at all.
    EXPECT_EQ(stat.GroupKey("LossDate", StatMode::PerRecord), "");
}

TEST_P(QueryPanelTest, ResultScreenSetsUpTheGrid)
{
    ResultGrid grid;
    // IsSum is hidden without being listed by name. Its "1" on the second row marks that row as
    // the sum row.
    ResultScreen::Show(&grid,
                       "select 'a' as Name, 0.5 as Amount, '0' as IsSum, 7 as Id union all "
                       "select '合计', 0.5, '1', 0",
                       {{"名称", "金额"}, {80, 60}, {"Id"}, {1}});
    ResultGridModel *model = grid.Model();
    EXPECT_EQ(grid.RowCount(), 2);
    EXPECT_EQ(model->Title(0), "名称");
    EXPECT_EQ(model->Width(1), 60);
    EXPECT_EQ(model->DisplayText(0, 1), "0.5");
    EXPECT_FALSE(model->IsShown(model->ColumnOf("IsSum")));
    EXPECT_FALSE(model->IsShown(model->ColumnOf("Id")));
    EXPECT_TRUE(model->IsSumRow(1));
}

LUMORA_CATALOGUE_ENGINES(QueryPanelTest);

} // namespace

/*
 * Drives each stock-movement screen through the fixture's typing and confirm helpers and checks
 * the guards on its figures. Out-of-range or empty values are refused with a single warning and
 * nothing written, takings beyond the stock ask a question first, inward movements never ask,
 * client screens fall back to the ordinary client each time they are shown, and captions read as
 * expected. SetUp seeds two suppliers, two clients and a purchase of 10 at 6, then builds all
 * seven screens; TearDown destroys them before the base fixture's own teardown. Tests read the
 * message seam after clearing it and preload its answers where a question is expected.
 */
#include "StockScreenFixture.h"

#include "Screenshots.h"
#include "TPdtBuyFrm.h"
#include "TPdtBuyReturnFrm.h"
#include "TPdtExportFrm.h"
#include "TPdtImportFrm.h"
#include "TPdtLossFrm.h"
#include "TPdtSellFrm.h"
#include "TPdtSellReturnFrm.h"

#include <QLabel>
#include <QRadioButton>
#include <memory>
#include <utility>
#include <vector>

namespace {

using Typed = std::vector<std::pair<const char *, QString>>;

// Stock of T恤 红 XL: 10 at 6; two suppliers and two clients; one screen of
// each movement.
class GuardRailsTest : public StockScreenTest
{
protected:
    void SetUp() override
    {
        StockScreenTest::SetUp();
        // When the base fixture skipped this engine there is no database to seed, so the rest of
        // the setup must not run.
        if (IsSkipped())
            return;
        BaseDao dao;
        dao.InsertRow("SupplierInfo", {"SupplierName"}, {"一号供应商"});
        dao.InsertRow("SupplierInfo", {"SupplierName"}, {"二号供应商"});
        dao.InsertRow("ClientInfo", {"ClientName"}, {"张三"});
        dao.InsertRow("ClientInfo", {"ClientName"}, {"李四"});
        // 10 units at 6 each of the red XL style, so the stock starts at 10 and the month value at
        // 60.
        buy(10, 6, red, xl);
        screens = std::make_unique<Screens>();
    }

    // Everything a booking writes: the movement records, the accounts, the
    // stock rows and the month value.
    QString written()
    {
        // Builds one fingerprint string from the row count of every movement and account table,
        // all stock rows and the month value, so comparing two calls catches any write at all.
        QStringList counts;
        for (const char *table : {"PdtIncRecord", "SupplierPdtReturn", "PdtDecRecord", "ClientPdtReturn", "PdtLoss",
                                  "PdtChange", "ShouldIncomeAmount", "ShouldIncomeHistory"})
            counts << scalar(QString("select count(*) from ") + table);
        return counts.join(',') + " stock " + rows("select PdtCount, PdtPrice from PdtCount").join(';') + " value " +
               monthValue();
    }
    QString stockLeft() { return scalar("select PdtCount from PdtCount where PdtStyleString = '" + redXl() + "'"); }

    // Opens the screen, switches to VIP before anything is typed when asked, then types the fields
    // in the order given; the last pair is the one named when a case fails.
    void enter(ProductEntryFrm &screen, const Typed &typed, bool vip = false)
    {
        open(screen);
        if (vip)
            w<QRadioButton>(&screen, "rbVip")->click();
        for (const auto &[field, value] : typed)
            type(&screen, field, value);
    }

    void TearDown() override
    {
        // The screens are destroyed first, while the state the base fixture tears down still
        // exists.
        screens.reset();
        StockScreenTest::TearDown();
    }

    struct Screens
    {
        TPdtBuyFrm purchase;
        TPdtBuyReturnFrm supplierReturn;
        TPdtSellFrm sale;
        TPdtSellReturnFrm clientReturn;
        TPdtLossFrm loss;
        TPdtImportFrm import;
        TPdtExportFrm transfer;
    };
    // Made once the database is open and the user logged in.
    std::unique_ptr<Screens> screens;
};

TEST_P(GuardRailsTest, EachOutOfBoundsFigureIsRefusedWithItsFieldsMessage)
{
    Screens &s = *screens;
    const QString before = written();
    // Twenty digits, larger than any bound the screens accept.
    const QString huge = "99999999999999999999";
    const struct
    {
        ProductEntryFrm *screen;
        Typed typed;
        bool vip;
        QString message;
    } cases[] = {
        {&s.purchase, {{"edtPrice", "5"}, {"edtCount", "-3"}}, false, "采购数量必须大于0!"},
        {&s.purchase, {{"edtPrice", "5"}, {"edtCount", "0"}}, false, "采购数量必须大于0!"},
        {&s.purchase, {{"edtPrice", "-5"}, {"edtCount", "1"}}, false, "采购价格不能小于0!"},
        {&s.purchase, {{"edtPrice", huge}, {"edtCount", "1"}}, false, "采购价格数值过大,请检查输入!"},
        {&s.purchase, {{"edtPrice", "5"}, {"edtCount", huge}}, false, "采购数量数值过大,请检查输入!"},
        {&s.purchase, {{"edtPrice", "5"}, {"edtCount", "1"}, {"edtExtra", "1000000000"}, {"edtPaid", "0"}}, false,
         "额外费用数值过大,请检查输入!"},
        {&s.purchase, {{"edtPrice", "5"}, {"edtCount", "1"}, {"edtPaid", "-1000000000"}}, false,
         "实付数值过大,请检查输入!"},
        {&s.purchase, {{"edtPrice", "999999999"}, {"edtCount", "999999999"}, {"edtPaid", "0"}}, false,
         "总采购额数值过大,请检查输入!"},
        {&s.supplierReturn, {{"edtPrice", "8"}, {"edtCount", "0"}}, false, "退货数量必须大于0!"},
        {&s.supplierReturn, {{"edtPrice", "-8"}, {"edtCount", "1"}}, false, "退货价格不能小于0!"},
        {&s.supplierReturn, {{"edtPrice", "999999"}, {"edtCount", "9999999"}, {"edtPaid", "0"}}, false,
         "总退货金额数值过大,请检查输入!"},
        {&s.sale, {{"edtPrice", "9"}, {"edtCount", "-1"}}, false, "销售数量必须大于0!"},
        {&s.sale, {{"edtPrice", "-9"}, {"edtCount", "1"}}, false, "销售价格不能小于0!"},
        {&s.sale, {{"edtPrice", "9"}, {"edtCount", "1"}, {"edtPaid", "1000000000"}}, false, "实收数值过大,请检查输入!"},
        {&s.sale, {{"edtPrice", "9"}, {"edtCount", "1"}, {"edtExtra", "-1000000000"}, {"edtPaid", "0"}}, true,
         "额外费用数值过大,请检查输入!"},
        {&s.sale, {{"edtPrice", "999999999"}, {"edtCount", "999999999"}, {"edtPaid", "0"}}, true,
         "销售收入数值过大,请检查输入!"},
        {&s.clientReturn, {{"edtPrice", "9"}, {"edtCount", "0"}}, false, "退货数量必须大于0!"},
        {&s.clientReturn, {{"edtPrice", "-9"}, {"edtCount", "1"}}, false, "退货价格不能小于0!"},
        {&s.loss, {{"edtCount", "0"}}, false, "损耗数量必须大于0!"},
        {&s.loss, {{"edtCount", "-2"}}, false, "损耗数量必须大于0!"},
        {&s.loss, {{"edtCount", "1000000000"}}, false, "损耗数量数值过大,请检查输入!"},
        {&s.import, {{"edtCount", "-3"}, {"edtUnitCost", "4"}}, false, "导入数量必须大于0!"},
        {&s.import, {{"edtCount", "5"}, {"edtUnitCost", "-1"}}, false, "单件成本不能小于0!"},
        {&s.import, {{"edtCount", "5"}, {"edtUnitCost", huge}}, false, "单件成本数值过大,请检查输入!"},
        {&s.import, {{"edtCount", "999999999"}, {"edtUnitCost", "99999"}}, false, "导入总成本数值过大,请检查输入!"},
        {&s.transfer, {{"edtCount", "0"}}, false, "导出数量必须大于0!"},
        {&s.transfer, {{"edtCount", "-5"}}, false, "导出数量必须大于0!"},
    };
    // Messages are cleared after typing so only what confirm produces is compared; each case must
    // give exactly one warning, leave the screen unsaved, and be hidden before the next case
    // reuses a screen.
    for (const auto &c : cases) {
        enter(*c.screen, c.typed, c.vip);
        m_seam->messages.clear();
        confirm(c.screen);
        EXPECT_EQ(m_seam->messages, QStringList({"warning:" + c.message}))
            << c.screen->windowTitle().toStdString() << " " << c.typed.back().first << "="
            << c.typed.back().second.toStdString();
        EXPECT_FALSE(c.screen->IsSaved());
        c.screen->hide();
    }
    // Across all 27 refused cases nothing may have reached the database.
    EXPECT_EQ(written(), before);
}

// The screens' own checks still come first: an empty field is named as empty.
TEST_P(GuardRailsTest, EmptyFieldsAreCheckedBeforeTheBounds)
{
    Screens &s = *screens;
    // The price is empty and the count is also out of bounds; only the empty-price warning is
    // expected, so the emptiness check runs first and stops the booking.
    enter(s.purchase, {{"edtPrice", ""}, {"edtCount", "-3"}});
    confirm(&s.purchase);
    enter(s.loss, {{"edtCount", ""}});
    confirm(&s.loss);
    // The seam was not cleared between the two confirms, so both warnings appear in order, one per
    // screen.
    EXPECT_EQ(m_seam->messages, QStringList({"warning:采购价格不能为空!", "warning:损耗数量和成本不能为空!"}));
}

TEST_P(GuardRailsTest, TakingMoreThanTheStockAsksFirst)
{
    Screens &s = *screens;
    const struct
    {
        ProductEntryFrm *screen;
        Typed price;
        QString table, success;
    } cases[] = {
        {&s.sale, {{"edtPrice", "9"}}, "PdtDecRecord", "info:保存成功！"},
        {&s.supplierReturn, {{"edtPrice", "8"}}, "SupplierPdtReturn", "info:采购退货成功！"},
        {&s.loss, {}, "PdtLoss", "info:保存成功!"},
        {&s.transfer, {}, "PdtChange", "info:导出成功!"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.screen->windowTitle().toStdString());
        // The stock is reset to 10 at 6 for each case because the previous case leaves it at -1.
        BaseDao().ExecSql("delete from PdtCount");
        BaseDao().ExecSql("delete from PdtCost");
        buy(10, 6, red, xl);
        const QString count = "select count(*) from " + c.table;
        Typed typed = c.price;
        // 12 against a stock of 10 is the shortage that must raise the question.
        typed.emplace_back("edtCount", "12");
        enter(*c.screen, typed);

        // No: nothing is written.
        m_seam->messages.clear();
        // The queued answer declines the question, so the booking must be dropped with stock and
        // month value unchanged.
        m_seam->answers = {false};
        confirm(c.screen);
        EXPECT_EQ(m_seam->messages, QStringList({"question:库存不足：当前库存 10，确认继续吗？"}));
        EXPECT_EQ(scalar(count), "0");
        EXPECT_EQ(stockLeft(), "10");
        EXPECT_EQ(monthValue(), "60");
        EXPECT_FALSE(c.screen->IsSaved());

        // All of the stock is no shortage.
        m_seam->messages.clear();
        // Exactly the whole stock of 10 is no shortage: no question, a plain success and a stock
        // of 0.
        type(c.screen, "edtCount", "10");
        confirm(c.screen);
        EXPECT_EQ(m_seam->messages, QStringList({c.success}));
        EXPECT_EQ(stockLeft(), "0");

        // Yes: booked as before, the stock goes below zero.
        m_seam->messages.clear();
        // This time the question is accepted, so the one-unit booking goes through on a stock of
        // 0.
        m_seam->answers = {true};
        type(c.screen, "edtCount", "1");
        confirm(c.screen);
        EXPECT_EQ(m_seam->messages, QStringList({"question:库存不足：当前库存 0，确认继续吗？", c.success}));
        // Two records: the 10 and the 1; the declined 12 left none. The stock is 0 - 1 = -1.
        EXPECT_EQ(scalar(count), "2");
        EXPECT_EQ(stockLeft(), "-1");
        c.screen->hide();
    }
}

// Purchase, client return and import all add stock; the seam holds only the three success messages
// and no question.
TEST_P(GuardRailsTest, MovementsIntoStockNeverAsk)
{
    Screens &s = *screens;
    enter(s.purchase, {{"edtPrice", "5"}, {"edtCount", "50"}});
    confirm(&s.purchase);
    enter(s.clientReturn, {{"edtPrice", "9"}, {"edtCount", "100"}});
    confirm(&s.clientReturn);
    enter(s.import, {{"edtCount", "500"}, {"edtUnitCost", "4"}});
    confirm(&s.import);
    EXPECT_EQ(m_seam->messages, QStringList({"info:保存成功！", "info:顾客退货成功！", "info:导入成功!"}));
    // 10 seeded + 50 + 100 + 500 = 660.
    EXPECT_EQ(stockLeft(), "660");
}

TEST_P(GuardRailsTest, TheClientScreensStartWithAnOrdinaryClientEachTimeTheyOpen)
{
    Screens &s = *screens;
    const struct
    {
        ProductEntryFrm *screen;
        QString table, success;
    } cases[] = {
        {&s.sale, "PdtDecRecord", "info:保存成功！"},
        {&s.clientReturn, "ClientPdtReturn", "info:顾客退货成功！"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.screen->windowTitle().toStdString());
        // VIP is chosen and then the second client in the box, so this booking carries ClientId 2.
        enter(*c.screen, {}, true);
        w<QComboBox>(c.screen, "cmbParty")->setCurrentIndex(1);
        type(c.screen, "edtPrice", "9");
        type(c.screen, "edtCount", "1");
        type(c.screen, "edtPaid", "0");
        m_seam->messages.clear();
        confirm(c.screen);
        ASSERT_EQ(m_seam->messages, QStringList({c.success}));
        c.screen->hide();

        // Shown again, a cash entry typed without touching the client box is the ordinary client's.
        for (int shown = 0; shown < 2; ++shown) {
            // Each reopening must reset the radio buttons and disable the client box, checked on
            // two separate showings.
            open(*c.screen);
            EXPECT_TRUE(w<QRadioButton>(c.screen, "rbOrdinary")->isChecked());
            EXPECT_FALSE(w<QRadioButton>(c.screen, "rbVip")->isChecked());
            EXPECT_FALSE(w<QComboBox>(c.screen, "cmbParty")->isEnabled());
            c.screen->hide();
        }
        open(*c.screen);
        // No client is picked and no paid amount is typed, yet the booking succeeds and is stored
        // with ClientId -1.
        type(c.screen, "edtPrice", "5");
        type(c.screen, "edtCount", "1");
        m_seam->messages.clear();
        confirm(c.screen);
        EXPECT_EQ(m_seam->messages, QStringList({c.success}));
        // Ordered by Id: the VIP booking first, then the ordinary one.
        EXPECT_EQ(rows("select ClientId from " + c.table + " order by Id"), QStringList({"2", "-1"}));
        c.screen->hide();
    }
    // Only the VIP entries reached an account: +9 owed by the sale, -9 for the return.
    EXPECT_EQ(rows("select ClientId, ShouldIncomeAmount from ShouldIncomeAmount"), QStringList({"2|0"}));
}

TEST_P(GuardRailsTest, CaptionsReadRight)
{
    Screens &s = *screens;
    open(s.loss);
    EXPECT_EQ(w<QLabel>(&s.loss, "lblHint2")->text(), "损耗操作之后总资产减少量为损耗总成本。库存量减少损耗数量。");
    // Both the loss and the sale screen must show the current-stock caption, checked over every
    // label child.
    for (ProductEntryFrm *screen : std::initializer_list<ProductEntryFrm *>{&s.loss, &s.sale}) {
        open(*screen);
        QStringList captions;
        for (QLabel *l : screen->findChildren<QLabel *>())
            captions << l->text();
        EXPECT_TRUE(captions.contains("当前库存：")) << screen->windowTitle().toStdString();
        // The joined text of all captions must not contain 单前 anywhere.
        EXPECT_FALSE(captions.join(' ').contains("单前")) << screen->windowTitle().toStdString();
    }
    // Figures are typed before each screenshot so the images show filled-in screens.
    type(&s.sale, "edtPrice", "9");
    type(&s.sale, "edtCount", "4");
    SaveScreenshot(&s.sale, "TPdtSellFrm-guarded");
    type(&s.loss, "edtCount", "2");
    SaveScreenshot(&s.loss, "TPdtLossFrm-guarded");
}

// Instantiates the parameterised suite for the database engines through the fixture's macro.
LUMORA_CATALOGUE_ENGINES(GuardRailsTest);

} // namespace

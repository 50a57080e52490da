/*
 * Drives the loss, import and transfer-out screens, and in the last test also the sale and
 * purchase screens, through StockScreenTest. Each test opens a screen on a tree node, types into
 * named fields and confirms. It then checks the messages recorded by the fixture's seam, the
 * fields shown afterwards, and the rows written. Covered are the shown cost versus the booked
 * cost, refusals that write nothing, and what a change of style, product or visibility resets.
 * Also covered are hidden costs without permission 29, a failing statement that leaves stock
 * untouched, and restoring a minimised screen.
 */
#include "StockScreenFixture.h"

#include "DbError.h"
#include "Screenshots.h"
#include "TPdtExportFrm.h"
#include "TPdtImportFrm.h"
#include "TPdtLossFrm.h"
#include "TPdtBuyFrm.h"
#include "TPdtSellFrm.h"
#include "TPdtTreeFrm.h"
#include "TQryFrm.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <functional>
#include <memory>

namespace {

// The seam records each message as kind:text. kSaved is what a repeated confirm of the same entry
// gets instead of a second booking.
const QString kSaved = "warning:信息已保存!";
// Given when the selected node is a category such as P01 or P rather than a product.
const QString kCategory = "warning:不能对商品类别进行操作!";
// Given when a statement fails during the save, as in the hooked DbError test.
const QString kNoWrite = "warning:您没有对数据库进行写的权限,所以不能保存修改信息!如果希望获得该权限,请联系管理员!";
// One per screen for a missing or unparsable quantity or cost, and also when there is no stock row
// to lose or transfer.
const QString kLossEmpty = "warning:损耗数量和成本不能为空!";
const QString kImportEmpty = "warning:导入数量和成本不能为空!";
const QString kExportEmpty = "warning:转出数量和成本不能为空!";

// Adds a stock helper and a row counter to StockScreenTest.
class MovementScreensTest : public StockScreenTest
{
protected:
    // Stock of T恤 红 XL bought at `price`.
    void stock(double count, double price) { buy(count, price, red, xl); }
    // The single result row of three counts, e.g. 0|0|0 when nothing was written.
    QString written()
    {
        return rows("select (select count(*) from PdtLoss), (select count(*) from PdtChange), "
                    "(select count(*) from PdtCount)")
            .join(QString());
    }
};

TEST_P(MovementScreensTest, LossOfTwoAtSixLowersStockAndMonthValue)
{
    stock(10, 6);
    TPdtLossFrm screen;
    open(screen);
    EXPECT_EQ(screen.windowTitle(), "库存损耗");
    EXPECT_EQ(text(&screen, "edtStock"), "10");
    EXPECT_EQ(text(&screen, "edtCost"), "6");
    EXPECT_EQ(text(&screen, "edtUnitCost"), "6");
    EXPECT_TRUE(w(&screen, "edtUnitCost")->isReadOnly());
    EXPECT_EQ(w<QLabel>(&screen, "lblHint1")->text(), "库存损耗为因为自然条件或其他不可抗拒原因造成商品的损失。");
    EXPECT_EQ(w<QLabel>(&screen, "pnlEntryHeader")->text(), "库存损耗信息");
    // 2 at 6 gives a total of 12.
    type(&screen, "edtCount", "2");
    EXPECT_EQ(text(&screen, "edtTotal"), "12");
    // Quote and percent characters must reach Rem verbatim.
    type(&screen, "edtRemark", "受潮 'A' 10%");
    confirm(&screen);
    EXPECT_EQ(m_seam->messages, QStringList({"info:保存成功!"}));
    EXPECT_EQ(text(&screen, "edtStock"), "8");   // what the loss left
    EXPECT_EQ(text(&screen, "edtCount"), "2");
    SaveScreenshot(&screen, "TPdtLossFrm");
    EXPECT_EQ(rows("select PdtCount, PdtPrice from PdtCount"), QStringList({"8|6"}));
    EXPECT_EQ(monthValue(), "48");
    EXPECT_EQ(rows("select PdtCode, PdtStyleString, PdtCount, PdtPrice, OperatorId, Rem from PdtLoss"),
              QStringList({QString("P0101|%1|2|6|%2|受潮 'A' 10%").arg(redXl()).arg(login.UserId)}));
    EXPECT_EQ(scalar("select count(*) from PdtLoss where LossDate = '" +
                     QDate::currentDate().toString(Qt::ISODate) + "'"),
              "1");

    // The same loss again is refused; a changed quantity books a second one.
    m_seam->messages.clear();
    // Confirming the unchanged entry again books nothing; changing the quantity to 1 books a
    // second loss, leaving 7.
    confirm(&screen);
    EXPECT_EQ(m_seam->messages, QStringList({kSaved}));
    type(&screen, "edtCount", "1");
    confirm(&screen);
    EXPECT_EQ(m_seam->messages, QStringList({kSaved, "info:保存成功!"}));
    EXPECT_EQ(rows("select PdtCount from PdtCount"), QStringList({"7"}));
}

// The cost is shown to the cent but the stock row's own cost is booked.
TEST_P(MovementScreensTest, LossAndTransferBookTheExactUnitCost)
{
    const struct
    {
        MovementKind kind;
        const char *count;
        QString total, success, stockLeft, month, record;
    } cases[] = {
        {MovementKind::Loss, "3", "19", "info:保存成功!", "7|6.333", "44.33", "3|6.333"},
        {MovementKind::TransferOut, "5", "31.67", "info:导出成功!", "5|6.333", "31.66", "-5|6.333"},
    };
    for (const auto &c : cases) {
        // Cleared so each case starts from 10 at 6.333, a month value of 63.33.
        BaseDao().ExecSql("delete from PdtCount");
        BaseDao().ExecSql("delete from PdtCost");
        stock(10, 6.333);
        ASSERT_EQ(monthValue(), "63.33");
        std::unique_ptr<StockMovementFrm> screen;
        if (c.kind == MovementKind::Loss)
            screen = std::make_unique<TPdtLossFrm>();
        else
            screen = std::make_unique<TPdtExportFrm>();
        open(*screen);
        // Shown to the cent as 6.33, but both cases book 6.333 in the record and keep it on the
        // row.
        EXPECT_EQ(text(screen.get(), "edtUnitCost"), "6.33");
        type(screen.get(), "edtCount", c.count);
        EXPECT_EQ(text(screen.get(), "edtTotal"), c.total);
        m_seam->messages.clear();
        confirm(screen.get());
        EXPECT_EQ(m_seam->messages, QStringList({c.success}));
        EXPECT_EQ(rows("select PdtCount, PdtPrice from PdtCount"), QStringList({c.stockLeft}));
        // A loss of 3 x 6.333 = 18.999 leaves 44.33. A transfer of 5 x 6.333 = 31.665 is shown as
        // 31.67, while the month is stored as 31.66.
        EXPECT_EQ(monthValue(), c.month);
        const QString table = c.kind == MovementKind::Loss ? "PdtLoss" : "PdtChange";
        EXPECT_EQ(rows("select PdtCount, PdtPrice from " + table), QStringList({c.record}));
    }
}

TEST_P(MovementScreensTest, ImportAveragesTheCost)
{
    stock(5, 6);
    TPdtImportFrm screen;
    open(screen);
    EXPECT_EQ(screen.windowTitle(), "库存导入");
    EXPECT_EQ(w<QLabel>(&screen, "pnlEntryHeader")->text(), "库存导入信息");
    EXPECT_EQ(w<QLabel>(&screen, "lblHint1")->text(),
              "库存导入为非销售性质商品增加。一般用于系统初次使用时初始化库存。库存导入将直接导致总资产的增加。");
    EXPECT_FALSE(w(&screen, "edtUnitCost")->isReadOnly());
    EXPECT_EQ(text(&screen, "edtUnitCost"), "");
    type(&screen, "edtCount", "5");
    type(&screen, "edtUnitCost", "4");
    EXPECT_EQ(text(&screen, "edtTotal"), "20");
    confirm(&screen);
    EXPECT_EQ(m_seam->messages, QStringList({"info:导入成功!"}));
    SaveScreenshot(&screen, "TPdtImportFrm");
    // 5 at 6 and 5 at 4 average to (30 + 20) / 10 = 5; the month holds 50.
    EXPECT_EQ(rows("select PdtCount, PdtPrice from PdtCount"), QStringList({"10|5"}));
    EXPECT_EQ(rows("select PdtCode, PdtStyleString, PdtCount, PdtPrice, OperatorId from PdtChange"),
              QStringList({QString("P0101|%1|5|4|%2").arg(redXl()).arg(login.UserId)}));
    EXPECT_EQ(monthValue(), "50");
}

TEST_P(MovementScreensTest, TransferOutIsListedAsAPositiveQuantity)
{
    stock(10, 6);
    TPdtExportFrm screen;
    open(screen);
    EXPECT_EQ(screen.windowTitle(), "库存转出");
    EXPECT_EQ(w<QLabel>(&screen, "pnlEntryHeader")->text(), "库存转出信息");
    EXPECT_TRUE(w(&screen, "edtUnitCost")->isReadOnly());
    type(&screen, "edtCount", "5");
    EXPECT_EQ(text(&screen, "edtTotal"), "30");
    confirm(&screen);
    EXPECT_EQ(m_seam->messages, QStringList({"info:导出成功!"}));
    SaveScreenshot(&screen, "TPdtExportFrm");
    EXPECT_EQ(rows("select PdtCount, PdtPrice from PdtCount"), QStringList({"5|6"}));
    // The record is stored with a negative count.
    EXPECT_EQ(rows("select PdtCount, PdtPrice from PdtChange"), QStringList({"-5|6"}));
    EXPECT_EQ(monthValue(), "30");
    const QDate today = QDate::currentDate();
    const QStringList listed = rows(PdtStockDao().ExportQuery(today, today));
    ASSERT_EQ(listed.size(), 2);
    // The export list shows it positive as 5, 6 and 30 in columns 3 to 5, followed by the sum row.
    EXPECT_EQ(listed[0].split('|').mid(3, 3), QStringList({"5", "6", "30"}));
}

TEST_P(MovementScreensTest, ImportOfANewStyleCreatesTheRowAndMarksTheStyleInUse)
{
    TPdtImportFrm screen;
    open(screen);
    w<QComboBox>(&screen, "cmbStyle0")->setCurrentIndex(1); // 蓝
    // No stock row exists yet for the new style, so the stock field is empty.
    EXPECT_EQ(text(&screen, "edtStock"), "");
    type(&screen, "edtCount", "3");
    type(&screen, "edtUnitCost", "2.5");
    EXPECT_EQ(text(&screen, "edtTotal"), "7.5");
    confirm(&screen);
    EXPECT_EQ(m_seam->messages, QStringList({"info:导入成功!"}));
    const QString blueXl = QString("%1:%2,%3:%4").arg(colour.Id).arg(blue).arg(size.Id).arg(xl);
    // Confirming creates the row at 3 x 2.5, stores the style name, and marks both groups and both
    // values in use.
    EXPECT_EQ(rows("select PdtStyleString, PdtCount, PdtPrice from PdtCount"), QStringList({blueXl + "|3|2.5"}));
    EXPECT_EQ(scalar("select PdtStyleStringName from PdtStyleStringMap where PdtStyleString = '" + blueXl + "'"),
              "蓝 XL");
    EXPECT_EQ(rows("select InUse from StyleDefine where Id in (" + QString::number(colour.Id) + "," +
                   QString::number(size.Id) + ")"),
              QStringList({"1", "1"}));
    EXPECT_EQ(rows("select Id from AllStyle where InUse = 1 order by Id"),
              QStringList({QString::number(blue), QString::number(xl)}));
}

TEST_P(MovementScreensTest, RefusalsWriteNothing)
{
    TPdtLossFrm loss;
    TPdtImportFrm import;
    TPdtExportFrm transfer;
    const struct
    {
        StockMovementFrm *screen;
        const char *node;
        QString count, cost; // the cost is typed on the import screen only
        QString message;
    } cases[] = {
        {&import, "P01", "5", "4", kCategory},
        {&import, "P", "5", "4", kCategory},
        {&loss, "P01", "2", "", kCategory},
        {&loss, "P", "2", "", kCategory},
        {&transfer, "P01", "2", "", kCategory},
        // No stock row to lose or transfer.
        {&loss, "P0101", "2", "", kLossEmpty},
        {&transfer, "P0102", "2", "", kExportEmpty},
        {&loss, "P0101", "", "", kLossEmpty},
        {&loss, "P0101", "-", "", kLossEmpty},
        {&transfer, "P0101", ".", "", kExportEmpty},
        {&import, "P0101", "", "4", kImportEmpty},
        {&import, "P0101", "5", "", kImportEmpty},
        {&import, "P0101", "5", ".", kImportEmpty},
        {&import, "P0101", "-", "4", kImportEmpty},
        {&import, "P0103", "5", "4", "warning:商品规格不能为空,请为每个规格组选择一个规格!"},
    };
    // Each case opens its screen on the node and types the quantity; the cost is typed on the
    // import screen only. It must get exactly its one message, and the screen is hidden before the
    // next case may reopen it.
    for (const auto &c : cases) {
        open(*c.screen, QString::fromLatin1(c.node));
        type(c.screen, "edtCount", c.count);
        if (c.screen == &import)
            type(c.screen, "edtUnitCost", c.cost);
        m_seam->messages.clear();
        confirm(c.screen);
        EXPECT_EQ(m_seam->messages, QStringList({c.message}))
            << c.screen->windowTitle().toStdString() << " " << c.node << " " << c.count.toStdString() << " "
            << c.cost.toStdString();
        c.screen->hide();
    }
    // No case wrote any loss, change, stock or month value row.
    EXPECT_EQ(written(), "0|0|0");
    EXPECT_EQ(scalar("select count(*) from PdtCost"), "0");
}

TEST_P(MovementScreensTest, AStockRowAtCostZeroCanBeLostAndTransferred)
{
    // A stock row at cost 0 inserted directly, with no month value.
    BaseDao().InsertRow("PdtCount", {"PdtCode", "PdtStyleString", "PdtCount", "PdtPrice"}, {"P0102", "", 4.0, 0.0});
    TPdtLossFrm loss;
    open(loss, "P0102");
    EXPECT_EQ(text(&loss, "edtStock"), "4");
    type(&loss, "edtCount", "1");
    confirm(&loss);
    TPdtExportFrm transfer;
    open(transfer, "P0102");
    type(&transfer, "edtCount", "1");
    confirm(&transfer);
    // Both are accepted although the cost is 0, leaving 4 - 1 - 1 = 2 at 0.
    EXPECT_EQ(m_seam->messages, QStringList({"info:保存成功!", "info:导出成功!"}));
    EXPECT_EQ(rows("select PdtCount, PdtPrice from PdtCount"), QStringList({"2|0"}));
}

TEST_P(MovementScreensTest, ImportSavedFlagAndWhatAChangeResets)
{
    stock(5, 6);
    TPdtImportFrm screen;
    open(screen);
    type(&screen, "edtCount", "2");
    type(&screen, "edtUnitCost", "3");
    confirm(&screen);
    ASSERT_EQ(m_seam->messages, QStringList({"info:导入成功!"}));
    // A new unit cost alone is still the saved entry.
    type(&screen, "edtUnitCost", "4");
    // 2 x 4.
    EXPECT_EQ(text(&screen, "edtTotal"), "8");
    confirm(&screen);
    // A new unit cost alone still counts as the saved entry, so nothing is booked.
    EXPECT_EQ(m_seam->messages.last(), kSaved);
    type(&screen, "edtRemark", "第二批");
    confirm(&screen);
    // A changed remark makes a new entry, booked at the new cost: records 2|3 and 2|4.
    EXPECT_EQ(m_seam->messages.last(), "info:导入成功!");
    EXPECT_EQ(rows("select PdtCount, PdtPrice from PdtChange order by Id"), QStringList({"2|3", "2|4"}));

    // A style change keeps the typed cost, a product change empties it.
    w<QComboBox>(&screen, "cmbStyle0")->setCurrentIndex(1);
    // The style change clears the saved flag, the quantity, the remark and the stock shown.
    EXPECT_FALSE(screen.IsSaved());
    EXPECT_EQ(text(&screen, "edtUnitCost"), "4");
    EXPECT_EQ(text(&screen, "edtCount"), "");
    EXPECT_EQ(text(&screen, "edtRemark"), "");
    EXPECT_EQ(text(&screen, "edtStock"), "");
    // A different product empties the cost as well.
    screen.TreePanel()->SelectNode(find(screen.TreePanel()->Tree().RootNode(), "P0102"));
    EXPECT_EQ(text(&screen, "edtUnitCost"), "");

    // Showing again resets the date and the entry.
    w<QDateEdit>(&screen, "dtDate")->setDate(QDate(2020, 1, 1));
    type(&screen, "edtCount", "7");
    screen.hide();
    screen.show();
    // Hiding and showing again resets the date to today and clears the quantity.
    EXPECT_EQ(w<QDateEdit>(&screen, "dtDate")->date(), QDate::currentDate());
    EXPECT_EQ(text(&screen, "edtCount"), "");
}

TEST_P(MovementScreensTest, ABackDatedLossGoesToItsMonth)
{
    stock(10, 6);
    TPdtLossFrm screen;
    open(screen);
    const QDate past = QDate::currentDate().addMonths(-1);
    w<QDateEdit>(&screen, "dtDate")->setDate(past);
    type(&screen, "edtCount", "1");
    confirm(&screen);
    // From 10 at 6, a loss of 1 dated last month leaves a month value of 60 - 6 = 54, and LossDate
    // keeps the chosen day.
    EXPECT_EQ(monthValue(), "54");
    EXPECT_EQ(scalar("select LossDate from PdtLoss").left(10), past.toString(Qt::ISODate));
}

TEST_P(MovementScreensTest, WithoutPermission29NoCostIsShownAndNoImportCanBeMade)
{
    // Permission 29 is cleared before anything is opened.
    login.Flags[29] = false;
    stock(10, 6);
    TPdtLossFrm loss;
    TPdtImportFrm import;
    open(loss);
    open(import);
    for (QWidget *screen : {static_cast<QWidget *>(&loss), static_cast<QWidget *>(&import)}) {
        for (const char *name : {"edtCost", "edtUnitCost", "edtTotal"})
            EXPECT_FALSE(w(screen, name)->isVisible()) << name;
        const QStringList costCaptions{"当前成本：", "损耗单件成本：", "损耗总成本:", "单件成本：", "导入总成本:"};
        int captions = 0;
        for (QLabel *l : screen->findChildren<QLabel *>()) {
            if (!costCaptions.contains(l->text()))
                continue;
            ++captions;
            EXPECT_FALSE(l->isVisible()) << l->text().toStdString();
        }
        // Three of the cost captions belong to each screen and all must be hidden, while the stock
        // field stays visible.
        EXPECT_EQ(captions, 3);
        EXPECT_TRUE(w(screen, "edtStock")->isVisible());
    }
    type(&import, "edtCount", "5");
    confirm(&import);
    type(&loss, "edtCount", "2");
    confirm(&loss);
    // With no cost field, the import is refused; the loss is still booked, at the row's own cost
    // 6.
    EXPECT_EQ(m_seam->messages, QStringList({kImportEmpty, "info:保存成功!"}));
    EXPECT_EQ(rows("select PdtCount, PdtPrice from PdtLoss"), QStringList({"2|6"}));
}

TEST_P(MovementScreensTest, LedgerFailureIsReportedAndWritesNothing)
{
    stock(10, 6);
    TPdtExportFrm screen;
    open(screen);
    type(&screen, "edtCount", "4");
    // Any statement touching PdtChange throws, so the save fails partway.
    BaseDao::SetStatementHook([](const QString &sql) {
        if (sql.contains("PdtChange"))
            throw DbError("disk I/O error", sql);
    });
    confirm(&screen);
    BaseDao::SetStatementHook({});
    EXPECT_EQ(m_seam->messages, QStringList({kNoWrite}));
    EXPECT_FALSE(screen.IsSaved());
    EXPECT_EQ(rows("select PdtCount from PdtCount"), QStringList({"10"}));
    // Stock and month value are as before, and the entry is not marked saved.
    EXPECT_EQ(monthValue(), "60");
    m_seam->messages.clear();
    // With the hook removed, the same entry goes through: 10 - 4 = 6.
    confirm(&screen);
    EXPECT_EQ(m_seam->messages, QStringList({"info:导出成功!"}));
    EXPECT_EQ(rows("select PdtCount from PdtCount"), QStringList({"6"}));
}

LUMORA_CATALOGUE_ENGINES(MovementScreensTest);

} // namespace

namespace {

// Minimising any window minimises the whole program; restoring it must give
// back the entry as it was, while opening a screen again starts afresh.
TEST_P(MovementScreensTest, RestoringAMinimisedScreenKeepsTheEntry)
{
    stock(10, 6);
    // Each factory makes a new screen, owned by the unique_ptr in the loop.
    const std::pair<const char *, std::function<QDialog *()>> screens[] = {
        {"loss", [] { return new TPdtLossFrm; }},
        {"import", [] { return new TPdtImportFrm; }},
        {"sale", [] { return new TPdtSellFrm; }},
        {"purchase", [] { return new TPdtBuyFrm; }},
    };
    for (const auto &[what, make] : screens) {
        SCOPED_TRACE(what);
        std::unique_ptr<QDialog> screen(make());
        screen->show();
        // The product tree is found by object name, since each screen type embeds it.
        auto *tree = screen->findChild<TPdtTreeFrm *>("pdtTree");
        ASSERT_NE(tree, nullptr);
        tree->SelectNode(find(tree->Tree().RootNode(), "P0102"));
        type(screen.get(), "edtCount", "2");

        // The short waits let the state changes be processed before the field is read.
        screen->setWindowState(Qt::WindowMinimized);
        QTest::qWait(20);
        screen->setWindowState(Qt::WindowNoState);
        QTest::qWait(20);
        EXPECT_EQ(text(screen.get(), "edtCount"), "2");

        // Hiding and showing again starts a fresh entry, unlike restoring from minimised.
        screen->hide();
        screen->show();
        EXPECT_EQ(text(screen.get(), "edtCount"), "");
    }
}

} // namespace

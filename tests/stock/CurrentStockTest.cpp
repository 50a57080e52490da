/*
 * Drives the current-stock screen and its adjustment dialog through widgets found by object name,
 * over three stock rows bought in SetUp. Each case checks the grid text, the messages the seam
 * records and the database rows afterwards. choose and pick select a tree node and a grid row,
 * listed flattens the grid to text, and withDialog runs code inside the dialog's modal loop. The
 * cases cover listing, style filters, adjustments, renames, style moves, permission flags 11 and
 * 29, bad figures, a failing write, rows changed by another computer, and export.
 */
#include "StockScreenFixture.h"

#include "DbError.h"
#include "ResultGrid.h"
#include "Screenshots.h"
#include "TPdtCountEditFrm.h"
#include "TPdtCountFrm.h"
#include "TPdtTreeFrm.h"
#include "TQryFrm.h"
#include "TStyleEditFrm.h"

#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>

namespace {

// Messages are compared as whole strings, so the "warning:" prefix is part of what the cases
// expect when a style change lands on a style already in use.
const QString kStyleInUse =
    "warning:同一商品编码并包含此规格型号的商品已经在销售中使用,所以不能对规格进行变更,只能新添加!";
// Expected when login flag 11 is off and the user tries to open the adjustment dialog.
const QString kNoAdjustPermission = "warning:您所在的用户组没有权限访修改库存!";

// Stock of T恤 红 XL 8 at 5 and 蓝 M 2 at 10, and 袜子 3 at 2: 66 in all.
class CurrentStockTest : public StockScreenTest
{
protected:
    void SetUp() override
    {
        StockScreenTest::SetUp();
        // The base fixture may skip when its engine is unavailable; booking then would touch a
        // database that was never set up.
        if (IsSkipped())
            return;
        buy(8, 5, red, xl);
        buy(2, 10, blue, m);
        // P0102 has no style groups, so its style string is empty. Its 3 at 2 adds 6 to 8 * 5 + 2
        // * 10 = 60, giving 66.
        PdtStockDao().SavePurchase("P0102", "", 3, 2, 0, 6, "", 1, login.UserId, QDate::currentDate(), "", {}, {});
    }

    void choose(TPdtCountFrm &screen, const QString &code)
    {
        const ProductTreeNode *root = screen.TreePanel()->Tree().RootNode();
        // "P" stands for the tree's root; any other code is looked up below the root.
        screen.TreePanel()->SelectNode(code == "P" ? root : find(root, code));
    }
    static void refresh(TPdtCountFrm &screen) { w<QAbstractButton>(&screen, "tbRefresh")->click(); }

    // The grid's rows as "code|style string|count text|cost text|value text".
    static QStringList listed(TPdtCountFrm &screen)
    {
        const ResultGridModel *model = screen.Grid()->Model();
        QStringList out;
        for (int row = 0; row < model->rowCount(); ++row)
            out << QStringList({model->DisplayText(row, 0), model->RawValue(row, 9).toString(),
                                model->DisplayText(row, 3), model->DisplayText(row, 4), model->DisplayText(row, 5)})
                       .join('|');
        return out;
    }
    // Makes the row with that style string (or the sum row for "合计") current.
    static void pick(TPdtCountFrm &screen, const QString &styleOrSum)
    {
        const ResultGridModel *model = screen.Grid()->Model();
        for (int row = 0; row < model->rowCount(); ++row) {
            const bool sum = model->IsSumRow(row);
            // The sum row is matched only by IsSumRow, and the !sum guard keeps an empty style
            // string from ever matching it.
            if ((styleOrSum == "合计" && sum) || (!sum && model->RawValue(row, 9).toString() == styleOrSum)) {
                screen.Grid()->setCurrentIndex(model->index(row, 0));
                return;
            }
        }
        // Failing here rather than returning quietly keeps a later step from acting on whatever
        // row was current before.
        ADD_FAILURE() << "no row " << styleOrSum.toStdString();
    }

    // Runs `trigger`, which may open the adjustment dialog modally, and runs
    // `act` inside the dialog's loop (the dialog is closed afterwards when
    // still open). Returns whether the dialog was shown.
    static bool withDialog(TPdtCountFrm &screen, const std::function<void()> &trigger,
                           const std::function<void(TPdtCountEditFrm &)> &act)
    {
        bool shown = false;
        QTimer timer;
        timer.setSingleShot(true);
        // A zero-delay single-shot timer fires only once an event loop runs. If trigger opens the
        // modal dialog, the timer fires inside the dialog's loop. If trigger opens nothing, the
        // timer is stopped unfired and shown stays false.
        QObject::connect(&timer, &QTimer::timeout, [&] {
            TPdtCountEditFrm *dialog = screen.EditDialog();
            // EditDialog returns the dialog even when it was never opened; a hidden dialog means
            // trigger did not show it.
            if (!dialog->isVisible())
                return;
            shown = true;
            act(*dialog);
            // Rejecting a dialog that act left open ends the modal loop, so trigger can return.
            if (dialog->isVisible())
                dialog->reject();
        });
        timer.start(0);
        trigger();
        timer.stop();
        return shown;
    }
    static void editButton(TPdtCountFrm &screen) { w<QAbstractButton>(&screen, "tbEdit")->click(); }
    static void doubleClick(TPdtCountFrm &screen, const QString &styleOrSum)
    {
        pick(screen, styleOrSum);
        const QRect cell = screen.Grid()->visualRect(screen.Grid()->currentIndex());
        // A view reports a double click only after the press that starts it.
        QTest::mousePress(screen.Grid()->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
        QTest::mouseRelease(screen.Grid()->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
        QTest::mouseDClick(screen.Grid()->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    }
    QString stockRow(const QString &styleString)
    {
        const QStringList found = rows("select PdtCount, PdtPrice from PdtCount where PdtCode = 'P0101' and "
                                       "PdtStyleString = '" + styleString + "'");
        // "<no row>" lets a test tell a missing row from one with empty figures.
        return found.isEmpty() ? QString("<no row>") : found.join(';');
    }
    QString rowId(const QString &styleString)
    {
        return scalar("select Id from PdtCount where PdtCode = 'P0101' and PdtStyleString = '" + styleString + "'");
    }
};

TEST_P(CurrentStockTest, ACategoryListsEveryRowOfItsProductsWithTheTotal)
{
    TPdtCountFrm screen;
    screen.show();
    EXPECT_EQ(screen.windowTitle(), "现库存查询");
    // It starts on the first leaf: T恤 with "不限" in each list.
    ASSERT_TRUE(screen.QueryPanel()->Product().has_value());
    EXPECT_EQ(screen.QueryPanel()->Product()->PdtCode, "P0101");
    EXPECT_EQ(w<QComboBox>(&screen, "cmbStyle0")->currentText(), "不限");
    EXPECT_EQ(w<QComboBox>(&screen, "cmbStyle1")->currentText(), "不限");
    // 8 + 2 = 10 pieces worth 40 + 20 = 60, so the sum row's average cost is 60 / 10 = 6.
    EXPECT_EQ(listed(screen), QStringList({QString("P0101|%1|8|5|40").arg(redXl()),
                                           QString("P0101|%1|2|10|20").arg(style(blue, m)), "合计||10|6|60"}));

    const ResultGridModel *model = screen.Grid()->Model();
    const QStringList titles{"商品编码", "商品名称", "商品规格", "库存量", "平均成本", "总成本", "备注"};
    const QList<int> widths{100, 100, 300, 50, 60, 60, 200};
    // The model holds 10 columns; only the first 7 are shown, with these titles and widths.
    for (int c = 0; c < 10; ++c) {
        EXPECT_EQ(model->IsShown(c), c < 7) << c;
        if (c < 7) {
            EXPECT_EQ(model->Title(c), titles[c]);
            EXPECT_EQ(model->Width(c), widths[c]);
        }
    }
    EXPECT_EQ(model->DisplayText(0, 1), "T恤");
    EXPECT_EQ(model->DisplayText(0, 2), "红 XL");

    // A category lists every product below it once refreshed; the sum row
    // shows the weighted average cost.
    for (const QString node : {"P01", "P"}) {
        choose(screen, node);
        // A category has no single product's style groups, so the style lists disappear from the
        // query panel.
        EXPECT_EQ(screen.QueryPanel()->findChild<QComboBox *>("cmbStyle0"), nullptr);
        refresh(screen);
        // Across both products 13 pieces are worth 66, and 66 / 13 = 5.077 shows as 5.08. The root
        // gives the same list as P01 because P01 is its only branch here.
        EXPECT_EQ(listed(screen), QStringList({QString("P0101|%1|8|5|40").arg(redXl()),
                                               QString("P0101|%1|2|10|20").arg(style(blue, m)), "P0102||3|2|6",
                                               "合计||13|5.08|66"}))
            << node.toStdString();
    }
    SaveScreenshot(&screen, "TPdtCountFrm");
}

TEST_P(CurrentStockTest, StyleValuesNarrowTheList)
{
    buy(1, 4, red, m);
    TPdtCountFrm screen;
    screen.show();
    const struct
    {
        // Index 0 is "不限"; 1 and 2 are 红 and 蓝, or M and XL. 蓝 XL, the last case, has no stock, so
        // no style row is listed.
        int colourIndex, sizeIndex; // 0 is "不限"; colours 红 蓝, sizes M XL
        QStringList styles;
    } cases[] = {
        {0, 0, {style(red, m), redXl(), style(blue, m)}},
        {1, 0, {style(red, m), redXl()}},
        {0, 2, {redXl()}},
        {2, 1, {style(blue, m)}},
        {2, 2, {}},
    };
    for (const auto &c : cases) {
        w<QComboBox>(&screen, "cmbStyle0")->setCurrentIndex(c.colourIndex);
        w<QComboBox>(&screen, "cmbStyle1")->setCurrentIndex(c.sizeIndex);
        refresh(screen);
        QStringList styles;
        for (const QString &row : listed(screen))
            if (!row.startsWith("合计"))
                styles << row.section('|', 1, 1);
        EXPECT_EQ(styles, c.styles) << c.colourIndex << " " << c.sizeIndex;
        // The sum row stays even when no row matches.
        EXPECT_TRUE(listed(screen).last().startsWith("合计|"));
    }
}

TEST_P(CurrentStockTest, AdjustingEightToTenKeepsTheRowUnderANewIdAndMovesTheMonthValue)
{
    // The month value starts at the 66 the SetUp purchases put in.
    ASSERT_EQ(monthValue(), "66");
    TPdtCountFrm screen;
    screen.show();
    pick(screen, redXl());
    const QString oldId = rowId(redXl());
    const bool shown = withDialog(screen, [&] { editButton(screen); }, [&](TPdtCountEditFrm &dialog) {
        EXPECT_EQ(dialog.windowTitle(), "库存修改");
        EXPECT_EQ(text(&dialog, "edtCount"), "8");
        EXPECT_EQ(text(&dialog, "edtCost"), "5");
        EXPECT_EQ(w<QComboBox>(&dialog, "cmbStyle0")->currentText(), "红");
        EXPECT_EQ(w<QComboBox>(&dialog, "cmbStyle1")->currentText(), "XL");
        // The dialog offers no "不限", because a stock row needs a concrete value in each group.
        EXPECT_EQ(w<QComboBox>(&dialog, "cmbStyle0")->findText("不限"), -1);
        type(&dialog, "edtCount", "10");
        SaveScreenshot(&dialog, "TPdtCountEditFrm");
        confirm(&dialog);
        EXPECT_FALSE(dialog.isVisible());
    });
    EXPECT_TRUE(shown);
    EXPECT_EQ(m_seam->messages, QStringList({"info:修改成功!"}));
    EXPECT_EQ(stockRow(redXl()), "10|5");
    // Adjusting replaces the row under a new Id while the row count stays 3. The month value grows
    // by 2 * 5 = 10, to 76.
    EXPECT_NE(rowId(redXl()), oldId);
    EXPECT_EQ(scalar("select count(*) from PdtCount"), "3");
    EXPECT_EQ(monthValue(), "76");
    // The list was read again.
    EXPECT_TRUE(listed(screen).contains(QString("P0101|%1|10|5|50").arg(redXl())));
}

TEST_P(CurrentStockTest, ARenamedStyleValueShowsInTheStockAndTheRecordsAtOnce)
{
    // A movement record for 红 XL exists before the rename, so the import query below has a record
    // whose shown name can be checked.
    PdtStockDao().SaveStockChange("P0101", redXl(), "红 XL", 1, 5.0, QDate::currentDate(), login.UserId, "", {},
                                  {});
    TPdtCountFrm stock;
    stock.show();
    EXPECT_EQ(stock.Grid()->Model()->DisplayText(0, 2), "红 XL");

    TStyleEditFrm styles;
    styles.show();
    w<QListWidget>(&styles, "lstGroups")->setCurrentRow(0); // 颜色
    w<QListWidget>(&styles, "lstValues")->setCurrentRow(0); // 红
    type(&styles, "edtValueName", "大红");
    w<QAbstractButton>(&styles, "btnRenameValue")->click();
    EXPECT_TRUE(m_seam->messages.isEmpty()) << m_seam->messages.join('\n').toStdString();
    styles.hide();

    // No movement of the item since, yet the list and the records show the new name.
    refresh(stock);
    const ResultGridModel *model = stock.Grid()->Model();
    QStringList shownStyles;
    for (int row = 0; row < model->rowCount(); ++row)
        shownStyles << model->DisplayText(row, 2);
    // With no movement since the rename, the grid is expected to show the renamed value. The empty
    // text is the sum row's style.
    EXPECT_EQ(shownStyles, QStringList({"大红 XL", "蓝 M", ""}));
    DbRows imports = BaseDao().Select(PdtStockDao().ImportQuery(QDate::currentDate(), QDate::currentDate()));
    ASSERT_TRUE(imports.next());
    EXPECT_EQ(imports.value("PdtStyleStringName").toString(), "大红 XL");

    // Opened again, the screen's own style choice offers the new name too.
    stock.hide();
    // Hiding and showing the screen again refills its style lists, so the old value name must be
    // gone.
    stock.show();
    auto *colours = w<QComboBox>(&stock, "cmbStyle0");
    QStringList offered;
    for (int i = 0; i < colours->count(); ++i)
        offered << colours->itemText(i);
    EXPECT_TRUE(offered.contains("大红")) << offered.join(',').toStdString();
    EXPECT_FALSE(offered.contains("红")) << offered.join(',').toStdString();
}

TEST_P(CurrentStockTest, AStyleChangeMovesTheRowOnlyOntoAnUnusedStyle)
{
    // 蓝 XL was imported: a stock row without trade records.
    PdtStockDao().SaveStockChange("P0101", style(blue, xl), "蓝 XL", 1, 3, QDate::currentDate(), login.UserId, "",
                                  {colour.Id, size.Id}, {blue, xl});
    TPdtCountFrm screen;
    screen.show();
    const struct
    {
        QString from;
        // The dialog has no "不限", so index 0 is 红 or M and index 1 is 蓝 or XL.
        int colourIndex, sizeIndex; // colours 红 蓝, sizes M XL
        QString message;
        QString target;
    } cases[] = {
        // Onto another stock row of the product.
        {redXl(), 1, 1, kStyleInUse, style(blue, xl)},
        // Never traded: the whole row moves.
        {redXl(), 0, 0, "info:修改成功!", style(red, m)},
        // Back onto 红 XL, which has a purchase record though no stock row now.
        {style(red, m), 0, 1, kStyleInUse, redXl()},
    };
    for (const auto &c : cases) {
        const QString before = rows("select Id, PdtStyleString, PdtCount, PdtPrice from PdtCount order by Id").join(';');
        pick(screen, c.from);
        m_seam->messages.clear();
        withDialog(screen, [&] { editButton(screen); }, [&](TPdtCountEditFrm &dialog) {
            w<QComboBox>(&dialog, "cmbStyle0")->setCurrentIndex(c.colourIndex);
            w<QComboBox>(&dialog, "cmbStyle1")->setCurrentIndex(c.sizeIndex);
            confirm(&dialog);
            // Only a successful change closes the dialog; a refused one stays open for another
            // choice.
            EXPECT_EQ(dialog.isVisible(), c.message != "info:修改成功!");
        });
        EXPECT_EQ(m_seam->messages, QStringList({c.message})) << c.target.toStdString();
        if (c.message == kStyleInUse) {
            // A refused move must leave every stock row's Id, style and figures as they were.
            EXPECT_EQ(rows("select Id, PdtStyleString, PdtCount, PdtPrice from PdtCount order by Id").join(';'), before);
        } else {
            EXPECT_EQ(stockRow(c.target), "8|5");
            EXPECT_EQ(stockRow(c.from), "<no row>");
            // The target style string gets a name entry built from the chosen values.
            EXPECT_EQ(scalar("select PdtStyleStringName from PdtStyleStringMap where PdtStyleString = '" + c.target +
                             "'"),
                      "红 M");
        }
    }
    EXPECT_EQ(monthValue(), "69");
}

TEST_P(CurrentStockTest, TheDialogNeverOpensOnTheSumRowNorWithoutPermission11)
{
    TPdtCountFrm screen;
    screen.show();
    const auto noDialog = [](TPdtCountEditFrm &) { ADD_FAILURE() << "the dialog opened"; };
    const auto cancel = [](TPdtCountEditFrm &dialog) { w<QPushButton>(&dialog, "btnCancel")->click(); };

    pick(screen, "合计");
    // The sum row stands for no stock row, so neither the button nor a double click opens the
    // dialog, and no message is shown.
    EXPECT_FALSE(withDialog(screen, [&] { editButton(screen); }, noDialog));
    EXPECT_FALSE(withDialog(screen, [&] { doubleClick(screen, "合计"); }, noDialog));
    EXPECT_TRUE(m_seam->messages.isEmpty());

    login.Flags[11] = false;
    pick(screen, redXl());
    EXPECT_FALSE(withDialog(screen, [&] { editButton(screen); }, noDialog));
    EXPECT_EQ(m_seam->messages, QStringList({kNoAdjustPermission}));
    EXPECT_FALSE(withDialog(screen, [&] { doubleClick(screen, redXl()); }, noDialog));
    // Without flag 11 the button warns once; the double click opens nothing and adds no second
    // message.
    EXPECT_EQ(m_seam->messages.size(), 1);

    login.Flags[11] = true;
    EXPECT_TRUE(withDialog(screen, [&] { doubleClick(screen, style(blue, m)); }, [&](TPdtCountEditFrm &dialog) {
        EXPECT_EQ(text(&dialog, "edtCount"), "2");
        cancel(dialog);
    }));
    // Cancelling the opened dialog writes nothing.
    EXPECT_EQ(rows("select PdtCount, PdtPrice from PdtCount order by Id"), QStringList({"8|5", "2|10", "3|2"}));
}

TEST_P(CurrentStockTest, AStyleStringPartThatIsNoNumberPresetsNoValue)
{
    BaseDao dao;
    // QString::arg fills only %1, %2 and %3, so "%," stays literal. The colour part's value "%" is
    // no number, while the size part names XL. In the second string both the colour value "abc"
    // and the group "x" are no numbers.
    const QString unset = QString("%1:%,%2:%3").arg(colour.Id).arg(size.Id).arg(xl);
    const QString garbage = QString("%1:abc,x:%2").arg(colour.Id).arg(m);
    for (const QString &s : {unset, garbage})
        dao.InsertRow("PdtCount", {"PdtCode", "PdtStyleString", "PdtCount", "PdtPrice"}, {"P0101", s, 1.0, 1.0});
    TPdtCountFrm screen;
    screen.show();
    TPdtCountEditFrm &dialog = *screen.EditDialog();
    const struct
    {
        QString style;
        int colourIndex, sizeIndex;
    } cases[] = {{unset, -1, 1}, {garbage, -1, -1}};
    for (const auto &c : cases) {
        pick(screen, c.style);
        // Prepare is called directly so the dialog can be filled and checked without the modal
        // loop.
        ASSERT_TRUE(dialog.Prepare(screen.Grid()));
        EXPECT_EQ(w<QComboBox>(&dialog, "cmbStyle0")->currentIndex(), c.colourIndex) << c.style.toStdString();
        EXPECT_EQ(w<QComboBox>(&dialog, "cmbStyle1")->currentIndex(), c.sizeIndex) << c.style.toStdString();
    }
    // Left incomplete, the quantity can still be corrected in place.
    pick(screen, unset);
    ASSERT_TRUE(dialog.Prepare(screen.Grid()));
    dialog.show();
    type(&dialog, "edtCount", "4");
    // The style is left as it was, so only the quantity changes, from 1 to 4 at the unchanged cost
    // of 1.
    confirm(&dialog);
    EXPECT_EQ(m_seam->messages, QStringList({"info:修改成功!"}));
    EXPECT_EQ(stockRow(unset), "4|1");
    // Changed to an incomplete choice, it is refused.
    pick(screen, redXl());
    ASSERT_TRUE(dialog.Prepare(screen.Grid()));
    dialog.show();
    // Clearing the colour on a complete row makes the new style incomplete, which is refused
    // before anything is written.
    w<QComboBox>(&dialog, "cmbStyle0")->setCurrentIndex(-1);
    confirm(&dialog);
    EXPECT_EQ(m_seam->messages.last(), "warning:商品规格不能为空,请为每个规格组选择一个规格!");
    EXPECT_EQ(stockRow(redXl()), "8|5");
    dialog.reject();
}

TEST_P(CurrentStockTest, EmptyNegativeOrHugeFiguresAreRefused)
{
    TPdtCountFrm screen;
    screen.show();
    pick(screen, redXl());
    TPdtCountEditFrm &dialog = *screen.EditDialog();
    const QString id = rowId(redXl());
    const struct
    {
        // Each case pairs a typed count and cost with the one warning expected. A lone "-" or "."
        // counts as empty, and with both fields empty only the count's warning is expected.
        QString count, cost, message;
    } cases[] = {
        {"", "5", "warning:库存数量不能为空!"},
        {"-", "5", "warning:库存数量不能为空!"},
        {"8", "", "warning:成本不能为空!"},
        {"8", ".", "warning:成本不能为空!"},
        {"", "", "warning:库存数量不能为空!"},
        {"-1", "5", "warning:库存数量不能小于0!"},
        {"8", "-5", "warning:当前成本不能小于0!"},
        {"1000000000", "5", "warning:库存数量数值过大,请检查输入!"},
        {"8", "99999999999999999999", "warning:当前成本数值过大,请检查输入!"},
        {"999999999", "9999", "warning:库存总成本数值过大,请检查输入!"},
    };
    for (const auto &c : cases) {
        ASSERT_TRUE(dialog.Prepare(screen.Grid()));
        dialog.show();
        type(&dialog, "edtCount", c.count);
        type(&dialog, "edtCost", c.cost);
        m_seam->messages.clear();
        confirm(&dialog);
        EXPECT_EQ(m_seam->messages, QStringList({c.message})) << c.count.toStdString() << "/" << c.cost.toStdString();
        // A refused figure keeps the dialog open, so it is rejected before the next case prepares
        // it again.
        EXPECT_TRUE(dialog.isVisible());
        dialog.reject();
    }
    EXPECT_EQ(rowId(redXl()), id);
    EXPECT_EQ(stockRow(redXl()), "8|5");
    // No refused case may change the row's Id, its figures or the month value.
    EXPECT_EQ(monthValue(), "66");

    // A count of 0 empties the row without removing it.
    ASSERT_TRUE(dialog.Prepare(screen.Grid()));
    dialog.show();
    type(&dialog, "edtCount", "0");
    m_seam->messages.clear();
    confirm(&dialog);
    EXPECT_EQ(m_seam->messages, QStringList({"info:修改成功!"}));
    EXPECT_EQ(stockRow(redXl()), "0|5");
    // A count of 0 takes 8 * 5 = 40 off the month value: 66 - 40 = 26.
    EXPECT_EQ(monthValue(), "26");
}

TEST_P(CurrentStockTest, UntouchedFiguresKeepTheirExactValues)
{
    buy(4, 6.333, blue, xl);
    TPdtCountFrm screen;
    screen.show();
    TPdtCountEditFrm &dialog = *screen.EditDialog();
    pick(screen, style(blue, xl));
    ASSERT_TRUE(dialog.Prepare(screen.Grid()));
    // The cost 6.333 shows rounded to 6.33, yet saving with only the count changed keeps 6.333,
    // not the shown text.
    EXPECT_EQ(text(&dialog, "edtCost"), "6.33");
    dialog.show();
    type(&dialog, "edtCount", "5");
    confirm(&dialog);
    EXPECT_EQ(stockRow(style(blue, xl)), "5|6.333");

    // A typed cost is taken as typed; a zero shows as "0", not as an empty field.
    BaseDao().ExecSql("update PdtCount set PdtCount = 0 where PdtStyleString = '" + style(blue, m) + "'");
    w<QAbstractButton>(&screen, "tbRefresh")->click();
    pick(screen, style(blue, m));
    ASSERT_TRUE(dialog.Prepare(screen.Grid()));
    EXPECT_EQ(text(&dialog, "edtCount"), "0");
    dialog.show();
    type(&dialog, "edtCost", "6.5");
    confirm(&dialog);
    EXPECT_EQ(stockRow(style(blue, m)), "0|6.5");
    // Both saves report success, one message each.
    EXPECT_EQ(m_seam->messages, QStringList({"info:修改成功!", "info:修改成功!"}));
}

TEST_P(CurrentStockTest, WithoutPermission29NoCostIsShown)
{
    login.Flags[29] = false;
    TPdtCountFrm screen;
    screen.show();
    // Flag 29 hides the average cost and total cost columns; the count stays.
    EXPECT_FALSE(screen.Grid()->Model()->IsShown(4));
    EXPECT_FALSE(screen.Grid()->Model()->IsShown(5));
    EXPECT_TRUE(screen.Grid()->Model()->IsShown(3));
    QStringList visibleTitles;
    for (const GridColumn &c : screen.Grid()->VisibleColumns())
        visibleTitles << c.title;
    EXPECT_EQ(visibleTitles, QStringList({"商品编码", "商品名称", "商品规格", "库存量", "备注"}));
    pick(screen, redXl());
    withDialog(screen, [&] { editButton(screen); }, [&](TPdtCountEditFrm &dialog) {
        // The cost field is hidden, yet saving keeps the row's cost of 5.
        EXPECT_FALSE(w(&dialog, "edtCost")->isVisible());
        // The hidden cost is kept.
        type(&dialog, "edtCount", "9");
        confirm(&dialog);
    });
    EXPECT_EQ(stockRow(redXl()), "9|5");
}

TEST_P(CurrentStockTest, ALedgerFailureKeepsTheDialogOpenAndTheRow)
{
    TPdtCountFrm screen;
    screen.show();
    pick(screen, redXl());
    const QString id = rowId(redXl());
    withDialog(screen, [&] { editButton(screen); }, [&](TPdtCountEditFrm &dialog) {
        type(&dialog, "edtCount", "10");
        // The hook makes the insert of the replacement stock row fail. The expected outcome is an
        // "error:" message, the dialog still open, and the row's Id, figures and month value
        // unchanged.
        BaseDao::SetStatementHook([](const QString &sql) {
            if (sql.startsWith("insert", Qt::CaseInsensitive) && sql.contains("PdtCount"))
                throw DbError("disk I/O error", sql);
        });
        confirm(&dialog);
        // The hook is cleared before anything else runs, so it cannot reach later statements or
        // tests.
        BaseDao::SetStatementHook({});
        EXPECT_TRUE(dialog.isVisible());
    });
    ASSERT_EQ(m_seam->messages.size(), 1);
    EXPECT_TRUE(m_seam->messages[0].startsWith("error:")) << m_seam->messages[0].toStdString();
    EXPECT_EQ(rowId(redXl()), id);
    EXPECT_EQ(stockRow(redXl()), "8|5");
    EXPECT_EQ(monthValue(), "66");
}

TEST_P(CurrentStockTest, ARowReplacedMeanwhileIsNotAdjustedAgain)
{
    TPdtCountFrm screen;
    screen.show();
    pick(screen, redXl());
    bool closed = false;
    withDialog(screen, [&] { editButton(screen); }, [&](TPdtCountEditFrm &dialog) {
        // Another computer adjusts the same row while this dialog is open.
        ASSERT_TRUE(PdtStockDao().AdjustStock(rowId(redXl()).toLongLong(), "P0101", redXl(), "红 XL", 7, 5,
                                              {colour.Id, size.Id}, {red, xl}));
        // Index 0 of the size list is M, which no booking has used, so the move itself would be
        // allowed.
        w<QComboBox>(&dialog, "cmbStyle1")->setCurrentIndex(0);   // XL to M: a style never traded
        type(&dialog, "edtCount", "9");
        confirm(&dialog);
        closed = !dialog.isVisible();
    });
    EXPECT_TRUE(closed);
    EXPECT_EQ(m_seam->messages, QStringList({"warning:此库存记录已被修改,请在刷新后的列表中重新选择!"}));
    EXPECT_EQ(stockRow(redXl()), "7|5");
    EXPECT_EQ(stockRow(style(red, m)), "<no row>");
    // The dialog closes with the warning, and the list is read again, showing the other computer's
    // 7 at 5.
    EXPECT_TRUE(listed(screen).contains(QString("P0101|%1|7|5|35").arg(redXl())));
}

TEST_P(CurrentStockTest, ARowBookedMeanwhileIsNotOverwritten)
{
    TPdtCountFrm screen;
    screen.show();
    pick(screen, redXl());
    withDialog(screen, [&] { editButton(screen); }, [&](TPdtCountEditFrm &dialog) {
        // Another computer sells one while this dialog shows 8.
        PdtStockDao().SaveSale("P0101", redXl(), 1, 9, 0, 9, "红 XL", login.UserId, QDate::currentDate(), 1, -1, "",
                               {colour.Id, size.Id}, {red, xl});
        // The dialog still shows 8. Saving would overwrite the sold-down 7, so the same warning is
        // expected and the row stays at 7 at 5.
        type(&dialog, "edtCost", "5.5");   // the count is left as shown
        confirm(&dialog);
    });
    EXPECT_EQ(m_seam->messages, QStringList({"warning:此库存记录已被修改,请在刷新后的列表中重新选择!"}));
    EXPECT_EQ(stockRow(redXl()), "7|5");
}

TEST_P(CurrentStockTest, ExportWritesTheListedRows)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("库存.xlsx");
    // The seam hands this path to the screen's file question, so the export writes into the
    // temporary directory.
    m_seam->fileAnswers << file;
    TPdtCountFrm screen;
    screen.show();
    w<QAbstractButton>(&screen, "tbExport")->click();
    EXPECT_TRUE(m_seam->messages.contains("info:导出Excel文件成功!")) << m_seam->messages.join('\n').toStdString();
    EXPECT_GT(QFileInfo(file).size(), 0);
}

// Runs every case once for each catalogued engine.
LUMORA_CATALOGUE_ENGINES(CurrentStockTest);

} // namespace

// The 冲销 picture of the record queries, driven through the sales records
// offscreen on each engine: the preview, the required reason, the refusals
// and the rows marked afterwards.

#include "../stock/StockScreenFixture.h"

#include "ResultGrid.h"
#include "ReversalAction.h"
#include "Screenshots.h"
#include "TQryFrm.h"
#include "TradeQueryWindow.h"
#include "WindowTestKit.h"

#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <functional>

namespace {

// The fixture adds client 5, a purchase of 20 units of P0102 at price 1 three days ago, and a sale
// of 10 at price 2 to that client yesterday. That leaves stock at 10 and a receivable of 20, the
// figures the previews check.
class ReversalWindowsTest : public StockScreenTest
{
protected:
    void SetUp() override
    {
        StockScreenTest::SetUp();
        // A skipped engine gets no rows, so each test body must also see the skip from the base
        // fixture.
        if (IsSkipped())
            return;
        BaseDao().InsertRow("ClientInfo", {"Id", "ClientName"}, {5, "王小姐"});
        PdtStockDao ledger;
        ledger.SavePurchase("P0102", "", 20, 1, 0, 20, "", 1, login.UserId, today.addDays(-3), "", {}, {});
        // 10 typed for 1.
        ledger.SaveSale("P0102", "", 10, 2, 0, 0, "", login.UserId, today.addDays(-1), 1, 5, "", {}, {});
    }
    void TearDown() override
    {
        // Runner is static, so a test's lambda would outlive the test; TearDown puts back the
        // plain modal exec before the base teardown.
        TReversalDlg::Runner = [](TReversalDlg &d) { return d.exec(); };
        StockScreenTest::TearDown();
    }

    // The sales records of the last week, queried.
    std::unique_ptr<TPdtSellDetailFrm> openSales()
    {
        auto w = std::make_unique<TPdtSellDetailFrm>();
        w->show();
        // A seven-day period covers yesterday's sale but not the three-day-old purchase, so the
        // grid holds the sale and its sum row.
        w->QueryPanel()->SetPeriod(today.addDays(-7), today);
        child(w.get(), "tbQuery")->click();
        return w;
    }
    // Selecting column 0 of a row makes it the current record that tbReverse acts on.
    static void choose(ResultGrid *grid, int row) { grid->setCurrentIndex(grid->Model()->index(row, 0)); }
    static QString cellOf(ResultGrid *grid, int row, const QString &title)
    {
        // Finds the column by its title and splits the '|'-joined row text. An unknown title or
        // row yields an empty string through value(), not a crash.
        const int at = int(gridTitles(grid).indexOf(title));
        return gridRows(grid).value(row).split('|').value(at);
    }

    // Taken once when the fixture is built; SetUp dates and expected preview dates both derive
    // from it.
    const QDate today = QDate::currentDate();
};

TEST_P(ReversalWindowsTest, TheSaleIsTakenBackFromItsRecordsAfterThePreviewAndAReason)
{
    auto w = openSales();
    ResultGrid *grid = w->Grid();
    ASSERT_EQ(grid->RowCount(), 2);
    choose(grid, 0);

    QString preview;
    QDate shownDate;
    int runs = 0;
    // Replaces the modal exec so the dialog can be driven offscreen. The count proves that
    // tbReverse opens exactly one dialog.
    TReversalDlg::Runner = [&](TReversalDlg &d) {
        ++runs;
        preview = d.PreviewLabel()->text();
        shownDate = d.DateBox()->date();
        d.show();
        SaveScreenshot(&d, QStringLiteral("reversal-dialog"));
        // Without a reason nothing is booked and the dialog stays.
        d.OkButton()->click();
        // Result 0 and ReversalId -1 together mean the dialog is still open and nothing was
        // booked.
        EXPECT_EQ(d.result(), 0);
        EXPECT_EQ(d.ReversalId(), -1);
        EXPECT_EQ(m_seam->messages, QStringList{"warning:请填写冲销原因。"});
        m_seam->messages.clear();
        d.ReasonBox()->setText(QStringLiteral("数量打错"));
        d.OkButton()->click();
        EXPECT_GT(d.ReversalId(), 0);
        // Returning the dialog's result lets the window see the acceptance, as exec would.
        return d.result();
    };
    child(w.get(), "tbReverse")->click();
    EXPECT_EQ(runs, 1);
    // The reversal date defaults to today, not to the original sale's date.
    EXPECT_EQ(shownDate, today);
    // Stock goes 10 → 20 because taking back the sale returns its 10 units. The balance falls by
    // 10 × 2 = 20, and the stock value changes by 10 units × cost 1 = 10.00.
    EXPECT_TRUE(preview.contains(QStringLiteral("库存数量：10 → 20"))) << preview.toStdString();
    EXPECT_TRUE(preview.contains(QStringLiteral("王小姐 往来余额：20.00 → 0.00"))) << preview.toStdString();
    EXPECT_TRUE(preview.contains(QStringLiteral("本月库存金额变化：10.00"))) << preview.toStdString();
    // What is taken back is named as the records show it.
    EXPECT_TRUE(preview.contains(QStringLiteral("原记录：%1  P0102 袜子  10 件")
                                     .arg(today.addDays(-1).toString(QStringLiteral("yyyy-MM-dd")))))
        << preview.toStdString();
    ASSERT_EQ(m_seam->messages.size(), 1) << m_seam->messages.join('\n').toStdString();
    EXPECT_TRUE(m_seam->messages[0].startsWith(QStringLiteral("info:冲销成功"))) << m_seam->messages[0].toStdString();

    // The grid was queried again: the pair is marked and sums to nothing.
    SaveScreenshot(w.get(), QStringLiteral("reversal-sales-records"));
    // After the window re-queries, row 0 is the new reversal, row 1 the original sale, and row 2
    // the sum row.
    ASSERT_EQ(grid->RowCount(), 3);
    EXPECT_EQ(cellOf(grid, 0, "备注"), QStringLiteral("冲销单 数量打错"));
    EXPECT_EQ(cellOf(grid, 1, "备注"), QStringLiteral("已冲销"));
    EXPECT_EQ(cellOf(grid, 0, "销售数量"), QStringLiteral("-10"));
    // The sum row adds -10 and 10, so both quantity and receivable total 0.
    EXPECT_EQ(cellOf(grid, 2, "销售数量").toDouble(), 0);
    EXPECT_EQ(cellOf(grid, 2, "应收款").toDouble(), 0);
    EXPECT_EQ(PdtStockDao().ReadStock("P0102", "").Count, 20);
}

TEST_P(ReversalWindowsTest, RefusalsAreToldAndNoDialogOpens)
{
    auto w = openSales();
    ResultGrid *grid = w->Grid();
    int runs = 0;
    TReversalDlg::Runner = [&](TReversalDlg &d) {
        ++runs;
        d.ReasonBox()->setText(QStringLiteral("退单"));
        d.OkButton()->click();
        return d.result();
    };
    // The cases run in order over the same window and share state. The third books the reversal,
    // so the grid grows to three rows. The fourth then picks the original at row 1 and the fifth
    // the reversal at row 0, and runs stays at 1 from then on.
    const struct
    {
        const char *what;
        int row;
        bool permitted;
        const char *message;   // a part of the message told
        int runs;              // dialogs opened so far
    } cases[] = {
        {"the sum row", 1, true, "请先选中", 0},
        {"without the sale window's permission", 0, false, "权限", 0},
        {"the sale", 0, true, "冲销成功", 1},
        {"the reversed sale again", 1, true, "已经冲销过", 1},
        {"the reversal", 0, true, "冲销单不能再冲销", 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Flag 2 is the sale window's permission; only the second case clears it.
        login.Flags[2] = c.permitted;
        choose(grid, c.row);
        child(w.get(), "tbReverse")->click();
        EXPECT_EQ(runs, c.runs);
        if (*c.message) {
            ASSERT_EQ(m_seam->messages.size(), 1);
            // Only a fragment is matched, so the full wording of each refusal can vary.
            EXPECT_TRUE(m_seam->messages[0].contains(QString::fromUtf8(c.message))) << m_seam->messages[0].toStdString();
        } else {
            EXPECT_TRUE(m_seam->messages.isEmpty()) << m_seam->messages.join('\n').toStdString();
        }
        m_seam->messages.clear();
    }
}

// A restock typed for a product sold short: taking it back takes the stock
// below zero again, so 确定 asks as a sale of more than the stock asks; 否
// books nothing and keeps the dialog, 是 books it.
TEST_P(ReversalWindowsTest, AReversalBelowZeroAsksFirst)
{
    PdtStockDao ledger;
    // The sale of 3 and restock of 10 leave red XL at 7, as the check inside the Runner asserts.
    // Reversing the restock of 10 therefore gives 7 - 10 = -3.
    ledger.SaveSale("P0101", redXl(), 3, 9, 0, 27, "红 XL", login.UserId, today, 1, -1, "", {}, {});
    ledger.SavePurchase("P0101", redXl(), 10, 5, 0, 0, "红 XL", 1, login.UserId, today, "", {}, {});
    TPdtBuyDetailFrm w;
    w.show();
    w.QueryPanel()->SetPeriod(today.addDays(-7), today);
    child(&w, "tbQuery")->click();
    ResultGrid *grid = w.Grid();
    choose(grid, 0);
    // Guards that row 0 is the restock and not another purchase row.
    ASSERT_EQ(cellOf(grid, 0, "商品编码"), QStringLiteral("P0101"));

    QString preview;
    TReversalDlg::Runner = [&](TReversalDlg &d) {
        preview = d.PreviewLabel()->text();
        d.ReasonBox()->setText(QStringLiteral("补货数量打错"));
        d.show();
        SaveScreenshot(&d, QStringLiteral("reversal-below-zero"));
        // The queued No answers the below-zero question, so the first click must book nothing.
        m_seam->answers = {false};
        d.OkButton()->click();
        EXPECT_EQ(m_seam->messages, QStringList{QStringLiteral("question:库存不足：当前库存 7，确认继续吗？")});
        EXPECT_EQ(d.result(), 0);
        EXPECT_EQ(d.ReversalId(), -1);
        EXPECT_EQ(PdtStockDao().ReadStock("P0101", redXl()).Count, 7);
        // Clearing here makes the final two messages the repeated question and then the success
        // notice.
        m_seam->messages.clear();
        m_seam->answers = {true};
        d.OkButton()->click();
        EXPECT_GT(d.ReversalId(), 0);
        return d.result();
    };
    child(&w, "tbReverse")->click();
    EXPECT_TRUE(preview.contains(QStringLiteral("库存数量：7 → -3"))) << preview.toStdString();
    EXPECT_TRUE(preview.contains(QStringLiteral("小于0"))) << preview.toStdString();
    ASSERT_EQ(m_seam->messages.size(), 2) << m_seam->messages.join('\n').toStdString();
    EXPECT_TRUE(m_seam->messages[1].startsWith(QStringLiteral("info:冲销成功"))) << m_seam->messages[1].toStdString();
    const PdtStockDao::Stock after = PdtStockDao().ReadStock("P0101", redXl());
    EXPECT_EQ(after.Count, -3);
    // The average price stays 5 after the reversal; only the count goes negative.
    EXPECT_DOUBLE_EQ(after.Price, 5);
}

LUMORA_ENGINES(ReversalWindowsTest);

} // namespace

/*
 * Tests the commission rule and the salesperson figures it is computed from.
 * SalesCommission::Commission is checked first as a plain function of mode, per-piece amount,
 * rate, pieces and sale amount. The fixture then adds two catalogue products and two employees
 * with logins, and books sales through PdtStockDao::SaveSale against each login's SysUserId. The
 * tests compare EmployeeDao's year, day and record queries, rendered as text by table(), with
 * GetMonthSales. They then feed the month totals into Commission. The last test round-trips the
 * salary settings through SysDao.
 */
#include "EmployeeDao.h"
#include "PdtStockDao.h"
#include "SalesCommission.h"
#include "StaffFixture.h"

#include <QDate>
#include <QSqlRecord>

namespace {

// The result of a statement, each row's columns joined by "|" with numbers
// in their shortest form (so "1.5" on both engines, never "1.50000").
QStringList table(const QString &sql)
{
    DbRows q = BaseDao().Select(sql);
    QStringList out;
    while (q.next()) {
        QStringList cells;
        // Every column of the row is rendered, so a changed column count or order in a query shows
        // up as a mismatch.
        for (int i = 0; i < q.record().count(); ++i) {
            const QVariant v = q.value(i);
            bool isNumber = false;
            const double d = v.toDouble(&isNumber);
            // The 'g' format with 15 significant digits prints 240.0 as "240" and 1499.98 without
            // trailing binary noise, so the engines agree.
            cells << (isNumber && v.typeId() != QMetaType::QString ? QString::number(d, 'g', 15) : v.toString());
        }
        out << cells.join('|');
    }
    return out;
}

TEST(SalesCommissionRule, EachModeAsTheShopChoseIt)
{
    struct Case
    {
        const char *mode;
        // Mode is matched by name; perPiece applies per piece and rate is a percentage of the
        // amount, as the cases below show.
        double perPiece, rate, pieces, amount, expected;
    };
    // Traces: 37 pieces × 2 = 74 and 1500 × 3% = 45. "None", an empty mode or a differently cased
    // name gives 0. 2.25 × 1.5 = 3.375, which becomes 3.38. 100 × 2.3% = 2.3. 0.2 × 2.5% = 0.005,
    // which becomes 0.01, so halves round up to the cent.
    const Case cases[] = {
        {"ByPdtCount", 2, 3, 37, 1500, 74},
        {"BySellAmount", 2, 3, 37, 1500, 45},
        {"None", 2, 3, 37, 1500, 0},
        {"", 2, 3, 37, 1500, 0},
        {"ByPdtCount", 1.5, 0, 2.25, 0, 3.38},          // 3.375 rounds up to the cent
        {"BySellAmount", 0, 2.3, 0, 100, 2.3},
        {"BySellAmount", 0, 2.5, 0, 0.2, 0.01},         // 0.005 rounds away from zero
        {"ByPdtCount", 2, 0, 0, 0, 0},
        {"bypdtcount", 2, 3, 37, 1500, 0},              // the short name is matched exactly
    };
    for (const Case &c : cases)
        EXPECT_DOUBLE_EQ(SalesCommission::Commission(QString::fromLatin1(c.mode), c.perPiece, c.rate, c.pieces, c.amount),
                         c.expected)
            << c.mode << " " << c.pieces << " " << c.amount;
}

class SalesPerformanceTest : public StaffTest
{
protected:
    void SetUp() override
    {
        // The early return stops the inserts when the base fixture has skipped the run, for
        // example when no database is available.
        StaffTest::SetUp();
        if (IsSkipped())
            return;
        BaseDao dao;
        // Both products are top-level (ParentCode "0"). "P03" is left out on purpose so that a
        // later test can book a code that is not in the catalogue.
        dao.InsertRow("ProductDefine", {"PdtCode", "ParentCode", "SortFlg", "Pdt_Name"}, {"P01", "0", 1, "连衣裙"});
        dao.InsertRow("ProductDefine", {"PdtCode", "ParentCode", "SortFlg", "Pdt_Name"}, {"P02", "0", 1, "围巾"});
        const EmployeeInfo e = employee(QStringLiteral("小王"));
        // Sales are booked against the SysUserId of the login, not the employee Id, so that is
        // what m_wang and m_li keep.
        m_wang = employeeLogin(e, "wang", QStringLiteral("pw"), 2).SysUserId;
        const EmployeeInfo f = employee(QStringLiteral("小李"));
        m_li = employeeLogin(f, "li", QStringLiteral("pw"), 2).SysUserId;
    }

    // A sale booked through the ledger, as the sale window books it.
    static void sell(const QString &code, const QString &style, const QString &styleName, double count, double price,
                     int saleId, const QDate &date)
    {
        // The amount is passed as count × price, so every booked sale's amount is exact in these
        // tests. saleId names the salesperson the sale counts for.
        PdtStockDao().SaveSale(code, style, count, price, 0, count * price, styleName, saleId, date, 1, -1,
                               QString(), {}, {});
    }

    // -1 until SetUp has given both employees a login.
    int m_wang = -1;
    int m_li = -1;
};

TEST_P(SalesPerformanceTest, ASalespersonWithoutSalesGetsTwelveZeroMonths)
{
    // Only Li sells, so Wang's rows must stay empty even though the month has a sale.
    sell("P01", "", "", 3, 10, m_li, QDate(2024, 5, 1));
    QStringList expected;
    for (int m = 1; m <= 12; ++m)
        expected << QStringLiteral("%1月|0|0|%1").arg(m);
    EXPECT_EQ(table(EmployeeDao().GetYearSalesSql(m_wang, 2024)), expected);
    const EmployeeDao::MonthSales none = EmployeeDao().GetMonthSales(m_wang, 2024, 5);
    EXPECT_EQ(none.PdtCount, 0);
    EXPECT_EQ(none.SellAmount, 0);
    // An employee without a login has no sales either.
    EXPECT_EQ(EmployeeDao().GetMonthSales(-1, 2024, 5).PdtCount, 0);
}

// Fractional pieces add up exactly; a product without style groups counts;
// the year's edges (Jan 1, Dec 31) and the months' last days fall in their
// own month; the neighbouring years and the other salesperson stay out.
TEST_P(SalesPerformanceTest, TheYearShowsEachMonthsPiecesAndAmount)
{
    // January holds 1.5 + 2.25 = 3.75 pieces and 150 + 90 = 240. February 29 checks a leap day.
    // December 31 gives 4 × 12.5 = 50. The 2023 and 2025 sales and Li's sale must stay out of
    // Wang's 2024.
    sell("P01", "1-3", QStringLiteral("红色 XL"), 1.5, 100, m_wang, QDate(2024, 1, 1));
    sell("P02", "", "", 2.25, 40, m_wang, QDate(2024, 1, 31));
    sell("P01", "1-3", QStringLiteral("红色 XL"), 1, 100, m_wang, QDate(2024, 2, 29));
    sell("P02", "", "", 4, 12.5, m_wang, QDate(2024, 12, 31));
    sell("P02", "", "", 7, 1, m_wang, QDate(2023, 12, 31));
    sell("P02", "", "", 7, 1, m_wang, QDate(2025, 1, 1));
    sell("P02", "", "", 9, 1, m_li, QDate(2024, 1, 15));

    const QStringList year = table(EmployeeDao().GetYearSalesSql(m_wang, 2024));
    ASSERT_EQ(year.size(), 12);
    EXPECT_EQ(year[0], QStringLiteral("1月|3.75|240|1"));
    EXPECT_EQ(year[1], QStringLiteral("2月|1|100|2"));
    EXPECT_EQ(year[2], QStringLiteral("3月|0|0|3"));
    EXPECT_EQ(year[11], QStringLiteral("12月|4|50|12"));

    const EmployeeDao::MonthSales jan = EmployeeDao().GetMonthSales(m_wang, 2024, 1);
    EXPECT_DOUBLE_EQ(jan.PdtCount, 3.75);
    EXPECT_DOUBLE_EQ(jan.SellAmount, 240);
    const EmployeeDao::MonthSales dec = EmployeeDao().GetMonthSales(m_wang, 2024, 12);
    EXPECT_DOUBLE_EQ(dec.PdtCount, 4);
    EXPECT_DOUBLE_EQ(dec.SellAmount, 50);
    // The 2025 sale that was excluded above is found when that month is asked for directly.
    EXPECT_DOUBLE_EQ(EmployeeDao().GetMonthSales(m_wang, 2025, 1).PdtCount, 7);
    EXPECT_DOUBLE_EQ(EmployeeDao().GetMonthSales(m_li, 2024, 1).SellAmount, 9);
}

TEST_P(SalesPerformanceTest, TheMonthByDayAndByRecord)
{
    sell("P01", "1-3", QStringLiteral("红色 XL"), 2, 100, m_wang, QDate(2024, 3, 31));
    sell("P02", "", "", 1.5, 20, m_wang, QDate(2024, 3, 1));
    sell("P02", "", "", 2.25, 20, m_wang, QDate(2024, 3, 1));
    sell("P03", "", "", 1, 5, m_wang, QDate(2024, 3, 2));   // a code the catalogue no longer has
    sell("P01", "1-3", QStringLiteral("红色 XL"), 5, 100, m_wang, QDate(2024, 4, 1));
    sell("P01", "1-3", QStringLiteral("红色 XL"), 5, 100, m_wang, QDate(2024, 2, 29));
    sell("P02", "", "", 5, 1, m_li, QDate(2024, 3, 1));

    // Day rows are month, day, pieces and amount. March 1 adds 1.5 + 2.25 = 3.75 pieces and 30 +
    // 45 = 75. The sales on April 1 and February 29 stay out.
    EXPECT_EQ(table(EmployeeDao().GetDaySalesSql(m_wang, 2024, 3)),
              QStringList({"3|1|3.75|75", "3|2|1|5", "3|31|2|200"}));
    // Records are not merged: both P02 sales appear on their own. P03 has an empty product name
    // because the catalogue lacks it. Style names show only where a style was booked.
    EXPECT_EQ(table(EmployeeDao().GetSaleRecordsSql(m_wang, 2024, 3)),
              QStringList({QStringLiteral("P02|围巾||1.5|30"), QStringLiteral("P02|围巾||2.25|45"),
                           QStringLiteral("P03|||1|5"), QStringLiteral("P01|连衣裙|红色 XL|2|200")}));
    EXPECT_TRUE(table(EmployeeDao().GetDaySalesSql(m_wang, 2024, 5)).isEmpty());
    EXPECT_TRUE(table(EmployeeDao().GetSaleRecordsSql(m_wang, 2024, 5)).isEmpty());

    // The month's figures are what the days add up to, and what the
    // commission is worked out from.
    const EmployeeDao::MonthSales march = EmployeeDao().GetMonthSales(m_wang, 2024, 3);
    // The month totals are 3.75 + 1 + 2 = 6.75 pieces and 75 + 5 + 200 = 280.
    EXPECT_DOUBLE_EQ(march.PdtCount, 6.75);
    EXPECT_DOUBLE_EQ(march.SellAmount, 280);
    // 6.75 × 2 = 13.5 by pieces, and 280 × 3% = 8.4 by amount.
    EXPECT_DOUBLE_EQ(SalesCommission::Commission("ByPdtCount", 2, 0, march.PdtCount, march.SellAmount), 13.5);
    EXPECT_DOUBLE_EQ(SalesCommission::Commission("BySellAmount", 0, 3, march.PdtCount, march.SellAmount), 8.4);
}

TEST_P(SalesPerformanceTest, AnAdministratorsSalesCountForHim)
{
    const AdminInfo boss = admin(QStringLiteral("老板"), "boss", QStringLiteral("pw"));
    ASSERT_GT(boss.SysUserId, 0);
    // 37 × 40.54 = 1499.98 is booked against the administrator's login, while Wang's sale on the
    // same day must not be added to it.
    sell("P01", "", "", 37, 40.54, boss.SysUserId, QDate(2024, 6, 30));
    sell("P01", "", "", 1, 10, m_wang, QDate(2024, 6, 30));
    const EmployeeDao::MonthSales june = EmployeeDao().GetMonthSales(boss.SysUserId, 2024, 6);
    EXPECT_DOUBLE_EQ(june.PdtCount, 37);
    EXPECT_DOUBLE_EQ(june.SellAmount, 1499.98);
    // Index 5 is June.
    EXPECT_EQ(table(EmployeeDao().GetYearSalesSql(boss.SysUserId, 2024))[5], QStringLiteral("6月|37|1499.98|6"));
    EXPECT_DOUBLE_EQ(SalesCommission::Commission("ByPdtCount", 2, 3, june.PdtCount, june.SellAmount), 74);
    // 1499.98 × 3% = 44.9994, which rounds to 45.00.
    EXPECT_DOUBLE_EQ(SalesCommission::Commission("BySellAmount", 2, 3, june.PdtCount, june.SellAmount), 45);
}

// Rates and amounts come back as typed, through the stored settings.
TEST_P(SalesPerformanceTest, CommissionSettingsKeepTheirDecimals)
{
    // The values include 12.345678901234 with 14 significant digits. They are compared with exact
    // equality, so storage must not round or truncate them.
    for (double rate : {2.3, 3.0, 2.5, 0.25, 12.345678901234}) {
        EmployeeSettingInfo info;
        info.SalaryAddType = 26;
        info.SalaryAddRate = rate;
        info.SalaryAddAmount = rate + 1;
        SysDao().SaveSalarySettings(info);
        EmployeeSettingInfo back;
        SysDao().LoadSalarySettings(back);
        EXPECT_EQ(back.SalaryAddType, 26);
        EXPECT_EQ(back.SalaryAddRate, rate);
        EXPECT_EQ(back.SalaryAddAmount, rate + 1);
    }
}

LUMORA_STAFF_ENGINES(SalesPerformanceTest);

} // namespace

#include "PayFigures.h"

#include <gtest/gtest.h>

namespace {

TEST(PayFiguresTest, CommissionFollowsTheModeCode)
{
    struct Case
    {
        int mode;
        double perPiece, rate, pieces, amount, expected;
    };
    const Case cases[] = {
        {PayFigures::ByPieceMode, 10, 5, 12, 800, 120},     // per piece × pieces
        {PayFigures::BySalesMode, 10, 5, 12, 800, 40},      // rate % of the sales amount
        {PayFigures::BySalesMode, 0, 3.3, 0, 333.33, 11},   // 10.99989 rounded to the cent
        {PayFigures::NoCommissionMode, 10, 5, 12, 800, 0},
        {-1, 10, 5, 12, 800, 0},                             // no mode chosen
        {PayFigures::ByPieceMode, 0.1, 0, 0.5, 0, 0.05},     // 0.05 exactly, not a binary residue
    };
    for (const Case &c : cases)
        EXPECT_DOUBLE_EQ(PayFigures::Commission(c.mode, c.perPiece, c.rate, c.pieces, c.amount), c.expected)
            << c.mode << " " << c.pieces;
    EXPECT_EQ(PayFigures::ModeShortName(25), "ByPdtCount");
    EXPECT_EQ(PayFigures::ModeShortName(26), "BySellAmount");
    EXPECT_EQ(PayFigures::ModeShortName(27), "");
}

TEST(PayFiguresTest, AbsenceIsTheBaseOfTheDaysMissedAndNothingWithoutWorkDays)
{
    struct Case
    {
        double base;
        int workDays, worked;
        double expected;
        const char *shown;
    };
    const Case cases[] = {
        {3000, 20, 18, 300, "300.00"},
        {3000, 0, 18, 0, "0"},       // work days not set
        {3000, -1, 0, 0, "0"},       // the year has no row
        {3000, 22, 22, 0, "0.00"},
        {1000, 3, 2, 333.33, "333.33"},
        {1000, 3, 1, 666.67, "666.67"},
        // More days worked than set: the extra days are paid at the same
        // daily rate (a negative deduction), never cut to 0.
        {3000, 20, 21, -150, "-150.00"},
        {1000, 3, 4, -333.33, "-333.33"},
    };
    for (const Case &c : cases) {
        const double absence = PayFigures::AbsenceDeduction(c.base, c.workDays, c.worked);
        EXPECT_DOUBLE_EQ(absence, c.expected) << c.workDays << " " << c.worked;
        EXPECT_EQ(PayFigures::ShowAbsence(absence, c.workDays), c.shown);
    }
}

TEST(PayFiguresTest, TheTotalAddsTheCommissionAndBonusAndTakesOffTheDeductions)
{
    EXPECT_DOUBLE_EQ(PayFigures::Total(3000, 120, 50, 200, 30, 300), 2640);
    EXPECT_EQ(PayFigures::ShowFigure(PayFigures::Total(3000, 120, 50, 200, 30, 300)), "2640");
    EXPECT_DOUBLE_EQ(PayFigures::Total(0.1, 0.2, 0, 0, 0, 0), 0.3);
    EXPECT_EQ(PayFigures::ShowFigure(PayFigures::Total(1000.1, 0.2, 0, 0, 0, 0)), "1000.3");
    EXPECT_DOUBLE_EQ(PayFigures::Total(100, 0, 0, 150, 0, 0), -50);
    EXPECT_EQ(PayFigures::ShowFigure(0), "0");
}

TEST(PayFiguresTest, AFigureIsShownWholeNeverInExponentForm)
{
    // What the pay tab puts into its boxes must read back as the same number
    // through the boxes' key filter: digits, one point, two decimals.
    const struct
    {
        double value;
        const char *shown;
    } cases[] = {
        {1.0787e15, "1078700000000000"}, {99999999999999.0 * 1078.7 * 0.01, "1078699999999989.25"},
        {1e9, "1000000000"},             {12.5, "12.5"},
        {-150, "-150"},                  {0.004, "0"},
        {-0.004, "0"},                   {2640.105, "2640.11"},
        {1e-7, "0"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(PayFigures::ShowFigure(c.value), c.shown) << c.value;
}

TEST(PayFiguresTest, TheHintSaysHowTheMonthsDaysWereCounted)
{
    EXPECT_EQ(PayFigures::DaysWorkedHint(7, {{"旷工", 1}}),
              "考勤 8 天，计入上班天数 7 天；不计：旷工 1 天。");
    EXPECT_EQ(PayFigures::DaysWorkedHint(18, {{"请假", 2}, {"休息", 4}}),
              "考勤 24 天，计入上班天数 18 天；不计：请假 2 天、休息 4 天。");
    EXPECT_EQ(PayFigures::DaysWorkedHint(18, {}),
              "考勤 18 天，全部计入上班天数（请假、旷工、休息不计）。");
}

} // namespace

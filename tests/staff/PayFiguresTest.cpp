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
        {3000, 20, 21, 0, "0.00"}, // more days than required: no absence, no bonus either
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

} // namespace

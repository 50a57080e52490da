/*
 * Checks the MoneyEntry helpers that work without widgets: which party a money type needs, and how
 * typed or worked-out amounts are read, rounded to the cent and refused with a message built from
 * the field's caption.
 */
#include "MoneyEntry.h"

#include <gtest/gtest.h>

namespace {

using MoneyEntry::Party;

// Types 42 and 39 need a client, and 43 and 40 a supplier. Every other type tried, −1 included,
// needs none and so has an empty missing-party message.
TEST(MoneyEntryTest, SettlementTypesNameTheirParty)
{
    EXPECT_EQ(MoneyEntry::PartyOf(42), Party::Client);
    EXPECT_EQ(MoneyEntry::PartyOf(39), Party::Client);
    EXPECT_EQ(MoneyEntry::PartyOf(43), Party::Supplier);
    EXPECT_EQ(MoneyEntry::PartyOf(40), Party::Supplier);
    for (int other : {6, 9, 10, 19, 24, 41, -1})
        EXPECT_EQ(MoneyEntry::PartyOf(other), Party::None) << other;
    EXPECT_TRUE(MoneyEntry::MissingParty(Party::Client).contains("客户"));
    EXPECT_TRUE(MoneyEntry::MissingParty(Party::Supplier).contains("供应商"));
    EXPECT_TRUE(MoneyEntry::MissingParty(Party::None).isEmpty());
}

// The refusals show that the caption's trailing colon is dropped: "收入金额：" yields "收入金额必须大于0!".
// Blank input, a lone sign or point, and amounts that round to 0.00 all get the given empty
// message. 999999999.99 is accepted and 1000000000 is refused as too large.
TEST(MoneyEntryTest, AnAmountIsReadOnceToTheCentAndRefusedByItsField)
{
    const QString caption = "收入金额：", empty = "您还未输入收入金额";
    struct Case
    {
        const char *typed;
        double value;
        QString refusal;
    };
    const Case cases[] = {
        {"4", 4, ""},
        {" 12.5 ", 12.5, ""},
        {"1.005", 1.01, ""},      // half a cent rounds away from zero
        {"", 0, empty},
        {"   ", 0, empty},
        {"-", 0, empty},
        {".", 0, empty},
        {"0", 0, empty},
        {"0.004", 0, empty},      // rounds to 0.00
        {"-0.001", 0, empty},
        {"-5", -5, "收入金额必须大于0!"},
        {"999999999.99", 999999999.99, ""},
        {"1000000000", 1e9, "收入金额数值过大,请检查输入!"},
    };
    for (const Case &c : cases) {
        const MoneyEntry::Amount a = MoneyEntry::ReadAmount(c.typed, caption, empty);
        EXPECT_DOUBLE_EQ(a.value, c.value) << c.typed;
        EXPECT_EQ(a.refusal, c.refusal) << c.typed;
    }
}

// A part such as a bonus may be left blank, be a lone sign or be 0, and then reads as 0; a
// negative or too large figure is refused by the caption's name.
TEST(MoneyEntryTest, APartOfAPayMayBeEmptyOrZeroButNotNegativeOrHuge)
{
    struct Case
    {
        const char *typed;
        double value;
        QString refusal;
    };
    const Case cases[] = {
        {"", 0, ""},   {"-", 0, ""},       {"0", 0, ""},
        {"30", 30, ""}, {"-0.01", -0.01, "本月奖金不能小于0!"},
        {"2000000000", 2e9, "本月奖金数值过大,请检查输入!"},
    };
    for (const Case &c : cases) {
        const MoneyEntry::Amount a = MoneyEntry::ReadPart(c.typed, "本月奖金:");
        EXPECT_DOUBLE_EQ(a.value, c.value) << c.typed;
        EXPECT_EQ(a.refusal, c.refusal) << c.typed;
    }
}

// CheckPart rounds a worked-out figure to the cent and returns that value even when it refuses it.
// Sign::Any lets a negative figure through, but the size bound still holds for negatives.
TEST(MoneyEntryTest, AWorkedOutPartIsCheckedAsTheNumberItIs)
{
    using Sign = FigureBounds::Sign;
    const struct
    {
        double figure;
        Sign sign;
        double value;
        QString refusal;
    } cases[] = {
        {1.0787e15, Sign::NotNegative, 1.0787e15, "提成金额数值过大,请检查输入!"},
        {999999999.994, Sign::NotNegative, 999999999.99, ""},
        {53.935, Sign::NotNegative, 53.94, ""},
        {-176.4705882, Sign::Any, -176.47, ""}, // extra days paid: a negative absence deduction
        {-176.4705882, Sign::NotNegative, -176.47, "提成金额不能小于0!"},
        {-2e9, Sign::Any, -2e9, "提成金额数值过大,请检查输入!"},
    };
    for (const auto &c : cases) {
        const MoneyEntry::Amount a = MoneyEntry::CheckPart(c.figure, "提成金额:", c.sign);
        EXPECT_DOUBLE_EQ(a.value, c.value) << c.figure;
        EXPECT_EQ(a.refusal, c.refusal) << c.figure;
    }
    // A total held as a number: nothing (not a number) or 0.00 is empty.
    const QString empty = "工资支付金额为空！";
    EXPECT_EQ(MoneyEntry::CheckAmount(std::nullopt, "工资总支出:", empty).refusal, empty);
    EXPECT_EQ(MoneyEntry::CheckAmount(0.004, "工资总支出:", empty).refusal, empty);
    EXPECT_EQ(MoneyEntry::CheckAmount(1e12, "工资总支出:", empty).refusal, "工资总支出数值过大,请检查输入!");
    EXPECT_DOUBLE_EQ(MoneyEntry::CheckAmount(2640.004, "工资总支出:", empty).value, 2640);
}

} // namespace

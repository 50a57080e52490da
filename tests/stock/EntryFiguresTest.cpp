#include "TradeFigures.h"

#include <gtest/gtest.h>

namespace {

TEST(EntryFiguresTest, FieldsThatHoldNoNumber)
{
    const struct
    {
        const char *text;
        std::optional<double> value;
    } cases[] = {
        {"", std::nullopt}, {"  ", std::nullopt},  {"-", std::nullopt}, {".", std::nullopt},
        {"-.", std::nullopt}, {"abc", std::nullopt}, {"5", 5.0},       {" 5 ", 5.0},
        {"5.", 5.0},        {".5", 0.5},           {"-.25", -0.25},    {"0", 0.0},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(TradeFigures::Read(QString::fromLatin1(c.text)), c.value) << '"' << c.text << '"';
        EXPECT_EQ(TradeFigures::ReadOrZero(QString::fromLatin1(c.text)), c.value.value_or(0)) << c.text;
    }
}

TEST(EntryFiguresTest, TotalsPerKindInCents)
{
    EXPECT_EQ(TradeFigures::Total(TradeKind::Purchase, 5, 10, 10), 60);
    EXPECT_EQ(TradeFigures::Total(TradeKind::SupplierReturn, 8, 2, 1), 15);
    EXPECT_EQ(TradeFigures::Total(TradeKind::Sale, 9, 4, 2), 34);
    EXPECT_EQ(TradeFigures::Total(TradeKind::ClientReturn, 9, 1, 1), 10);
    // Float residues never show or book a phantom cent.
    EXPECT_EQ(TradeFigures::Total(TradeKind::Purchase, 0.1, 3, 0), 0.3);
    EXPECT_EQ(TradeFigures::Total(TradeKind::Sale, 1.005, 1, 0), 1.01);
    EXPECT_EQ(TradeFigures::Open(0.3, 0.1 + 0.2), 0);
    EXPECT_EQ(TradeFigures::Open(60, 40), 20);
}

} // namespace

/*
 * Checks the arithmetic behind the trade entry screens without any screen or database.
 * TradeFigures reads typed text and computes cent-rounded totals and open amounts per trade kind.
 * FigureBounds words refusals for out-of-range figures, tests a quantity against stock and phrases
 * the low-stock question.
 */
#include "FigureBounds.h"
#include "TradeFigures.h"

#include <cmath>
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
    // Blanks, a lone sign or point, or letters read as no number, which ReadOrZero turns into 0;
    // digits on either side of the point suffice, so "-.25" gives -0.25.
    for (const auto &c : cases) {
        EXPECT_EQ(TradeFigures::Read(QString::fromLatin1(c.text)), c.value) << '"' << c.text << '"';
        EXPECT_EQ(TradeFigures::ReadOrZero(QString::fromLatin1(c.text)), c.value.value_or(0)) << c.text;
    }
}

TEST(EntryFiguresTest, TotalsPerKindInCents)
{
    // The extra cost is added for purchases and client returns and subtracted for supplier returns
    // and sales: 5 × 10 + 10 = 60, 9 × 4 − 2 = 34.
    EXPECT_EQ(TradeFigures::Total(TradeKind::Purchase, 5, 10, 10), 60);
    EXPECT_EQ(TradeFigures::Total(TradeKind::SupplierReturn, 8, 2, 1), 15);
    EXPECT_EQ(TradeFigures::Total(TradeKind::Sale, 9, 4, 2), 34);
    EXPECT_EQ(TradeFigures::Total(TradeKind::ClientReturn, 9, 1, 1), 10);
    // Float residues never show or book a phantom cent.
    EXPECT_EQ(TradeFigures::Total(TradeKind::Purchase, 0.1, 3, 0), 0.3);
    // The double for 1.005 lies just below it, yet the total is 1.01, so the rounding absorbs such
    // residues instead of rounding the raw product.
    EXPECT_EQ(TradeFigures::Total(TradeKind::Sale, 1.005, 1, 0), 1.01);
    EXPECT_EQ(TradeFigures::Open(0.3, 0.1 + 0.2), 0);
    EXPECT_EQ(TradeFigures::Open(60, 40), 20);
}

} // namespace

namespace {

using FigureBounds::Sign;

TEST(EntryFiguresTest, BoundsOfTypedFiguresNameTheirField)
{
    const struct
    {
        const char *caption;
        double value;
        Sign sign;
        const char *refusal; // empty: accepted
    } cases[] = {
        {"采购数量：", 1, Sign::Positive, ""},
        {"采购数量：", 0.01, Sign::Positive, ""},
        {"采购数量：", 0, Sign::Positive, "采购数量必须大于0!"},
        {"采购数量：", -3, Sign::Positive, "采购数量必须大于0!"},
        {"采购价格：", 0, Sign::NotNegative, ""},
        {"采购价格：", -0.01, Sign::NotNegative, "采购价格不能小于0!"},
        {"采购价格：", 1e20, Sign::NotNegative, "采购价格数值过大,请检查输入!"},
        {"采购价格：", 999999999.99, Sign::NotNegative, ""},
        {"采购价格：", 1e9, Sign::NotNegative, "采购价格数值过大,请检查输入!"},
        {"额外费用:", -5, Sign::Any, ""},
        {"额外费用:", -1e9, Sign::Any, "额外费用数值过大,请检查输入!"},
        {"实付:", 1e9, Sign::Any, "实付数值过大,请检查输入!"},
        // The sign is named before the size.
        {"损耗数量：", -1e12, Sign::Positive, "损耗数量必须大于0!"},
        {"库存数量：", 0, Sign::NotNegative, ""},
    };
    // The refusal names the field by its caption without the trailing colon. Sign is checked
    // first, then magnitude, so 999999999.99 passes while 1e9 and -1e9 are refused.
    for (const auto &c : cases)
        EXPECT_EQ(FigureBounds::TypedRefusal(QString::fromUtf8(c.caption), c.value, c.sign),
                  QString::fromUtf8(c.refusal))
            << c.caption << " " << c.value;
    EXPECT_EQ(FigureBounds::TypedRefusal("数量", std::nan(""), Sign::Any), "数量数值过大,请检查输入!");
}

TEST(EntryFiguresTest, BoundsOfTotalsAndTheStockQuestion)
{
    EXPECT_EQ(FigureBounds::TotalRefusal("总采购额:", 999999999999.99), "");
    EXPECT_EQ(FigureBounds::TotalRefusal("总采购额:", -999999999999.99), "");
    EXPECT_EQ(FigureBounds::TotalRefusal("总采购额:", 1e12), "总采购额数值过大,请检查输入!");
    EXPECT_EQ(FigureBounds::TotalRefusal("销售收入:", -1e15), "销售收入数值过大,请检查输入!");

    // Equal amounts, even with float residue, are no shortfall; 0.01 over is one, as is any
    // positive quantity against zero or negative stock.
    EXPECT_FALSE(FigureBounds::ExceedsStock(10, 10));
    EXPECT_FALSE(FigureBounds::ExceedsStock(0.3, 0.1 + 0.2));
    EXPECT_FALSE(FigureBounds::ExceedsStock(0.3, 0.29999999999999999));
    EXPECT_TRUE(FigureBounds::ExceedsStock(10.01, 10));
    EXPECT_TRUE(FigureBounds::ExceedsStock(1, 0));
    EXPECT_TRUE(FigureBounds::ExceedsStock(1, -2));
    // Stock prints with at most two decimals and no leading zero, so 0.5 shows as .5.
    EXPECT_EQ(FigureBounds::StockShortQuestion(10), "库存不足：当前库存 10，确认继续吗？");
    EXPECT_EQ(FigureBounds::StockShortQuestion(0), "库存不足：当前库存 0，确认继续吗？");
    EXPECT_EQ(FigureBounds::StockShortQuestion(0.5), "库存不足：当前库存 .5，确认继续吗？");
    EXPECT_EQ(FigureBounds::StockShortQuestion(-2.333), "库存不足：当前库存 -2.33，确认继续吗？");
}

} // namespace

/*
 * Table-driven tests of the InputChecks functions. They cover per-key filters that judge one key
 * given the current text and caret, FilterInsertion, which applies a key filter to pasted text
 * character by character, and whole-value checks for mobile numbers, email addresses, phone
 * numbers, server addresses, missing names and optional fields. Each case pairs an input with the
 * expected answer, and failures print the input.
 */
#include "InputChecks.h"

#include <gtest/gtest.h>

using namespace InputChecks;

namespace {

// One key press: the filter under test, the text already in the field, the caret position where
// the key lands, the key itself, and whether the filter should accept it.
struct KeyCase
{
    KeyFilter filter;
    const char *text;
    int caret;
    char key;
    bool accepted;
};

TEST(InputChecks, KeyFiltersAcceptAndRejectAsDocumented)
{
    // The decimal filter allows at most two digits after the point, one point, and a minus sign
    // only at caret 0 in text that is not already negative.
    const KeyCase cases[] = {
        {DecimalKeyFilter, "12.34", 5, '5', false},  // two decimals already typed
        {DecimalKeyFilter, "12.3", 4, '4', true},
        {DecimalKeyFilter, "12.34", 1, '9', true},   // before the point
        {DecimalKeyFilter, "12.3", 2, '.', false},   // a second point
        {DecimalKeyFilter, "12", 2, '.', true},
        {DecimalKeyFilter, "12", 0, '-', true},
        {DecimalKeyFilter, "12", 1, '-', false},     // not at the start
        {DecimalKeyFilter, "-12", 0, '-', false},    // already negative
        {DecimalKeyFilter, "12", 2, 'a', false},
        {DecimalKeyFilter, "12", 2, ',', false},
        {DigitKeyFilter, "1", 1, '7', true},
        {DigitKeyFilter, "1", 1, '-', false},
        {PhoneKeyFilter, "010", 3, '-', true},
        {PhoneKeyFilter, "010", 3, ' ', false},
        {EmailKeyFilter, "a", 1, '+', true},
        {EmailKeyFilter, "a", 1, '@', true},
        {EmailKeyFilter, "a", 1, '_', true},
        {EmailKeyFilter, "a", 1, ' ', false},
        {EmailKeyFilter, "a", 1, '#', false},
        {HostKeyFilter, "smtp", 4, '.', true},
        {HostKeyFilter, "smtp", 4, '@', false},
        {HostKeyFilter, "smtp", 4, ':', false},
    };
    for (const KeyCase &c : cases)
        EXPECT_EQ(c.filter(QString::fromUtf8(c.text), c.caret, QLatin1Char(c.key)), c.accepted)
            << c.text << " caret " << c.caret << " key " << c.key;
    // Filters are given a non-ASCII character and with an empty text and caret 0 they must reject
    // it.
    EXPECT_FALSE(DigitKeyFilter(QString(), 0, QChar(0x4e2d)));
    EXPECT_FALSE(EmailKeyFilter(QString(), 0, QChar(0x4e2d)));
}

TEST(InputChecks, PastedTextIsFilteredAsIfTyped)
{
    int caret = 0;
    // Starting empty, each pasted character is judged against the text built so far, so the third
    // decimal and the letter are dropped. The caret ends after the six accepted characters.
    EXPECT_EQ(FilterInsertion(DecimalKeyFilter, QString(), caret, QStringLiteral("-12.345a")),
              QStringLiteral("-12.34"));
    EXPECT_EQ(caret, 6);
    caret = 2;
    // With the caret after "12" in "12.5": '-' is refused because it is not at the start, '3'
    // gives "123.5", '.' is refused as a second point, and '4' gives "1234.5". The whole resulting
    // text is returned.
    EXPECT_EQ(FilterInsertion(DecimalKeyFilter, QStringLiteral("12.5"), caret, QStringLiteral("-3.4")),
              QStringLiteral("1234.5"));
    caret = 0;
    // The phone filter keeps the digits and the dash and drops the parentheses and the blank.
    EXPECT_EQ(FilterInsertion(PhoneKeyFilter, QString(), caret, QStringLiteral("(010) 8888-1234")),
              QStringLiteral("0108888-1234"));
}

TEST(InputChecks, MobileNumbers)
{
    // Among 11-digit numbers starting with 1, second digits 3, 4, 6 and 9 pass while 2 and 0 fail.
    // Wrong lengths, a letter and empty text all fail.
    const std::pair<const char *, bool> cases[] = {
        {"13912345678", true}, {"14712345678", true}, {"16612345678", true}, {"19912345678", true},
        {"12912345678", false}, {"10912345678", false}, {"23912345678", false},
        {"1391234567", false}, {"139123456789", false}, {"1391234567a", false}, {"", false},
    };
    for (const auto &[text, ok] : cases)
        EXPECT_EQ(IsMobileNumber(QString::fromUtf8(text)), ok) << text;
}

TEST(InputChecks, EmailPhoneAndServerChecks)
{
    // Rejected examples include a missing local part or domain, a leading or trailing dot, a
    // second '@', and a domain without a dot.
    const std::pair<const char *, bool> emails[] = {
        {"shop@example.com", true}, {"a.b+tag@mail.example.cn", true}, {"", false},
        {"@example.com", false}, {"shop@example.com.", false}, {".shop@example.com", false},
        {"shop@", false}, {"shopexample.com", false}, {"shop@example", false},
        {"shop@ex@ample.com", false}, {"first.last@localhost", false},
    };
    for (const auto &[text, ok] : emails)
        EXPECT_EQ(IsEmailAddress(QString::fromUtf8(text)), ok) << text;

    // An empty phone number is accepted, but a dash needs digits on both sides.
    EXPECT_TRUE(IsPhoneNumber(QString()));
    EXPECT_TRUE(IsPhoneNumber(QStringLiteral("010-88881234")));
    EXPECT_FALSE(IsPhoneNumber(QStringLiteral("-88881234")));
    EXPECT_FALSE(IsPhoneNumber(QStringLiteral("010-")));

    EXPECT_TRUE(IsServerAddress(QStringLiteral("smtp.example.com")));
    EXPECT_FALSE(IsServerAddress(QStringLiteral(".example.com")));
    EXPECT_FALSE(IsServerAddress(QStringLiteral("smtp.example.")));
}

} // namespace

TEST(InputChecks, MissingNamesAndOptionalFields)
{
    // Empty text, a lone "0" and blanks-only text count as missing. A blank before the 0, a second
    // 0, or any other character counts as a name.
    const std::pair<const char *, bool> names[] = {
        {"", true}, {"0", true}, {"   ", true}, {"\t", true}, {" 0", false}, {"00", false}, {"王", false},
    };
    for (const auto &[text, missing] : names)
        EXPECT_EQ(IsNameMissing(QString::fromUtf8(text)), missing) << text;

    // An optional field is checked only when it holds more than blanks, and
    // then as typed (a blank after a number breaks it).
    const std::pair<const char *, bool> mobiles[] = {
        {"", false}, {"  ", false}, {"13912345678", false}, {"13912345678 ", true}, {"12912345678", true},
    };
    // GivenButNot is true only for text that holds more than blanks and fails the check, which is
    // applied to the text as typed, so a trailing blank makes a valid number refused.
    for (const auto &[text, refused] : mobiles)
        EXPECT_EQ(GivenButNot(QString::fromUtf8(text), IsMobileNumber), refused) << text;
}

/*
 * Tests TextCipher: the DES block routine in ECB mode against fixed key, plain and cipher triples,
 * and GBK conversion in both directions. It also tests EncryptText and DecryptText, which turn
 * text into a string of three-digit groups covering whole 8-byte blocks. The empty string, a
 * second key and the ways malformed digit strings are rejected are covered too.
 */
#include "TextCipher.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace TextCipher;

namespace {

// The hex must not decode to more bytes than Key holds; fewer bytes leave the rest of the key
// zero.
Key keyFromHex(const char *hex)
{
    const QByteArray bytes = QByteArray::fromHex(hex);
    Key key{};
    std::copy(bytes.begin(), bytes.end(), key.begin());
    return key;
}

TEST(TextCipher, DesEcbMatchesPublishedVectors)
{
    struct Vector
    {
        const char *key, *plain, *cipher;
    };
    const Vector vectors[] = {
        {"133457799BBCDFF1", "0123456789ABCDEF", "85E813540F0AB405"},
        {"0E329232EA6D0D73", "8787878787878787", "0000000000000000"},
    };
    for (const Vector &v : vectors) {
        const QByteArray plain = QByteArray::fromHex(v.plain);
        const QByteArray cipher = DesEcb(plain, keyFromHex(v.key), true);
        EXPECT_EQ(cipher.toHex().toUpper(), QByteArray(v.cipher));
        // Deciphering with the same key must give back the plain bytes.
        EXPECT_EQ(DesEcb(cipher, keyFromHex(v.key), false), plain);
    }
}

TEST(TextCipher, ConvertsThroughGbk)
{
    EXPECT_EQ(ToGbk(QStringLiteral("中文")).toHex(), QByteArray("d6d0cec4"));
    EXPECT_EQ(ToGbk(QStringLiteral("Ab1")), QByteArray("Ab1"));
    // Code page 936 writes the euro sign as one byte, which GB18030 rejects.
    EXPECT_EQ(ToGbk(QStringLiteral("pw€")).toHex(), QByteArray("707780"));
    QString text;
    ASSERT_TRUE(FromGbk(QByteArray::fromHex("707780"), text));
    EXPECT_EQ(text, QStringLiteral("pw€"));
}

TEST(TextCipher, EmptyTextGivesEmptyDigits)
{
    EXPECT_EQ(EncryptText(QString()), QString());
    EXPECT_EQ(DecryptText(QString()), QString());
}

TEST(TextCipher, DigitsComeInThreeDigitGroupsOfWholeBlocks)
{
    // Each group is three digits from 120 to 383, and the whole string is nothing but such groups.
    const QRegularExpression groups(QStringLiteral("^(?:1[2-9][0-9]|2[0-9][0-9]|3[0-7][0-9]|38[0-3])+$"));
    struct Case
    {
        QString text;
        int digits;
    };
    // Eight bytes fill one block, giving 8 × 3 = 24 digits. "a" is padded up to one block, and
    // "123456789", nine bytes, needs two blocks, so 48 digits.
    const Case cases[] = {
        {QStringLiteral("a"), 24},          {QStringLiteral("12345678"), 24},
        {QStringLiteral("123456789"), 48},  {QStringLiteral("中文密码"), 24},   // 8 GBK bytes
        {QStringLiteral("中文密码x"), 48},  {QStringLiteral("中"), 24},
    };
    for (const Case &c : cases) {
        const QString digits = EncryptText(c.text);
        EXPECT_EQ(digits.size(), c.digits) << c.text.toStdString();
        EXPECT_TRUE(groups.match(digits).hasMatch()) << digits.toStdString();
    }
}

TEST(TextCipher, RoundTripsAsciiChineseAndBoundaries)
{
    // The ASCII entries sit at 7, 8 and 9 bytes, one short of a block, exactly one block, and one
    // past it.
    const QString texts[] = {
        QStringLiteral("a"), QStringLiteral("1234567"), QStringLiteral("12345678"),
        QStringLiteral("123456789"), QStringLiteral("中文密码"), QStringLiteral("中文密码x"),
        QStringLiteral("x中文密码"), QStringLiteral("P@ss w0rd'%\\--"),
        QStringLiteral("多字节与 ASCII 混合的一段较长文字, 跨越多个分组"),
        QStringLiteral("emoji 😀 and 𠀀"),  // outside GBK, still kept
    };
    for (const QString &t : texts)
        EXPECT_EQ(DecryptText(EncryptText(t)), t) << t.toStdString();
}

TEST(TextCipher, DifferentKeysGiveDifferentDigits)
{
    const Key other = keyFromHex("0102030405060708");
    // The same text under another key gives other digits, and only that key recovers it.
    EXPECT_NE(EncryptText(QStringLiteral("secret"), other), EncryptText(QStringLiteral("secret")));
    EXPECT_EQ(DecryptText(EncryptText(QStringLiteral("secret"), other), other), QStringLiteral("secret"));
}

TEST(TextCipher, MalformedDigitsDecipherToEmpty)
{
    // "password" is eight bytes, one block, so good is 24 digits and good.left(21) keeps seven
    // groups.
    const QString good = EncryptText(QStringLiteral("password"));
    const QString malformed[] = {
        QStringLiteral("abc"),
        QStringLiteral("12"),
        good.left(21),                                   // seven bytes: not a whole block
        good.left(21) + QStringLiteral("x1a"),           // not digits
        good.left(21) + QStringLiteral("+12"),
        good.left(21) + QStringLiteral(" 12"),
        QString(24, QLatin1Char('-')),
    };
    for (const QString &m : malformed) {
        EXPECT_EQ(DecryptText(m), QString()) << m.toStdString();
        // TryDecryptText is only expected to report failure for strings of at least three
        // characters; shorter ones are left out of that check.
        if (m.size() >= 3) {
            EXPECT_FALSE(TryDecryptText(m).has_value()) << m.toStdString();
        }
    }
    // Empty and "0" both read through TryDecryptText as an empty value that is present, not as a
    // failure.
    EXPECT_EQ(TryDecryptText(QString()), QString());
    EXPECT_EQ(TryDecryptText(QStringLiteral("0")), QString());   // "0": not set
    // Trailing digits that do not fill a group are ignored, as the group count is length / 3.
    EXPECT_EQ(DecryptText(good + QStringLiteral("1")), QStringLiteral("password"));
}

} // namespace

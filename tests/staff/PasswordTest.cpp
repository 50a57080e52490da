/*
 * Unit tests, needing no database, for PasswordEntry::Read and PasswordHash. Read turns the two
 * password boxes into a kind of change and the password to store. PasswordHash::Hash produces a
 * four-part text, scheme$iterations$salt$hash, which Verify checks. The entry cases pin the rule
 * that a "0" in either box, with the other empty or also "0", means an empty password, while two
 * empty boxes mean no change. The hash cases cover the format, a fresh salt on every call, a
 * published PBKDF2 vector and the refusal of malformed texts.
 */
#include "PasswordEntry.h"
#include "PasswordHash.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

TEST(PasswordEntryTest, TheTwoBoxesAfterTheZeroRule)
{
    using K = PasswordEntry::Kind;
    // Each row gives both boxes, the expected kind and the password Read must report; Password is
    // empty for every kind except Set.
    const struct
    {
        const char *first;
        const char *second;
        K kind;
        const char *password;
    } cases[] = {
        {"", "", K::Unchanged, ""},
        {"0", "0", K::SetEmpty, ""},
        {"0", "", K::SetEmpty, ""},
        {"", "0", K::SetEmpty, ""},
        {"abc", "abc", K::Set, "abc"},
        {"abc", "abd", K::Mismatch, ""},
        {"abc", "", K::Mismatch, ""},
        {"", "abc", K::Mismatch, ""},
        {"0", "abc", K::Mismatch, ""},
        {"00", "00", K::Set, "00"},
        {"00", "0", K::Mismatch, ""},
        // Never trimmed: blanks are part of the password.
        {" pw ", " pw ", K::Set, " pw "},
        {" pw", "pw", K::Mismatch, ""},
        {" ", " ", K::Set, " "},
        {" 0", " 0", K::Set, " 0"},
        {"密码'%\\", "密码'%\\", K::Set, "密码'%\\"},
    };
    for (const auto &c : cases) {
        const PasswordEntry e = PasswordEntry::Read(QString::fromUtf8(c.first), QString::fromUtf8(c.second));
        EXPECT_EQ(e.kind, c.kind) << c.first << " / " << c.second;
        EXPECT_EQ(e.Password, QString::fromUtf8(c.password)) << c.first << " / " << c.second;
    }
}

TEST(PasswordEntryTest, WhatTheRecordIsToldToStore)
{
    // LoginPass() gives nullopt for Unchanged (leave the stored value alone), an empty string for
    // SetEmpty and the typed text for Set.
    EXPECT_EQ(PasswordEntry::Read("", "").LoginPass(), std::nullopt);
    EXPECT_EQ(PasswordEntry::Read("0", "0").LoginPass(), std::optional<QString>(QString()));
    EXPECT_EQ(PasswordEntry::Read("x y", "x y").LoginPass(), std::optional<QString>(QStringLiteral("x y")));
}

TEST(PasswordHashTest, AHashCarriesItsSchemeIterationsAndSalt)
{
    const QString stored = PasswordHash::Hash(QStringLiteral("secret"));
    const QStringList parts = stored.split('$');
    ASSERT_EQ(parts.size(), 4) << stored.toStdString();
    EXPECT_EQ(parts.at(0), QStringLiteral("pbkdf2-sha256"));
    // The iteration field matches DefaultIterations, which must be at least 100000.
    EXPECT_EQ(parts.at(1).toInt(), PasswordHash::DefaultIterations());
    EXPECT_GE(PasswordHash::DefaultIterations(), 100000);
    // The salt decodes from base64 to 16 bytes, and the derived key to 32 bytes, the size of one
    // SHA-256 output.
    EXPECT_EQ(QByteArray::fromBase64(parts.at(2).toLatin1()).size(), 16);
    EXPECT_EQ(QByteArray::fromBase64(parts.at(3).toLatin1()).size(), 32);
    EXPECT_FALSE(stored.contains(QStringLiteral("secret")));
    EXPECT_TRUE(PasswordHash::IsHashed(stored));
}

TEST(PasswordHashTest, SamePasswordNeverTheSameTextAndOnlyItVerifies)
{
    // The list includes a null string, a blank and "0", so each must hash and verify distinctly
    // from all the others.
    const QStringList passwords = {QString(), QStringLiteral(" "), QStringLiteral("pw"), QStringLiteral(" pw "),
                                   QStringLiteral("密码'%\\--"), QStringLiteral("0")};
    for (const QString &pw : passwords) {
        const QString a = PasswordHash::Hash(pw);
        const QString b = PasswordHash::Hash(pw);
        // Two hashes of one password differ because each call draws a new salt, yet both verify.
        EXPECT_NE(a, b) << pw.toStdString();
        EXPECT_TRUE(PasswordHash::Verify(pw, a)) << pw.toStdString();
        EXPECT_TRUE(PasswordHash::Verify(pw, b)) << pw.toStdString();
        for (const QString &other : passwords)
            if (other != pw) {
                EXPECT_FALSE(PasswordHash::Verify(other, a)) << other.toStdString() << " for " << pw.toStdString();
            }
    }
}

TEST(PasswordHashTest, TheStoredIterationCountIsTheOneUsed)
{
    // A hash made with another count (an older or newer default) still verifies.
    const QString stored = PasswordHash::Hash(QStringLiteral("pw"));
    // parts is kept for the last check, which alters only the iteration field of this hash.
    QStringList parts = stored.split('$');
    // Known PBKDF2-HMAC-SHA256 vector: "password" / "salt", 1 iteration.
    const QString vector = QStringLiteral("pbkdf2-sha256$1$") + QString::fromLatin1(QByteArray("salt").toBase64())
                           + '$'
                           + QString::fromLatin1(QByteArray::fromHex("120fb6cffcf8b32c43e7225256c4f837"
                                                                     "a86548c92ccc35480805987cb70be17b")
                                                     .toBase64());
    // Verify takes the count 1 from the text, not the default, so the vector checks out, and one
    // changed letter fails.
    EXPECT_TRUE(PasswordHash::Verify(QStringLiteral("password"), vector));
    EXPECT_FALSE(PasswordHash::Verify(QStringLiteral("passwore"), vector));
    // Raising the count by one while keeping the same salt and hash must fail, which shows the
    // stored count drives the derivation.
    parts[1] = QString::number(PasswordHash::DefaultIterations() + 1);
    EXPECT_FALSE(PasswordHash::Verify(QStringLiteral("pw"), parts.join('$')));
}

TEST(PasswordHashTest, MalformedOrOldTextsVerifyNothing)
{
    // A valid hash of the empty password supplies real salt and hash parts for building malformed
    // variants.
    const QString good = PasswordHash::Hash(QString());
    QStringList parts = good.split('$');
    // The bad texts are an empty text, plain digits, missing fields, a zero, negative, oversized
    // or non-numeric count, an empty salt, a non-base64 hash, a truncated hash, an extra field and
    // an unknown scheme; each must be rejected even for the password that produced good.
    const QStringList bad = {
        QString(),
        QStringLiteral("0"),
        QStringLiteral("170239283"),
        QStringLiteral("pbkdf2-sha256"),
        QStringLiteral("pbkdf2-sha256$$$"),
        QStringLiteral("pbkdf2-sha256$0$") + parts.at(2) + '$' + parts.at(3),
        QStringLiteral("pbkdf2-sha256$-5$") + parts.at(2) + '$' + parts.at(3),
        QStringLiteral("pbkdf2-sha256$99999999999$") + parts.at(2) + '$' + parts.at(3),
        QStringLiteral("pbkdf2-sha256$x$") + parts.at(2) + '$' + parts.at(3),
        parts.at(0) + '$' + parts.at(1) + QStringLiteral("$$") + parts.at(3),
        parts.at(0) + '$' + parts.at(1) + '$' + parts.at(2) + QStringLiteral("$!!!"),
        parts.at(0) + '$' + parts.at(1) + '$' + parts.at(2) + '$' + parts.at(3).left(20),
        good + QStringLiteral("$extra"),
        QStringLiteral("md5$1$") + parts.at(2) + '$' + parts.at(3),
    };
    for (const QString &b : bad)
        EXPECT_FALSE(PasswordHash::Verify(QString(), b)) << b.toStdString();
    // The intact text still verifies, so the failures above come from the alterations alone.
    EXPECT_TRUE(PasswordHash::Verify(QString(), good));
    // IsHashed rejects an empty text and plain digits.
    EXPECT_FALSE(PasswordHash::IsHashed(QString()));
    EXPECT_FALSE(PasswordHash::IsHashed(QStringLiteral("170239283")));
}

} // namespace

/*
 * Hashes and checks login passwords with PBKDF2-HMAC-SHA256 from nettle. Hash draws a 16-byte salt
 * from the system random generator, derives a 32-byte key at the default count, and joins scheme,
 * count, salt and key with '$'. Verify splits such a text, refuses anything outside the expected
 * shape or count range, derives again with the stored salt and count, and compares the keys in
 * constant time. IsHashed checks only the prefix.
 */
#include "PasswordHash.h"

#include <QByteArray>
#include <QRandomGenerator>
#include <QStringList>

#include <nettle/memops.h>
#include <nettle/pbkdf2.h>

namespace PasswordHash {

namespace {
const QString kScheme = QStringLiteral("pbkdf2-sha256");
constexpr int kSaltBytes = 16;
constexpr int kHashBytes = 32;
// Far above any count a stored text may ask for; keeps a damaged row from
// stalling the login for hours.
constexpr qint64 kMaxIterations = 10'000'000;

QByteArray derive(const QString &password, const QByteArray &salt, int iterations)
{
    const QByteArray key = password.toUtf8();
    // Leaving the buffer uninitialized is enough, because nettle writes every one of its 32 bytes.
    QByteArray out(kHashBytes, Qt::Uninitialized);
    pbkdf2_hmac_sha256(static_cast<size_t>(key.size()), reinterpret_cast<const uint8_t *>(key.constData()),
                       static_cast<unsigned>(iterations), static_cast<size_t>(salt.size()),
                       reinterpret_cast<const uint8_t *>(salt.constData()), static_cast<size_t>(out.size()),
                       reinterpret_cast<uint8_t *>(out.data()));
    return out;
}

QByteArray freshSalt()
{
    // The operating system's random source (getrandom / /dev/urandom).
    QByteArray salt(kSaltBytes, Qt::Uninitialized);
    // fillRange takes 32-bit words, so the 16 salt bytes are filled as 4 words.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(salt.data()), kSaltBytes / 4);
    return salt;
}

bool decodeBase64(const QString &text, QByteArray &out)
{
    // With AbortOnBase64DecodingErrors, any character outside base64 makes decoding fail instead
    // of being skipped, so a damaged field fails verification.
    const auto result = QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!result)
        return false;
    out = *result;
    return true;
}
} // namespace

int DefaultIterations()
{
    return 200'000;
}

QString Hash(const QString &password)
{
    const int iterations = DefaultIterations();
    const QByteArray salt = freshSalt();
    return QStringList{kScheme, QString::number(iterations), QString::fromLatin1(salt.toBase64()),
                       QString::fromLatin1(derive(password, salt, iterations).toBase64())}
        .join(QLatin1Char('$'));
}

bool IsHashed(const QString &stored)
{
    return stored.startsWith(kScheme + QLatin1Char('$'));
}

bool Verify(const QString &password, const QString &stored)
{
    const QStringList parts = stored.split(QLatin1Char('$'));
    if (parts.size() != 4 || parts.at(0) != kScheme)
        return false;
    bool ok = false;
    const qint64 iterations = parts.at(1).toLongLong(&ok);
    // The count is read as 64-bit and bounded before the cast to int below, so a huge stored
    // number cannot wrap into a small or negative count.
    if (!ok || iterations < 1 || iterations > kMaxIterations)
        return false;
    QByteArray salt;
    QByteArray expected;
    // An empty salt, or a key of any length other than 32 bytes, is refused before deriving; this
    // also keeps the fixed-length comparison inside both buffers.
    if (!decodeBase64(parts.at(2), salt) || !decodeBase64(parts.at(3), expected) || salt.isEmpty()
        || expected.size() != kHashBytes)
        return false;
    const QByteArray actual = derive(password, salt, static_cast<int>(iterations));
    // memeql_sec returns nonzero only when all 32 bytes are equal.
    return memeql_sec(actual.constData(), expected.constData(), static_cast<size_t>(kHashBytes)) != 0;
}

} // namespace PasswordHash

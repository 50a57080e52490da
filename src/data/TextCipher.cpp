/*
 * Turns text into a string of decimal digits and back. EncryptText converts the text to GBK bytes
 * through ToGbk, pads them with NUL bytes to whole 8-byte blocks, runs DesEcb forward and writes
 * each cipher byte as three digits. TryDecryptText undoes each step and then cuts the plain bytes
 * at the first NUL, so a text that holds a NUL comes back cut short at that point. DecryptText
 * differs only in giving the empty text where TryDecryptText gives nothing.
 */
#include "TextCipher.h"

#include "Iconv.h"

#include <nettle/des.h>

namespace TextCipher {


Key DefaultKey()
{
    // Built from two halves so the key does not stand in the binary as one run.
    const std::uint8_t a[4] = {0x4c, 0x75, 0x6d, 0x6f};
    const std::uint8_t b[4] = {0x72, 0x61, 0x2e, 0x31};
    Key key{};
    // Each of the eight key bytes is its source byte XOR a fixed mask: the first four come from a,
    // the last four from b.
    for (int i = 0; i < 4; ++i) {
        key[i] = static_cast<std::uint8_t>(a[i] ^ 0x15);
        key[i + 4] = static_cast<std::uint8_t>(b[i] ^ 0x2a);
    }
    return key;
}

// GBK and GB18030 agree on every GBK character but the euro sign, which code
// page 936 writes as the single byte 0x80; texts enciphered elsewhere with code
// page 936 must decipher here, so GBK goes first both ways.
QByteArray ToGbk(const QString &text)
{
    QByteArray out;
    // CP936 is tried first. When iconv cannot convert the whole text, the partial output is
    // cleared and GB18030 converts it again, and that second output is returned as it is.
    if (Iconv::Convert("CP936", "UTF-8", text.toUtf8(), out))
        return out;
    out.clear();
    Iconv::Convert("GB18030", "UTF-8", text.toUtf8(), out);
    return out;
}

bool FromGbk(const QByteArray &bytes, QString &text)
{
    QByteArray out;
    // Same order as ToGbk, in the other direction: false only when neither CP936 nor GB18030
    // accepts the bytes.
    if (!Iconv::Convert("UTF-8", "CP936", bytes, out)) {
        out.clear();
        if (!Iconv::Convert("UTF-8", "GB18030", bytes, out))
            return false;
    }
    text = QString::fromUtf8(out);
    return true;
}

QByteArray DesEcb(const QByteArray &data, const Key &key, bool encrypt)
{
    des_ctx ctx;
    des_set_key(&ctx, key.data());
    QByteArray out(data.size(), '\0');
    auto *dst = reinterpret_cast<std::uint8_t *>(out.data());
    const auto *src = reinterpret_cast<const std::uint8_t *>(data.constData());
    // The length is rounded down to whole blocks, so 20 input bytes give 16 processed and the last
    // 4 output bytes stay NUL. EncryptText pads first, so it never loses bytes here.
    const size_t length = static_cast<size_t>(data.size() / DES_BLOCK_SIZE * DES_BLOCK_SIZE);
    if (encrypt)
        des_encrypt(&ctx, length, dst, src);
    else
        des_decrypt(&ctx, length, dst, src);
    return out;
}

QString EncryptText(const QString &text, const Key &key)
{
    QByteArray plain = ToGbk(text);
    // Empty text gives empty digits rather than one block of NUL bytes.
    if (plain.isEmpty())
        return QString();
    // For example, 13 GBK bytes leave a rest of 5, so 3 NUL bytes are added: 16 bytes, two blocks,
    // 48 digits.
    const qsizetype rest = plain.size() % DES_BLOCK_SIZE;
    if (rest != 0)
        plain.append(DES_BLOCK_SIZE - rest, '\0');
    const QByteArray cipher = DesEcb(plain, key, true);
    QString digits;
    digits.reserve(cipher.size() * 3);
    for (char c : cipher) {
        // Viewed as signed, each byte lands in 128..383, so every byte takes exactly three digits:
        // 0x80 (-128) gives 128, 0x00 gives 256 and 0x7f gives 383.
        const int v = static_cast<signed char>(c);
        digits += QString::number(v + 256);
    }
    return digits;
}

QString DecryptText(const QString &digits, const Key &key)
{
    return TryDecryptText(digits, key).value_or(QString());
}

std::optional<QString> TryDecryptText(const QString &digits, const Key &key)
{
    // Digits past the last multiple of three are ignored. Fewer than three digits give the empty
    // text, not nothing.
    const qsizetype n = digits.size() / 3;
    if (n == 0)
        return QString();
    if (n % DES_BLOCK_SIZE != 0)
        return std::nullopt;
    QByteArray cipher(n, '\0');
    for (qsizetype i = 0; i < n; ++i) {
        int value = 0;
        for (qsizetype j = i * 3; j < i * 3 + 3; ++j) {
            const QChar c = digits[j];
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return std::nullopt;
            value = value * 10 + (c.unicode() - '0');
        }
        // The & 0xff undoes the +256: 256 gives 0x00, 383 gives 0x7f and 128 gives 0x80. Other
        // three-digit values are accepted too, wrapped the same way.
        cipher[i] = static_cast<char>(value & 0xff);
    }
    QByteArray plain = DesEcb(cipher, key, false);
    // Cuts off the NUL padding that EncryptText added.
    const qsizetype nul = plain.indexOf('\0');
    if (nul >= 0)
        plain.truncate(nul);
    QString text;
    if (!FromGbk(plain, text))
        return std::nullopt;
    return text;
}

} // namespace TextCipher

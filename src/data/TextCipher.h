#pragma once

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>

// The text cipher of passwords and of the texts the program keeps
// enciphered: DES in ECB mode over the GBK bytes of the text, padded with NUL
// bytes to whole blocks, each cipher byte written as three decimal digits
// (128 to 383). The text is converted with GBK (code page 936, "€" as 0x80);
// characters that GBK lacks take their GB18030 bytes, so they round-trip too.
namespace TextCipher {

using Key = std::array<std::uint8_t, 8>;

// The program's own key, assembled at run time.
Key DefaultKey();

// Empty text gives empty digits.
QString EncryptText(const QString &text, const Key &key = DefaultKey());
// Digits that are malformed (not digits, not whole blocks, not valid GBK)
// decipher to the empty text.
QString DecryptText(const QString &digits, const Key &key = DefaultKey());
// The same, telling malformed digits (nothing) from the empty text; fewer
// than three digits are the empty text.
std::optional<QString> TryDecryptText(const QString &digits, const Key &key = DefaultKey());

// One DES-ECB pass over whole 8-byte blocks (exposed for the test vectors).
QByteArray DesEcb(const QByteArray &data, const Key &key, bool encrypt);

// GBK conversion through iconv, GB18030 for what GBK lacks.
QByteArray ToGbk(const QString &text);
// Returns false on bytes that are neither valid GBK nor valid GB18030.
bool FromGbk(const QByteArray &bytes, QString &text);

} // namespace TextCipher

/*
 * Turns outgoing text into the byte forms MIME mail needs. Encode tries converting the whole text
 * to GB2312 through Iconv and falls back to UTF-8. CanonicalLineBreaks makes every CR, LF or CRLF
 * a CRLF, and Base64Lines wraps Base64 output at 76 characters. EncodedWords picks one charset for
 * the whole header value through Encode, then converts it one character at a time with bytesIn, so
 * a chunk boundary never falls inside a character's bytes.
 */
#include "MailEncoding.h"

#include "Iconv.h"

#include <QList>

namespace MailEncoding {

namespace {
// 39 bytes make 52 Base64 characters: a word stays under 66 characters, and
// "Subject: " plus the first word stays within a 76-character line.
constexpr qsizetype kWordBytes = 39;

// Converts one piece of text under the charset already chosen: GB2312 bytes when the charset is
// "gb2312" and the conversion succeeds, UTF-8 bytes otherwise.
QByteArray bytesIn(const QByteArray &charset, const QString &text)
{
    QByteArray out;
    if (charset == "gb2312" && Iconv::Convert("GB2312", "UTF-8", text.toUtf8(), out))
        return out;
    return text.toUtf8();
}
} // namespace

bool ToGb2312(const QString &text, QByteArray &bytes)
{
    return Iconv::Convert("GB2312", "UTF-8", text.toUtf8(), bytes);
}

EncodedText Encode(const QString &text)
{
    EncodedText result;
    if (ToGb2312(text, result.bytes)) {
        result.charset = "gb2312";
    } else {
        result.charset = "utf-8";
        result.bytes = text.toUtf8();
    }
    return result;
}

QString CanonicalLineBreaks(const QString &text)
{
    QString out;
    // Reserves room for about one added CR per 16 characters; the string still grows past that
    // when needed.
    out.reserve(text.size() + text.size() / 16);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\r')) {
            out += QLatin1String("\r\n");
            // A CR followed by LF counts as one break, so the LF is skipped: "a\r\nb" stays
            // "a\r\nb" and does not become "a\r\n\r\nb".
            if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
        } else if (c == QLatin1Char('\n')) {
            out += QLatin1String("\r\n");
        } else {
            out += c;
        }
    }
    return out;
}

QByteArray Base64Lines(const QByteArray &bytes)
{
    const QByteArray encoded = bytes.toBase64();
    QByteArray out;
    // Each 76-character line adds a 2-byte CRLF, which is one byte per 38, plus 2 for the last,
    // shorter line.
    out.reserve(encoded.size() + encoded.size() / 38 + 2);
    // For example, 100 bytes give 136 Base64 characters, written as lines of 76 and 60, each
    // ending in CRLF. An empty input gives an empty output, because the loop never runs.
    for (qsizetype i = 0; i < encoded.size(); i += 76) {
        out += encoded.mid(i, 76);
        out += "\r\n";
    }
    return out;
}

QByteArray EncodedWords(const QString &text)
{
    if (text.isEmpty())
        return QByteArray();
    const QByteArray charset = Encode(text).charset;
    QList<QByteArray> chunks(1);
    for (qsizetype i = 0; i < text.size(); ++i) {
        // One character: a surrogate pair stays together.
        const qsizetype length =
            (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) ? 2 : 1;
        const QByteArray bytes = bytesIn(charset, text.mid(i, length));
        i += length - 1;
        // A new chunk starts only when the current one is not empty, so a character longer than 39
        // bytes never leaves an empty word. With 2-byte GB2312 characters, 19 fit (38 bytes) and
        // the 20th would make 40, so it opens the next chunk.
        if (!chunks.last().isEmpty() && chunks.last().size() + bytes.size() > kWordBytes)
            chunks.append(QByteArray());
        chunks.last() += bytes;
    }
    QByteArray out;
    for (const QByteArray &chunk : chunks) {
        if (!out.isEmpty())
            out += "\r\n ";
        // Each word is at most 11 characters of "=?gb2312?B?", plus 52 of Base64, plus 2 of "?=",
        // which makes 65. Later words follow a CRLF and a blank, which folds the header line.
        out += "=?" + charset + "?B?" + chunk.toBase64() + "?=";
    }
    return out;
}

} // namespace MailEncoding

#pragma once

#include <QByteArray>
#include <QString>

// Text encodings of outgoing mail. Texts go out as gb2312 when every
// character has a GB2312 form and as UTF-8 otherwise, so nothing typed is
// ever lost or replaced.
namespace MailEncoding {

struct EncodedText
{
    QByteArray charset; // "gb2312" or "utf-8"
    QByteArray bytes;
};

EncodedText Encode(const QString &text);

// The text's bytes in GB2312, or nothing when a character has no GB2312 form.
bool ToGb2312(const QString &text, QByteArray &bytes);

// Lone LF and lone CR become CRLF (the canonical form of text in MIME).
QString CanonicalLineBreaks(const QString &text);

// Base64 in lines of 76 characters, each ending in CRLF.
QByteArray Base64Lines(const QByteArray &bytes);

// A header value made of RFC 2047 "B" encoded words of at most 75
// characters each, never splitting a character, joined by CRLF + blank
// (folded lines). The charset is chosen for the whole text as by Encode.
// An empty text gives an empty value.
QByteArray EncodedWords(const QString &text);

} // namespace MailEncoding

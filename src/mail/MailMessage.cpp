/*
 * Builds a complete MIME message from the MailMessage fields. One fresh UUID serves as both the
 * boundary suffix and the Message-ID, and the subject goes out as RFC 2047 words. The single
 * base64 body part takes its charset from MailEncoding::Encode, applied after the line breaks are
 * made CRLF.
 */
#include "MailMessage.h"

#include "MailEncoding.h"

#include <QDateTime>
#include <QUuid>

namespace {
QByteArray domainOf(const QString &address)
{
    const qsizetype at = address.indexOf(QLatin1Char('@'));
    return at < 0 ? QByteArray("localhost") : address.mid(at + 1).toLatin1();
}
} // namespace

QByteArray MailMessage::ToMime() const
{
    // A new UUID on each call gives every message its own boundary and its own Message-ID.
    const QByteArray id = QUuid::createUuid().toByteArray(QUuid::WithoutBraces);
    // Base64 text never holds "=_", so the boundary cannot occur in the part.
    const QByteArray boundary = "=_Lumora_" + id;
    const MailEncoding::EncodedText body =
        MailEncoding::Encode(MailEncoding::CanonicalLineBreaks(Body));

    QByteArray m;
    m += "From: " + From.toLatin1() + "\r\n";
    m += "Reply-To: " + From.toLatin1() + "\r\n";
    m += "To: " + To.toLatin1() + "\r\n";
    m += "Subject: " + MailEncoding::EncodedWords(Subject.trimmed()) + "\r\n";
    m += "Date: " + QDateTime::currentDateTime().toString(Qt::RFC2822Date).toLatin1() + "\r\n";
    m += "Message-ID: <" + id + "@" + domainOf(From) + ">\r\n";
    m += "MIME-Version: 1.0\r\n";
    m += "Content-Type: multipart/mixed;\r\n boundary=\"" + boundary + "\"\r\n";
    m += "Content-Transfer-Encoding: 7bit\r\n";
    m += "\r\n";
    m += "This is a multi-part message in MIME format.\r\n";
    m += "\r\n--" + boundary + "\r\n";
    m += QByteArray("Content-Type: ") + (Html ? "text/html" : "text/plain") + "; charset=\""
         + body.charset + "\"\r\n";
    m += "Content-Transfer-Encoding: base64\r\n";
    m += "\r\n";
    m += MailEncoding::Base64Lines(body.bytes);
    // Base64Lines already ended the last body line in CRLF; the CRLF written here belongs to the
    // closing delimiter.
    m += "\r\n--" + boundary + "--\r\n";
    return m;
}

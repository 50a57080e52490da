#pragma once

#include <QByteArray>
#include <QString>

// One outgoing message of the mass mail. ToMime writes a valid MIME message:
// From and Reply-To the sender, To the recipient, the trimmed subject as
// encoded words, and a multipart/mixed body (7bit) holding one base64 text
// part, text/plain or text/html, in gb2312 (UTF-8 when the text has
// characters GB2312 lacks). Line breaks of the body are sent as CRLF.
class MailMessage
{
public:
    QString From;
    QString To;
    QString Subject;
    QString Body;
    bool Html = false;

    QByteArray ToMime() const;
};

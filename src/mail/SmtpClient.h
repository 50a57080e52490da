#pragma once

#include "SettingsInfo.h"

#include <QByteArray>
#include <QString>

// Delivers one message to one recipient over one SMTP connection: connect,
// EHLO, STARTTLS when the server offers it (implicit TLS on port 465), login
// with the user name and password when a user name is set, MAIL FROM the
// sender, RCPT TO the recipient, DATA, QUIT. Connecting and the whole
// delivery are bounded by time-outs. Safe to use from a worker thread.
class SmtpClient
{
public:
    explicit SmtpClient(const SendMailInfo &settings);

    // Defaults: 10 s to connect, 40 s for the whole delivery (and a quarter
    // of that for any one server answer).
    void SetTimeouts(int connectMs, int totalMs);

    // True when the recipient was accepted and the message delivered. On
    // failure `error` says why. A recipient or sender that is not a plain
    // mailbox (IsDeliverableAddress) fails without connecting.
    bool Send(const QString &recipient, const QByteArray &message, QString *error = nullptr) const;

    // The server's URL: smtps:// on port 465, smtp:// otherwise.
    static QString ServerUrl(const QString &host, int port);
    // A mailbox the program sends to: an address by IsEmailAddress made of
    // printable ASCII without blanks, angle brackets, commas or semicolons
    // (nothing that could alter the SMTP dialogue or the headers).
    static bool IsDeliverableAddress(const QString &address);

private:
    SendMailInfo m_settings;
    int m_connectMs = 10000;
    int m_totalMs = 40000;
};

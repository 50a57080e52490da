/*
 * The constructor copies the settings, subject, text and format, and builds one SmtpClient from
 * the same settings. Run then builds a MailMessage for each address and hands its delivery to
 * std::async. It polls that delivery every 15 ms, calling `waiting` in between, and calls
 * `finished` after get().
 */
#include "MassMailer.h"

#include "MailMessage.h"

#include <chrono>
#include <future>

MassMailer::MassMailer(const SendMailInfo &settings, const QString &subject, const QString &body,
                       bool html)
    : m_settings(settings), m_client(settings), m_subject(subject), m_body(body), m_html(html)
{
}

bool MassMailer::SettingsComplete(const SendMailInfo &s)
{
    return !s.MailAddr.isEmpty() && !s.MailUserName.isEmpty() && !s.MailPass.isEmpty()
           && !s.SendServerAddr.isEmpty();
}

QString MassMailer::StatusLine(const QString &address, bool ok)
{
    return QStringLiteral("发送邮件至") + address
           + (ok ? QStringLiteral("成功!") : QStringLiteral("失败!请检查发送邮箱设置是否正确!"));
}

void MassMailer::Run(const QStringList &addresses, const Finished &finished,
                     const std::function<void()> &waiting)
{
    for (const QString &listed : addresses) {
        // The trimmed address is used for sending; `finished` still gets the address as it was
        // listed.
        const QString address = listed.trimmed();
        MailMessage message;
        message.From = m_settings.MailAddr;
        message.To = address;
        message.Subject = m_subject;
        message.Body = m_body;
        message.Html = m_html;
        // An address that IsDeliverableAddress rejects gets an empty message. Send then fails on
        // the same check before connecting, so `finished` still reports that address.
        const QByteArray mime = SmtpClient::IsDeliverableAddress(address) ? message.ToMime() : QByteArray();

        QString error;
        // The client is only read by the worker; `error` is read after get().
        std::future<bool> delivery = std::async(std::launch::async, [this, address, &mime, &error] {
            return m_client.Send(address, mime, &error);
        });
        // Waiting on the calling thread, rather than blocking in get(), lets `waiting` keep the
        // window responsive while the worker delivers.
        while (delivery.wait_for(std::chrono::milliseconds(15)) != std::future_status::ready) {
            if (waiting)
                waiting();
        }
        const bool ok = delivery.get();
        if (finished)
            finished(listed, ok, error);
    }
}

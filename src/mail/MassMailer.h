#pragma once

#include "SettingsInfo.h"
#include "SmtpClient.h"

#include <QString>
#include <QStringList>
#include <functional>

// The mass mail: the same subject and text to every address of a list, one
// message and one SMTP connection per address, in list order. A failure at
// one address never stops the others. Each delivery runs on a worker thread
// while the calling thread keeps calling `waiting` (every few milliseconds),
// so a window can keep painting; `finished` is always called on the calling
// thread, once per address, in order.
class MassMailer
{
public:
    MassMailer(const SendMailInfo &settings, const QString &subject, const QString &body, bool html);

    // False when the sender mailbox, login name, password or server is empty.
    static bool SettingsComplete(const SendMailInfo &settings);
    // "发送邮件至<address>成功!" or "发送邮件至<address>失败!请检查发送邮箱设置是否正确!".
    static QString StatusLine(const QString &address, bool ok);

    SmtpClient &Client() { return m_client; }

    using Finished = std::function<void(const QString &address, bool ok, const QString &error)>;
    // Addresses are sent to trimmed; `finished` gets them as listed.
    void Run(const QStringList &addresses, const Finished &finished,
             const std::function<void()> &waiting = {});

private:
    SendMailInfo m_settings;
    SmtpClient m_client;
    QString m_subject;
    QString m_body;
    bool m_html;
};

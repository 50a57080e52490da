/*
 * Sends one message over SMTP through libcurl's easy interface. Send first checks the recipient,
 * the sender, the host name and the port without touching the network. It then initialises curl
 * once per process and fills a CurlHandle, whose destructor frees the recipient list and the
 * handle on every return path. The message bytes are streamed through readUpload. An error is
 * taken from curl's error buffer, or from curl_easy_strerror when that buffer is empty.
 */
#include "SmtpClient.h"

#include "InputChecks.h"

#include <QRegularExpression>
#include <cstring>
#include <curl/curl.h>
#include <mutex>

namespace {
// call_once makes curl_global_init run only once, even when several worker threads send at the
// same time.
void initCurlOnce()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct Upload
{
    const QByteArray *data;
    qsizetype offset = 0;
};

// Curl's read callback copies up to size*count bytes from the current offset and advances the
// offset; returning 0 ends the upload. For example, 100 bytes read with a room of 64 give 64, then
// 36, then 0.
size_t readUpload(char *buffer, size_t size, size_t count, void *userData)
{
    auto *upload = static_cast<Upload *>(userData);
    const size_t room = size * count;
    const size_t left = static_cast<size_t>(upload->data->size() - upload->offset);
    const size_t n = room < left ? room : left;
    std::memcpy(buffer, upload->data->constData() + upload->offset, n);
    upload->offset += static_cast<qsizetype>(n);
    return n;
}

struct CurlHandle
{
    CURL *curl = curl_easy_init();
    curl_slist *recipients = nullptr;
    ~CurlHandle()
    {
        curl_slist_free_all(recipients);
        if (curl)
            curl_easy_cleanup(curl);
    }
};
} // namespace

SmtpClient::SmtpClient(const SendMailInfo &settings) : m_settings(settings) {}

void SmtpClient::SetTimeouts(int connectMs, int totalMs)
{
    m_connectMs = connectMs;
    m_totalMs = totalMs;
}

QString SmtpClient::ServerUrl(const QString &host, int port)
{
    const QString scheme = port == 465 ? QStringLiteral("smtps") : QStringLiteral("smtp");
    return scheme + QStringLiteral("://") + host.trimmed() + QLatin1Char(':') + QString::number(port);
}

bool SmtpClient::IsDeliverableAddress(const QString &address)
{
    if (!InputChecks::IsEmailAddress(address))
        return false;
    for (const QChar c : address) {
        // Rejects control characters, blanks, DEL and anything outside ASCII.
        if (c.unicode() <= 0x20 || c.unicode() >= 0x7f)
            return false;
        if (QStringLiteral("<>,;\"()[]\\").contains(c))
            return false;
    }
    return true;
}

bool SmtpClient::Send(const QString &recipient, const QByteArray &message, QString *error) const
{
    auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    if (!IsDeliverableAddress(recipient))
        return fail(QStringLiteral("not a deliverable address: ") + recipient);
    if (!IsDeliverableAddress(m_settings.MailAddr))
        return fail(QStringLiteral("not a deliverable sender: ") + m_settings.MailAddr);
    // Only letters, digits, dots, underscores and hyphens are allowed, so the host cannot add a
    // path, a user or a port to the URL.
    static const QRegularExpression host(QStringLiteral("^[A-Za-z0-9._-]+$"));
    if (!host.match(m_settings.SendServerAddr.trimmed()).hasMatch())
        return fail(QStringLiteral("not a server address: ") + m_settings.SendServerAddr);
    if (m_settings.SendServerPort <= 0 || m_settings.SendServerPort > 65535)
        return fail(QStringLiteral("no valid server port"));

    initCurlOnce();
    CurlHandle h;
    if (!h.curl)
        return fail(QStringLiteral("cannot start the SMTP client"));

    const QByteArray url = ServerUrl(m_settings.SendServerAddr, m_settings.SendServerPort).toUtf8();
    const QByteArray user = m_settings.MailUserName.toUtf8();
    const QByteArray pass = m_settings.MailPass.toUtf8();
    // toLatin1 loses nothing here, because IsDeliverableAddress has already limited both addresses
    // to ASCII.
    const QByteArray from = "<" + m_settings.MailAddr.toLatin1() + ">";
    const QByteArray to = "<" + recipient.toLatin1() + ">";
    h.recipients = curl_slist_append(nullptr, to.constData());
    Upload upload{&message};
    // The buffer is zeroed so its first byte shows whether curl wrote a message into it.
    char curlError[CURL_ERROR_SIZE] = {0};

    CURL *c = h.curl;
    curl_easy_setopt(c, CURLOPT_URL, url.constData());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    curl_easy_setopt(c, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_TRY));
    // Login happens only when a user name is set; the password is sent with it even when the
    // password is empty.
    if (!user.isEmpty()) {
        curl_easy_setopt(c, CURLOPT_USERNAME, user.constData());
        curl_easy_setopt(c, CURLOPT_PASSWORD, pass.constData());
    }
    curl_easy_setopt(c, CURLOPT_MAIL_FROM, from.constData());
    curl_easy_setopt(c, CURLOPT_MAIL_RCPT, h.recipients);
    curl_easy_setopt(c, CURLOPT_READFUNCTION, readUpload);
    curl_easy_setopt(c, CURLOPT_READDATA, &upload);
    curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(m_connectMs));
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, static_cast<long>(m_totalMs));
    // A server that accepts but stops answering is given up on well before the whole time-out.
    curl_easy_setopt(c, CURLOPT_SERVER_RESPONSE_TIMEOUT, static_cast<long>(qMax(1, m_totalMs / 4000)));
    // Sends run on worker threads, so curl is told not to use signals.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, curlError);

    const CURLcode rc = curl_easy_perform(c);
    if (rc != CURLE_OK) {
        const QString detail = curlError[0] ? QString::fromUtf8(curlError)
                                            : QString::fromUtf8(curl_easy_strerror(rc));
        return fail(detail);
    }
    return true;
}

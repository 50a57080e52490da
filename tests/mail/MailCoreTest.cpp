/*
 * Tests the mail code: subject and body encoding, address and server checks, MIME message layout,
 * and whole sends by the mass mailer to a local test SMTP server. `decodeWord` turns one encoded
 * word back into text, so the words of a folded subject can be joined and compared with the
 * original. `MassMailerTest` starts one server for the whole suite and clears its stored messages
 * before each test and before each case, so `recipients()` sees only the current send. The outcome
 * lists are read right after `Run` returns, so these tests rely on `Run` having made every report
 * by then.
 */
#include "MailEncoding.h"
#include "QtPrinters.h"
#include "MailMessage.h"
#include "MassMailer.h"
#include "SmtpClient.h"
#include "TestSmtpServer.h"
#include "TextCipher.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QStringDecoder>
#include <QThread>
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// A local port that was free a moment ago and that nothing listens on.
int closedPort()
{
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof a;
    // The address has port 0, so the system picks a free loopback port and `getsockname` reads it
    // back. The socket never listens and is closed at once, so a later connect to that port is
    // refused.
    bind(fd, reinterpret_cast<sockaddr *>(&a), sizeof a);
    getsockname(fd, reinterpret_cast<sockaddr *>(&a), &length);
    close(fd);
    return ntohs(a.sin_port);
}

// Decodes one "=?charset?B?...?=" word; false when it is not one or its
// bytes are not valid in its charset on their own.
bool decodeWord(const QByteArray &word, QString &text, QByteArray &charset)
{
    if (!word.startsWith("=?") || !word.endsWith("?="))
        return false;
    // Dropping the leading "=?" and trailing "?=" and splitting on '?' gives exactly three parts:
    // charset, encoding and payload.
    const QList<QByteArray> parts = word.mid(2, word.size() - 4).split('?');
    if (parts.size() != 3 || parts[1] != "B")
        return false;
    charset = parts[0];
    // Each word is decoded on its own. A word ending inside a multi-byte character fails here, and
    // that failure is what proves no character was split across words.
    const QByteArray bytes = QByteArray::fromBase64(parts[2]);
    if (charset == "gb2312")
        return TextCipher::FromGbk(bytes, text);
    // The decoder's `hasError` is only reliable once all of one word has gone through it, so a
    // fresh decoder is made per word.
    QStringDecoder utf8(QStringDecoder::Utf8);
    text = utf8(bytes);
    return !utf8.hasError();
}

// GB2312 is chosen whenever every character has a GB2312 form, plain ASCII included. One character
// without such a form sends the whole text as UTF-8.
TEST(MailEncodingTest, TextsGoOutInGb2312WhenTheyFitAndInUtf8Otherwise)
{
    struct Case
    {
        QString text;
        QByteArray charset;
    } cases[] = {
        {"春季新品上市通知", "gb2312"},
        {"plain ASCII", "gb2312"},
        {"繁體字", "utf-8"},     // 體 has no GB2312 form
        {"新品 😀", "utf-8"},    // nor has an emoji
        {"Grüße", "utf-8"},
    };
    for (const Case &c : cases) {
        const MailEncoding::EncodedText e = MailEncoding::Encode(c.text);
        EXPECT_EQ(e.charset, c.charset) << qPrintable(c.text);
        QString back;
        // The bytes are decoded with the charset the encoder reported, so the check fails both
        // when the wrong charset is named and when the bytes are wrong.
        if (e.charset == "gb2312")
            ASSERT_TRUE(TextCipher::FromGbk(e.bytes, back));
        else
            back = QString::fromUtf8(e.bytes);
        EXPECT_EQ(back, c.text);
    }
}

// Encoded words may be at most 75 characters long. All three subjects are long enough to need more
// than one word, so folding is always exercised.
TEST(MailEncodingTest, LongSubjectsBecomeShortWordsThatNeverSplitACharacter)
{
    const QString cases[] = {
        QString("春季新品上市通知，全场八折优惠，欢迎各位新老客户光临本店选购！").repeated(3),
        QString("新品😀上市😀").repeated(12), // surrogate pairs, sent as UTF-8
        QString("A").repeated(200),
    };
    for (const QString &subject : cases) {
        const QByteArray value = MailEncoding::EncodedWords(subject);
        const QList<QByteArray> words = value.split('\n');
        EXPECT_GT(words.size(), 1) << qPrintable(subject);
        QString joined;
        // Splitting on '\n' leaves the '\r' at the end of each line and the fold's blank at the
        // start of the next; `trimmed` removes both before the word is decoded.
        for (QByteArray word : words) {
            word = word.trimmed();
            EXPECT_LE(word.size(), 75);
            QString text;
            QByteArray charset;
            ASSERT_TRUE(decodeWord(word, text, charset)) << word.constData();
            EXPECT_EQ(charset, MailEncoding::Encode(subject).charset);
            joined += text;
        }
        EXPECT_EQ(joined, subject);
        EXPECT_FALSE(value.contains("\r\n\r\n"));
        // With no blank line and one CRLF per fold, the value has no trailing line break. Three
        // words, for example, give exactly two CRLFs.
        EXPECT_EQ(value.count("\r\n"), words.size() - 1); // every fold is CRLF + blank
    }
    // An empty subject gives no encoded word at all.
    EXPECT_TRUE(MailEncoding::EncodedWords(QString()).isEmpty());
}

TEST(MailEncodingTest, LineBreaksBecomeCrLf)
{
    // A bare LF, a bare CR and an existing CRLF each become one CRLF, so text that already uses
    // CRLF is not doubled.
    const QPair<QString, QString> cases[] = {
        {"a\nb", "a\r\nb"}, {"a\r\nb", "a\r\nb"}, {"a\rb", "a\r\nb"}, {"\n\n", "\r\n\r\n"}, {"x", "x"}};
    for (const auto &[in, out] : cases)
        EXPECT_EQ(MailEncoding::CanonicalLineBreaks(in), out) << qPrintable(in);
}

TEST(SmtpClientTest, Port465UsesImplicitTlsOtherPortsPlainSmtp)
{
    // Only port 465 takes the "smtps" scheme; spaces around the host are trimmed before the URL is
    // built.
    EXPECT_EQ(SmtpClient::ServerUrl("smtp.example.com", 465), "smtps://smtp.example.com:465");
    EXPECT_EQ(SmtpClient::ServerUrl(" smtp.example.com ", 25), "smtp://smtp.example.com:25");
    EXPECT_EQ(SmtpClient::ServerUrl("127.0.0.1", 587), "smtp://127.0.0.1:587");
}

TEST(SmtpClientTest, OnlyPlainMailboxesAreDeliverable)
{
    // Accepted: a dotted ASCII domain with dots, dashes, underscores and plus in the local part.
    // Rejected: empty, dotless host, spaces, CR/LF with a second command, angle brackets, lists
    // and non-ASCII local parts.
    const QPair<QString, bool> cases[] = {
        {"a.b-c_d+tag@example.com.cn", true},
        {"", false},
        {"a@b", false},
        {"a b@example.com", false},
        {"a@example.com>\r\nRCPT TO:<x@example.com", false},
        {"<a@example.com>", false},
        {"a@example.com,b@example.com", false},
        {"客户@example.com", false},
    };
    for (const auto &[address, ok] : cases)
        EXPECT_EQ(SmtpClient::IsDeliverableAddress(address), ok) << qPrintable(address);
}

TEST(MailMessageTest, IsOneMultipartMessageWithOneBase64TextPart)
{
    MailMessage m;
    m.From = "shop@example.com";
    m.To = "client@example.com";
    m.Subject = "  春季新品  ";
    m.Body = "第一行\n第二行";
    const QByteArray mime = m.ToMime();
    // The headers end at the first blank line, so the header checks below never look at the body.
    const qsizetype headerEnd = mime.indexOf("\r\n\r\n");
    ASSERT_GT(headerEnd, 0);
    const QByteArray headers = mime.left(headerEnd);
    EXPECT_TRUE(headers.contains("\r\nContent-Type: multipart/mixed;\r\n boundary=\""));
    EXPECT_TRUE(headers.contains("\r\nContent-Transfer-Encoding: 7bit"));
    EXPECT_TRUE(headers.contains("\r\nMIME-Version: 1.0"));
    EXPECT_TRUE(headers.contains("\r\nReply-To: shop@example.com"));
    // The charset header appears exactly once: one text part, in GB2312, because the body fits it.
    EXPECT_EQ(mime.count("Content-Type: text/plain; charset=\"gb2312\""), 1);
    // No line of the message, base64 body included, may be longer than 78 characters.
    for (const QByteArray &line : mime.split('\n'))
        EXPECT_LE(line.size(), 78) << line.constData();
}

class MassMailerTest : public ::testing::Test
{
protected:
    // Starting one server per suite keeps every test's sends going to the same port; `SetUp`
    // clears its messages instead of restarting it.
    static void SetUpTestSuite() { s_server = new TestSmtpServer; }
    static void TearDownTestSuite()
    {
        delete s_server;
        s_server = nullptr;
    }
    void SetUp() override
    {
        ASSERT_GT(s_server->Port(), 0) << "the test SMTP server did not start";
        s_server->Forget();
    }

    // The default password is the server's own; passing any other password gets the login
    // rejected.
    static SendMailInfo settings(const QString &password = TestSmtpServer::Password)
    {
        SendMailInfo s;
        s.MailAddr = "shop@example.com";
        s.MailUserName = TestSmtpServer::User;
        s.MailPass = password;
        s.SendServerAddr = "127.0.0.1";
        s.SendServerPort = s_server->Port();
        return s;
    }

    // Sends and returns one "address|ok" entry per address.
    static QStringList run(MassMailer &mailer, const QStringList &addresses)
    {
        QStringList outcome;
        // The error text is ignored here; only the address as given and its success are recorded,
        // in report order.
        mailer.Run(addresses, [&](const QString &address, bool ok, const QString &) {
            outcome << address + (ok ? "|ok" : "|failed");
        });
        return outcome;
    }

    static QStringList recipients()
    {
        QStringList out;
        // Recipients come out message by message in the order received, so a duplicate address
        // shows up twice.
        for (const QJsonObject &m : s_server->Messages())
            for (const QJsonValue &r : m["rcpt_tos"].toArray())
                out << r.toString();
        return out;
    }

    static TestSmtpServer *s_server;
};
TestSmtpServer *MassMailerTest::s_server = nullptr;

TEST_F(MassMailerTest, OneMessagePerGoodAddressAndAFailureLineForTheOthers)
{
    const QString refused = TestSmtpServer::Refused;
    struct Case
    {
        QStringList addresses;
        QStringList outcome;
        QStringList delivered;
    } cases[] = {
        {{"a@example.com", "", "b@example.com"},
         {"a@example.com|ok", "|failed", "b@example.com|ok"},
         {"a@example.com", "b@example.com"}},
        {{"a@example.com", refused, "b@example.com"},
         {"a@example.com|ok", refused + "|failed", "b@example.com|ok"},
         {"a@example.com", "b@example.com"}},
        {{"a@example.com", "a@example.com"}, {"a@example.com|ok", "a@example.com|ok"}, {"a@example.com", "a@example.com"}},
        {{"a@example.com>\r\nRCPT TO:<x@example.com", "bad@", " c@example.com "},
         {"a@example.com>\r\nRCPT TO:<x@example.com|failed", "bad@|failed", " c@example.com |ok"},
         {"c@example.com"}},
    };
    // The empty address, the refused one and the malformed ones each fail on their own line while
    // the rest still go out. Duplicates are sent twice. An address with spaces around it is
    // reported as given but delivered trimmed.
    for (const Case &c : cases) {
        s_server->Forget();
        MassMailer mailer(settings(), "通知", "正文", false);
        EXPECT_EQ(run(mailer, c.addresses), c.outcome);
        EXPECT_EQ(recipients(), c.delivered);
    }
}

TEST_F(MassMailerTest, TheServerReadsTheSubjectAndTheBodyAsTyped)
{
    struct Case
    {
        QString subject;
        QString body;
        bool html;
        QString type;
        QString charset;
    } cases[] = {
        {"  春季新品上市通知 Spring  ", "尊敬的客户：\n本店新品上市。\n\n祝好", false, "text/plain", "gb2312"},
        {"店庆", "<html><body><p style=\"color:red\">店庆 <b>八折</b></p></body></html>", true, "text/html", "gb2312"},
        {"繁體 😀", "Grüße 😀\n繁體", false, "text/plain", "utf-8"},
        {QString("春季新品上市通知，全场八折优惠！").repeated(6), "x", false, "text/plain", "gb2312"},
    };
    for (const Case &c : cases) {
        s_server->Forget();
        MassMailer mailer(settings(), c.subject, c.body, c.html);
        EXPECT_EQ(run(mailer, {"client@example.com"}), QStringList({"client@example.com|ok"}));
        const QList<QJsonObject> got = s_server->Messages();
        ASSERT_EQ(got.size(), 1);
        const QJsonObject m = got.first();
        // The server must see the subject trimmed, and the body with every '\n' turned into CRLF.
        EXPECT_EQ(m["subject"].toString(), c.subject.trimmed());
        EXPECT_EQ(m["mail_from"].toString(), "shop@example.com");
        EXPECT_EQ(m["from"].toString(), "shop@example.com");
        EXPECT_EQ(m["reply_to"].toString(), "shop@example.com");
        EXPECT_EQ(m["to"].toString(), "client@example.com");
        EXPECT_EQ(m["login"].toString(), TestSmtpServer::User);
        EXPECT_EQ(m["content_type"].toString(), "multipart/mixed");
        EXPECT_TRUE(m["is_multipart"].toBool());
        EXPECT_TRUE(m["defects"].toArray().isEmpty());
        // The raw Subject header must be an encoded word in the same charset as the body part.
        EXPECT_TRUE(m["raw_headers"].toString().contains("Subject: =?" + c.charset + "?B?"));
        const QJsonArray parts = m["parts"].toArray();
        ASSERT_EQ(parts.size(), 1);
        const QJsonObject part = parts.first().toObject();
        EXPECT_EQ(part["content_type"].toString(), c.type);
        EXPECT_EQ(part["charset"].toString(), c.charset);
        EXPECT_EQ(part["transfer_encoding"].toString(), "base64");
        EXPECT_TRUE(part["defects"].toArray().isEmpty());
        EXPECT_EQ(part["text"].toString(), QString(c.body).replace("\n", "\r\n"));
    }
}

TEST_F(MassMailerTest, ARejectedLoginFailsEveryAddressAndDeliversNothing)
{
    // A rejected login fails every address, not only the first one, and sends no message.
    MassMailer mailer(settings("wrong"), "通知", "正文", false);
    EXPECT_EQ(run(mailer, {"a@example.com", "b@example.com"}),
              QStringList({"a@example.com|failed", "b@example.com|failed"}));
    EXPECT_TRUE(s_server->Messages().isEmpty());
}

TEST_F(MassMailerTest, ADeadServerFailsWithinTheTimeOutsAndReportsOnTheCallingThread)
{
    // One port where nothing listens, one that accepts connections but never answers.
    const int silent = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof a;
    // The socket listens but never accepts. The system completes connects into its backlog of 4,
    // so the client connects and then waits for a greeting that never comes.
    ASSERT_EQ(bind(silent, reinterpret_cast<sockaddr *>(&a), sizeof a), 0);
    ASSERT_EQ(listen(silent, 4), 0);
    getsockname(silent, reinterpret_cast<sockaddr *>(&a), &length);

    // The closed port fails at connect; the silent port only fails when the client's wait runs
    // out.
    for (const int port : {closedPort(), int(ntohs(a.sin_port))}) {
        SendMailInfo s = settings();
        s.SendServerPort = port;
        MassMailer mailer(s, "通知", "正文", false);
        // Short time-outs keep both addresses' failures within the 6000 ms bound checked below.
        mailer.Client().SetTimeouts(1000, 2000);
        QStringList outcome;
        bool onCallingThread = true;
        QElapsedTimer clock;
        clock.start();
        mailer.Run(
            {"a@example.com", "b@example.com"},
            [&](const QString &address, bool ok, const QString &error) {
                // Each report must run on the application's main thread, including reports for
                // failures that arise during the send; the third argument, checked the same way,
                // is also handed to `Run`.
                onCallingThread = onCallingThread && QThread::currentThread() == qApp->thread();
                EXPECT_FALSE(error.isEmpty());
                outcome << address + (ok ? "|ok" : "|failed");
            },
            [&] { onCallingThread = onCallingThread && QThread::currentThread() == qApp->thread(); });
        EXPECT_EQ(outcome, QStringList({"a@example.com|failed", "b@example.com|failed"})) << port;
        EXPECT_TRUE(onCallingThread);
        EXPECT_LT(clock.elapsed(), 6000) << port;
    }
    // The silent listener stays open through both runs, so the second port keeps accepting until
    // here.
    close(silent);
}

TEST(MassMailerTextsTest, StatusLinesAndCompleteSettings)
{
    EXPECT_EQ(MassMailer::StatusLine("a@b.com", true), "发送邮件至a@b.com成功!");
    EXPECT_EQ(MassMailer::StatusLine("a@b.com", false), "发送邮件至a@b.com失败!请检查发送邮箱设置是否正确!");
    // Fields in declaration order: sender address, user name, password, server host, port.
    SendMailInfo full{"a@b.com", "user", "pw", "smtp.b.com", 25};
    EXPECT_TRUE(MassMailer::SettingsComplete(full));
    // Clearing any one of the four text fields makes the settings incomplete; the port is never
    // cleared here.
    for (QString SendMailInfo::*field :
         {&SendMailInfo::MailAddr, &SendMailInfo::MailUserName, &SendMailInfo::MailPass, &SendMailInfo::SendServerAddr}) {
        SendMailInfo s = full;
        s.*field = QString();
        EXPECT_FALSE(MassMailer::SettingsComplete(s));
    }
}

} // namespace

/*
 * Tests the mail settings dialog (TMailSettingFrm) and the mail sending window (TClientMailFrm)
 * against a local SMTP server process that saves each message it accepts as a JSON file. Settings
 * reach the windows only through the database via SysDao, so each test stores the values it needs
 * before it opens a window. It then drives the widgets by object name and compares three results:
 * the recorded user messages from takeMessages(), the lines in the status box, and what the server
 * received. One server serves the whole suite, and its saved messages are forgotten before each
 * test, so Messages() holds only what that test sent.
 */
#include "BaseDao.h"
#include "CommonInfo.h"
#include "MessageSeam.h"
#include "Screenshots.h"
#include "ShowMailWindow.h"
#include "SysDao.h"
#include "TClientMailFrm.h"
#include "TMailSettingFrm.h"
#include "TestDatabase.h"
#include "TestSmtpServer.h"
#include "WindowTestKit.h"

#include <QAbstractButton>
#include <QApplication>
#include <QJsonArray>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Compares all five settings fields, so stored() can be checked against an expected value with
// EXPECT_TRUE.
bool operator==(const SendMailInfo &a, const SendMailInfo &b)
{
    return a.MailAddr == b.MailAddr && a.MailUserName == b.MailUserName && a.MailPass == b.MailPass
           && a.SendServerAddr == b.SendServerAddr && a.SendServerPort == b.SendServerPort;
}

// The exact recorded text that both Prepare and a send attempt give when the stored settings are
// incomplete; recorded messages carry their kind as a "warning:" or "info:" prefix.
const QString kIncomplete = "warning:您还未完成发送邮箱信息设置,请先设置后再使用本模块功能!";

class MailWindowsTest : public EngineSeamTest
{
protected:
    // The constructor blocks until the script prints its READY line or stays silent for ten
    // seconds, so the server is started once rather than once per test.
    static void SetUpTestSuite() { s_server = new TestSmtpServer; }
    static void TearDownTestSuite()
    {
        // Deleting the server stops its process: it is terminated first and killed if it has not
        // exited within five seconds.
        delete s_server;
        s_server = nullptr;
    }
    void SetUp() override
    {
        EngineSeamTest::SetUp();
        // Once the base fixture has skipped the test, the server checks below are not run.
        if (IsSkipped())
            return;
        // A port of 0 means no READY line arrived, so every test fails here instead of waiting on
        // sends that cannot connect.
        ASSERT_GT(s_server->Port(), 0) << "the test SMTP server did not start";
        // Clears message files left by earlier tests, so Messages() counts only this test's
        // deliveries.
        s_server->Forget();
    }

    static SendMailInfo serverSettings()
    {
        // The login and password are the ones the server accepts, and the port is the one it
        // chose; tests change single fields of this to cause failures.
        return {"shop@example.com", TestSmtpServer::User, TestSmtpServer::Password, "127.0.0.1", s_server->Port()};
    }
    static void store(const SendMailInfo &info)
    {
        // A fresh SysDao per call, so the window under test must read the settings back from the
        // database itself.
        SysDao dao;
        dao.SaveMailSettings(info);
    }
    static SendMailInfo stored()
    {
        SysDao dao;
        return dao.LoadMailSettings();
    }
    static QStringList statusLines(TClientMailFrm &w)
    {
        const QString text = child<QPlainTextEdit>(&w, "memStatus")->toPlainText();
        // Splitting an empty string would give one empty line, so an empty box is returned as an
        // empty list instead.
        return text.isEmpty() ? QStringList() : text.split('\n');
    }

    static TestSmtpServer *s_server;
};
TestSmtpServer *MailWindowsTest::s_server = nullptr;

TEST_P(MailWindowsTest, SettingsWindowShowsTheStoredValuesWithTheLoginPasswordMasked)
{
    // The quote in the password checks that it survives storage and reloading unchanged.
    store({"shop@example.com", "shop-login", "pa'ss", "smtp.example.com", 587});
    TMailSettingFrm w;
    w.show();
    EXPECT_EQ(w.windowTitle(), "邮件发送设置");
    EXPECT_EQ(child<QLineEdit>(&w, "edtMailAddr")->text(), "shop@example.com");
    EXPECT_EQ(child<QLineEdit>(&w, "edtMailUserName")->text(), "shop-login");
    EXPECT_EQ(child<QLineEdit>(&w, "edtMailPass")->text(), "pa'ss");
    EXPECT_EQ(child<QLineEdit>(&w, "edtMailPass")->echoMode(), QLineEdit::Password);
    EXPECT_EQ(child<QLineEdit>(&w, "edtServerAddr")->text(), "smtp.example.com");
    EXPECT_EQ(child<QLineEdit>(&w, "edtServerPort")->text(), "587");
    SaveScreenshot(&w, "mail-settings");

    // The login name takes any character; the other boxes keep to their filters.
    QTest::keyClicks(child<QLineEdit>(&w, "edtMailUserName"), " x+");
    // The letter is dropped and the digit appended, giving "5871"; in the server box the '@' is
    // dropped and the 'x' kept.
    QTest::keyClicks(child<QLineEdit>(&w, "edtServerPort"), "a1");
    QTest::keyClicks(child<QLineEdit>(&w, "edtServerAddr"), "@x");
    EXPECT_EQ(child<QLineEdit>(&w, "edtMailUserName")->text(), "shop-login x+");
    EXPECT_EQ(child<QLineEdit>(&w, "edtServerPort")->text(), "5871");
    EXPECT_EQ(child<QLineEdit>(&w, "edtServerAddr")->text(), "smtp.example.comx");
}

TEST_P(MailWindowsTest, SavingChecksMailboxServerAndPortInOrder)
{
    // Stored again before every case, so each refused save can be shown to leave exactly these
    // values in the database.
    const SendMailInfo before{"old@example.com", "old", "oldpw", "smtp.old.com", 25};
    struct Case
    {
        QString mailbox, server, port;
        QString message;
        QString portAfter;
    } cases[] = {
        {"shop@example", "bad.", "", "warning:发送邮箱格式有误!", ""},
        {"shop@example.com", ".smtp.example.com", "", "warning:发送服务器格式有误!", ""},
        {"shop@example.com", "smtp.example.com", "", "warning:发送端口不能为空,默认为25!", "25"},
        {"shop@example.com", "smtp.example.com", "   ", "warning:发送端口不能为空,默认为25!", "25"},
        // A port no server can have is refused as typed, never stored as 0.
        {"shop@example.com", "smtp.example.com", "70000", "warning:发送端口应为1到65535之间的整数!", "70000"},
        {"shop@example.com", "smtp.example.com", "99999999999", "warning:发送端口应为1到65535之间的整数!", "99999999999"},
        {"shop@example.com", "smtp.example.com", "0", "warning:发送端口应为1到65535之间的整数!", "0"},
    };
    // Fields are checked in the order mailbox, server, port, and only the first failure is
    // reported. For example, the first case fails on "shop@example" before the bad server "bad."
    // is looked at. A blank or all-space port is replaced by 25 in the box but still not saved,
    // while an out-of-range port stays as typed.
    for (const Case &c : cases) {
        store(before);
        TMailSettingFrm w;
        child<QLineEdit>(&w, "edtMailAddr")->setText(c.mailbox);
        child<QLineEdit>(&w, "edtServerAddr")->setText(c.server);
        child<QLineEdit>(&w, "edtServerPort")->setText(c.port);
        child(&w, "btnSave")->click();
        EXPECT_EQ(takeMessages(), QStringList({c.message}));
        EXPECT_EQ(child<QLineEdit>(&w, "edtServerPort")->text(), c.portAfter);
        // The streamed message names the failing case in the test output.
        EXPECT_TRUE(stored() == before) << c.message.toStdString();
    }
}

TEST_P(MailWindowsTest, SavingStoresTheFiveValuesAsTyped)
{
    TMailSettingFrm w;
    child<QLineEdit>(&w, "edtMailAddr")->setText("shop@example.com");
    child<QLineEdit>(&w, "edtMailUserName")->setText("店主 login");
    // Quote, backslash and percent are kept to show the password is stored verbatim rather than
    // escaped.
    child<QLineEdit>(&w, "edtMailPass")->setText("p'w\\%");
    child<QLineEdit>(&w, "edtServerAddr")->setText("smtp.example.com");
    child<QLineEdit>(&w, "edtServerPort")->setText("465");
    child(&w, "btnSave")->click();
    EXPECT_EQ(takeMessages(), QStringList({"info:保存成功!"}));
    // The non-ASCII login with its space comes back byte for byte, and the port is stored as the
    // number 465.
    EXPECT_TRUE(stored() == SendMailInfo({"shop@example.com", "店主 login", "p'w\\%", "smtp.example.com", 465}));

    // Empty mailbox and server are allowed here; the mail window refuses to send with them.
    child<QLineEdit>(&w, "edtMailAddr")->clear();
    // Only the mailbox and the server are cleared; the login, password and port from the first
    // save stay in the boxes.
    child<QLineEdit>(&w, "edtServerAddr")->clear();
    child(&w, "btnSave")->click();
    EXPECT_EQ(takeMessages(), QStringList({"info:保存成功!"}));
    EXPECT_EQ(stored().MailAddr, "");
}

TEST_P(MailWindowsTest, PrepareResetsTheWindowAndWarnsAboutIncompleteSettings)
{
    TClientMailFrm w;
    // The empty and the repeated address are both kept as given. No settings are stored yet, so
    // Prepare warns exactly once.
    w.Prepare({"a@example.com", "", "a@example.com"});
    EXPECT_EQ(takeMessages(), QStringList({kIncomplete}));
    EXPECT_EQ(w.windowTitle(), "邮件发送");
    EXPECT_EQ(w.Addresses(), QStringList({"a@example.com", "", "a@example.com"}));
    EXPECT_EQ(child<QLineEdit>(&w, "edtSubject")->text(), "邮件标题");
    EXPECT_EQ(child<QPlainTextEdit>(&w, "memBody")->toPlainText(), "邮件正文");
    EXPECT_TRUE(child<QRadioButton>(&w, "rbText")->isChecked());

    // The second Prepare runs after complete settings are stored, so it gives no warning. It still
    // resets the format to text, clears the old status and replaces the whole address list.
    store(serverSettings());
    child<QRadioButton>(&w, "rbHtml")->setChecked(true);
    child<QPlainTextEdit>(&w, "memStatus")->setPlainText("old");
    w.Prepare({"b@example.com"});
    EXPECT_TRUE(takeMessages().isEmpty());
    EXPECT_EQ(w.Addresses(), QStringList({"b@example.com"}));
    EXPECT_TRUE(child<QRadioButton>(&w, "rbText")->isChecked());
    EXPECT_EQ(child<QPlainTextEdit>(&w, "memStatus")->toPlainText(), "");
}

TEST_P(MailWindowsTest, AddressesAreAddedWhenValidAndDeletedWhenSelected)
{
    store(serverSettings());
    TClientMailFrm w;
    w.Prepare({"a@example.com"});
    auto *box = child<QLineEdit>(&w, "edtAddress");
    // An empty entry, a domain without a dot and a missing local part are each refused with their
    // own warning. An address with a plus tag is accepted and appended after the existing one.
    const QPair<QString, QString> cases[] = {
        {"", "warning:新增邮件地址不能为空！"},
        {"b@example", "warning:邮件地址格式不正确!"},
        {"@example.com", "warning:邮件地址格式不正确!"},
        {"b+tag@example.com", ""},
    };
    for (const auto &[typed, message] : cases) {
        box->setText(typed);
        child(&w, "btnAddAddress")->click();
        // An empty expected message means the click must record nothing.
        EXPECT_EQ(takeMessages(), message.isEmpty() ? QStringList() : QStringList({message})) << qPrintable(typed);
    }
    EXPECT_EQ(w.Addresses(), QStringList({"a@example.com", "b+tag@example.com"}));

    child<QListWidget>(&w, "lstAddresses")->setCurrentRow(0);
    child(&w, "btnDeleteAddress")->click();
    EXPECT_EQ(w.Addresses(), QStringList({"b+tag@example.com"}));
}

TEST_P(MailWindowsTest, SendingReportsEachAddressAsItFinishes)
{
    store(serverSettings());
    TClientMailFrm w;
    w.show();
    // The empty middle address must fail on its own without stopping delivery to the third one.
    w.Prepare({"first@example.com", "", "third@example.com"});
    // The surrounding spaces are trimmed before sending; the server sees the bare subject.
    child<QLineEdit>(&w, "edtSubject")->setText("  春季新品上市通知  ");
    const QString body = "<p>尊敬的客户：</p>\n<p>本店<b>新品</b>上市，欢迎选购！</p>";
    child<QPlainTextEdit>(&w, "memBody")->setPlainText(body);
    child<QRadioButton>(&w, "rbHtml")->setChecked(true);

    // The status box is repainted as each address finishes: the first line
    // is there before the last delivery starts.
    QList<QStringList> seenWhileSending;
    // The probe can fire only when the send loop processes events between addresses. It keeps each
    // distinct non-empty status snapshot taken while IsSending() is true.
    QTimer probe;
    QObject::connect(&probe, &QTimer::timeout, [&] {
        if (w.IsSending() && !statusLines(w).isEmpty()
            && (seenWhileSending.isEmpty() || seenWhileSending.last() != statusLines(w)))
            seenWhileSending << statusLines(w);
    });
    probe.start(1);
    // The click returns only after every address has been tried.
    child(&w, "tbSend")->click();
    probe.stop();

    // The line for the empty address has nothing between its prefix and the failure text.
    EXPECT_EQ(statusLines(w), QStringList({"发送邮件至first@example.com成功!",
                                           "发送邮件至失败!请检查发送邮箱设置是否正确!",
                                           "发送邮件至third@example.com成功!"}));
    EXPECT_EQ(takeMessages(), QStringList({"info:发送完毕!"}));
    EXPECT_FALSE(w.IsSending());
    EXPECT_TRUE(child(&w, "tbSend")->isEnabled());

    const QList<QJsonObject> got = s_server->Messages();
    // Two messages, not three: the empty address never reaches the server.
    ASSERT_EQ(got.size(), 2);
    QStringList recipients;
    for (const QJsonObject &m : got) {
        // Each message has a single recipient, taken from the server's parsed envelope.
        recipients << m["rcpt_tos"].toArray().first().toString();
        EXPECT_EQ(m["subject"].toString(), "春季新品上市通知");
        const QJsonObject part = m["parts"].toArray().first().toObject();
        EXPECT_EQ(part["content_type"].toString(), "text/html");
        // The body arrives with CRLF line endings, so the expected text has each \n replaced by
        // \r\n.
        EXPECT_EQ(part["text"].toString(), QString(body).replace("\n", "\r\n"));
    }
    EXPECT_EQ(recipients, QStringList({"first@example.com", "third@example.com"}));
    ASSERT_FALSE(seenWhileSending.isEmpty());
    // A first snapshot holding only the first line shows the status was repainted before the later
    // deliveries finished.
    EXPECT_EQ(seenWhileSending.first(), QStringList({"发送邮件至first@example.com成功!"}));
    SaveScreenshot(&w, "mail-window");
}

TEST_P(MailWindowsTest, ARefusedLoginGivesTheFailureLine)
{
    SendMailInfo s = serverSettings();
    // The server refuses the login, so the status line reports failure, the closing info message
    // still appears, and nothing is delivered.
    s.MailPass = "wrong";
    store(s);
    TClientMailFrm w;
    w.Prepare({"first@example.com"});
    child(&w, "tbSend")->click();
    EXPECT_EQ(statusLines(w), QStringList({"发送邮件至first@example.com失败!请检查发送邮箱设置是否正确!"}));
    EXPECT_EQ(takeMessages(), QStringList({"info:发送完毕!"}));
    EXPECT_TRUE(s_server->Messages().isEmpty());
}

TEST_P(MailWindowsTest, IncompleteSettingsPreventSending)
{
    // Each pass empties one of the four text fields through a pointer to member; the port is not
    // among them.
    for (QString SendMailInfo::*field : {&SendMailInfo::MailAddr, &SendMailInfo::SendServerAddr,
                                        &SendMailInfo::MailUserName, &SendMailInfo::MailPass}) {
        SendMailInfo s = serverSettings();
        s.*field = QString();
        store(s);
        TClientMailFrm w;
        w.Prepare({"first@example.com"});
        EXPECT_EQ(takeMessages(), QStringList({kIncomplete}));
        // Sending is refused with the same warning and writes no status line.
        child(&w, "tbSend")->click();
        EXPECT_EQ(takeMessages(), QStringList({kIncomplete}));
        EXPECT_TRUE(statusLines(w).isEmpty());
    }
    EXPECT_TRUE(s_server->Messages().isEmpty());
}

TEST_P(MailWindowsTest, TheWindowKeepsTheSettingsItWasOpenedWith)
{
    store(serverSettings());
    TClientMailFrm w;
    w.Prepare({"first@example.com"});
    // Zero-delay timer callbacks run inside the modal settings dialog's event loop, because the
    // click below does not return while the dialog is open.
    QTimer::singleShot(0, &w, [&] {
        auto *settings = qobject_cast<TMailSettingFrm *>(QApplication::activeModalWidget());
        ASSERT_NE(settings, nullptr);
        child<QLineEdit>(settings, "edtServerAddr")->setText("other.example.com");
        child(settings, "btnSave")->click();
        // Rejecting closes the dialog, so the tbSetting click returns after the save has already
        // been made.
        settings->reject();
    });
    child(&w, "tbSetting")->click();
    EXPECT_EQ(takeMessages(), QStringList({"info:保存成功!"}));
    EXPECT_EQ(stored().SendServerAddr, "other.example.com");
    child(&w, "tbSend")->click();
    // The send still succeeds against the test server: the window keeps the server it read at
    // Prepare and never contacts other.example.com.
    EXPECT_EQ(statusLines(w), QStringList({"发送邮件至first@example.com成功!"}));
}

TEST_P(MailWindowsTest, ShowMailWindowOpensTheWindowModallyWithTheAddresses)
{
    store(serverSettings());
    QStringList shown;
    // No context object is needed, because the timer fires inside ShowMailWindow's modal loop
    // while the locals here are still alive.
    QTimer::singleShot(0, [&] {
        auto *w = qobject_cast<TClientMailFrm *>(QApplication::activeModalWidget());
        ASSERT_NE(w, nullptr);
        shown = w->Addresses();
        child(w, "tbClose")->click();
    });
    // Blocks until the timer callback presses tbClose.
    ShowMailWindow(nullptr, {"a@example.com", "", "a@example.com"});
    EXPECT_EQ(shown, QStringList({"a@example.com", "", "a@example.com"}));
}

// TEST_P cases do not run on their own; this macro instantiates them with the suite's engine
// parameters.
LUMORA_ENGINES(MailWindowsTest);

} // namespace

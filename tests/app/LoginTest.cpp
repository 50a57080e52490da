/*
 * Drives the login window TLoginFrm through its child widgets, found by object name, against an
 * SQLite TestDatabase, with a RecordingMessageSeam installed so that message boxes are recorded as
 * strings with a kind prefix such as "warning:" or "error:". A login counts as successful when the
 * LoggedIn signal, counted by QSignalSpy, fires once; CommonInfo then holds the session. The tests
 * check what the form fills in from the ini, what it writes back after a login, and that no form
 * of the password is ever stored. The last ShippedTexts test checks the stored forms of the
 * shipped texts.
 */
#include "AppPaths.h"
#include "BaseDao.h"
#include "CommonInfo.h"
#include "IniFile.h"
#include "LumoraIni.h"
#include "MessageSeam.h"
#include "Screenshots.h"
#include "ShippedTexts.h"
#include "SysDao.h"
#include "TLoginFrm.h"
#include "TestDatabase.h"
#include "TextCipher.h"

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using ShippedTexts::Id;

class LoginTest : public ::testing::Test
{
protected:
    // The order matters: the home is set before anything reads the ini, and the seam is installed
    // before the form exists and could show a message.
    void SetUp() override
    {
        ASSERT_TRUE(AppPaths::SetHome(m_dir.path()));
        m_db = std::make_unique<TestDatabase>(SqlDialect::Engine::SQLite);
        auto seam = std::make_unique<RecordingMessageSeam>();
        m_seam = seam.get();
        // Install returns the seam it replaces, kept so TearDown can put it back.
        m_previous = MessageSeam::Install(std::move(seam));
        m_login = std::make_unique<TLoginFrm>();
    }
    // The form goes first while the seam and database still exist; CommonInfo::Destroy drops the
    // logged-in session so the next test starts without one.
    void TearDown() override
    {
        m_login.reset();
        MessageSeam::Install(std::move(m_previous));
        CommonInfo::Destroy();
        m_db.reset();
    }

    QLineEdit *user() { return m_login->findChild<QLineEdit *>("edtUser"); }
    QLineEdit *pass() { return m_login->findChild<QLineEdit *>("edtPass"); }
    QCheckBox *remember() { return m_login->findChild<QCheckBox *>("chkRemember"); }
    // Clicking the button takes the same path as a user clicking OK.
    void confirm() { m_login->findChild<QPushButton *>("btnOk")->click(); }
    // Hiding and showing again makes the form fill its boxes from the ini once more, which the
    // checks after each reshow depend on.
    void reshow()
    {
        m_login->hide();
        m_login->show();
    }
    // The raw ini text, so tests can search for strings that no typed reader returns.
    static QString iniText()
    {
        QFile file(AppPaths::IniPath());
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
    // Stored the way the staff screens store it (a salted hash).
    void setAdminPassword(const QString &password) { SysDao().SetLoginPassword(1, password); }

    QTemporaryDir m_dir;
    std::unique_ptr<TestDatabase> m_db;
    RecordingMessageSeam *m_seam = nullptr;
    std::unique_ptr<MessageSeam> m_previous;
    std::unique_ptr<TLoginFrm> m_login;
};

TEST_F(LoginTest, AnEmptyIniShowsAdminWithAnEmptyPassword)
{
    m_login->show();
    EXPECT_EQ(m_login->windowTitle(), QStringLiteral("系统登录"));
    // With nothing stored, the user box holds Admin.
    EXPECT_EQ(user()->text(), QStringLiteral("Admin"));
    EXPECT_EQ(pass()->text(), QString());
    EXPECT_EQ(pass()->echoMode(), QLineEdit::Password);
    EXPECT_FALSE(remember()->isChecked());
    // OK is not the default button; Enter is handled by the password box, as a later test shows.
    EXPECT_FALSE(m_login->findChild<QPushButton *>("btnOk")->isDefault());
}

TEST_F(LoginTest, LoggingInUntickedForgetsTheLogin)
{
    // A stored name with the remember flag set fills the user box and ticks the box, but never the
    // password.
    WriteLastLogin("someone", "1");
    m_login->show();
    EXPECT_EQ(user()->text(), QStringLiteral("someone"));
    EXPECT_EQ(pass()->text(), QString());
    EXPECT_TRUE(remember()->isChecked());

    QSignalSpy loggedIn(m_login.get(), &TLoginFrm::LoggedIn);
    user()->setText("Admin");
    pass()->clear();
    remember()->setChecked(false);
    confirm();
    ASSERT_EQ(loggedIn.count(), 1);
    // The join puts every recorded message into the failure text.
    EXPECT_TRUE(m_seam->messages.isEmpty()) << m_seam->messages.join('\n').toStdString();
    EXPECT_EQ(ReadLastLogin().LastLoginUser, QString());
    // An unticked login clears the stored name and stores "0" as the flag rather than removing it.
    EXPECT_EQ(ReadLastLogin().RememberLastLogin, QStringLiteral("0"));
    ASSERT_NE(CommonInfo::GetInstance().GetLoginInfo(), nullptr);
    EXPECT_EQ(CommonInfo::GetInstance().GetLoginInfo()->UserName, QStringLiteral("Admin"));
    EXPECT_TRUE(CommonInfo::GetInstance().HasPermission(27));
    // After success the status line shows the building text from ShippedTexts.
    EXPECT_EQ(m_login->StatusText(), ShippedTexts::Text(Id::LoginBuilding));

    reshow();
    EXPECT_EQ(user()->text(), QStringLiteral("Admin"));
    EXPECT_FALSE(remember()->isChecked());
}

// Ticked, the name is remembered and never the password, in any form: the
// file would let whoever reads it in, and a reversible form would give the
// password away. Enter in the password box logs in.
TEST_F(LoginTest, LoggingInTickedRemembersTheNameAndNeverThePassword)
{
    setAdminPassword("店主1234");  // 8 GBK bytes
    m_login->show();
    EXPECT_EQ(remember()->text(), QStringLiteral("记住用户名"));
    pass()->setText("店主1234");
    remember()->setChecked(true);
    QSignalSpy loggedIn(m_login.get(), &TLoginFrm::LoggedIn);
    QTest::keyClick(pass(), Qt::Key_Return);
    ASSERT_EQ(loggedIn.count(), 1);
    EXPECT_TRUE(m_seam->messages.isEmpty()) << m_seam->messages.join('\n').toStdString();
    const LastLoginInfo last = ReadLastLogin();
    EXPECT_EQ(last.LastLoginUser, QStringLiteral("Admin"));
    EXPECT_EQ(last.RememberLastLogin, QStringLiteral("1"));
    const QString ini = iniText();
    // Three forms are searched for: the key name, the plain password, and its TextCipher form.
    for (const QString &secret : {QStringLiteral("LastLoginPass"), QStringLiteral("店主1234"),
                                  TextCipher::EncryptText(QStringLiteral("店主1234"))})
        EXPECT_FALSE(ini.contains(secret)) << ini.toStdString();

    reshow();
    EXPECT_EQ(user()->text(), QStringLiteral("Admin"));
    EXPECT_EQ(pass()->text(), QString());
    EXPECT_TRUE(remember()->isChecked());
}

// An ini of an earlier version that holds the enciphered password is never
// read back into the box and loses the password at the next login, ticked or
// not; the other keys stay.
TEST_F(LoginTest, AnOldRememberedPasswordIsRemovedAtTheNextLogin)
{
    setAdminPassword("pw");
    // Runs once ticked and once unticked; the old keys are written again each time because the
    // previous login removed LastLoginPass.
    for (const bool ticked : {true, false}) {
        SCOPED_TRACE(ticked);
        IniFile::Write(AppPaths::IniPath(), "Infos", "LastLoginUser", "Admin");
        IniFile::Write(AppPaths::IniPath(), "Infos", "LastLoginPass", TextCipher::EncryptText("pw"));
        IniFile::Write(AppPaths::IniPath(), "Infos", "RememberLastLogin", "1");
        IniFile::Write(AppPaths::IniPath(), "Infos", "MainModuleId", "3");
        reshow();
        EXPECT_EQ(user()->text(), QStringLiteral("Admin"));
        EXPECT_EQ(pass()->text(), QString()) << "the old form is not read back";
        QSignalSpy loggedIn(m_login.get(), &TLoginFrm::LoggedIn);
        pass()->setText("pw");
        remember()->setChecked(ticked);
        confirm();
        ASSERT_EQ(loggedIn.count(), 1);
        EXPECT_FALSE(iniText().contains("LastLoginPass")) << iniText().toStdString();
        EXPECT_FALSE(iniText().contains(TextCipher::EncryptText("pw")));
        // The unrelated key survives the removal.
        EXPECT_EQ(ReadMainModuleId(), 3);
    }
}

// Enter in the password box is "确定": a refusal too, and no second attempt
// from the same key.
TEST_F(LoginTest, EnterInThePasswordBoxLogsIn)
{
    setAdminPassword("secret");
    m_login->show();
    QSignalSpy loggedIn(m_login.get(), &TLoginFrm::LoggedIn);
    pass()->setText("wrong");
    QTest::keyClick(pass(), Qt::Key_Enter);
    // Key_Enter here and Key_Return later both submit; the wrong password raises exactly one
    // warning.
    EXPECT_EQ(m_seam->messages, QStringList({"warning:" + ShippedTexts::Text(Id::LoginWrongPassword)}));
    EXPECT_EQ(loggedIn.count(), 0);
    pass()->setText("secret");
    QTest::keyClick(pass(), Qt::Key_Return);
    EXPECT_EQ(loggedIn.count(), 1);
    // Still one message: the Enter press raised only the one warning, and the successful login
    // added none.
    EXPECT_EQ(m_seam->messages.size(), 1);
}

TEST_F(LoginTest, RefusalsKeepTheBoxesAndAllowAnotherAttempt)
{
    setAdminPassword("secret");
    m_login->show();
    QSignalSpy loggedIn(m_login.get(), &TLoginFrm::LoggedIn);

    pass()->setText("wrong");
    confirm();
    EXPECT_EQ(m_seam->messages, QStringList({"warning:" + ShippedTexts::Text(Id::LoginWrongPassword)}));
    EXPECT_EQ(m_login->StatusText(), ShippedTexts::Text(Id::LoginFailedStatus));
    // The refused password stays in its box, ready for another attempt.
    EXPECT_EQ(pass()->text(), QStringLiteral("wrong"));
    SaveScreenshot(m_login.get(), "login-refused");

    // A name made of quotes and SQL text is looked up as a literal name and refused as an unknown
    // user, so no session is set.
    user()->setText("x' or '1'='1");
    confirm();
    EXPECT_EQ(m_seam->messages.last(), "warning:" + ShippedTexts::Text(Id::LoginNoSuchUser));
    EXPECT_EQ(loggedIn.count(), 0);
    EXPECT_EQ(CommonInfo::GetInstance().GetLoginInfo(), nullptr);

    user()->setText("Admin");
    pass()->setText("secret");
    confirm();
    EXPECT_EQ(loggedIn.count(), 1);
}

TEST_F(LoginTest, ARememberedNameOfZeroCountsAsNone)
{
    // A stored name of "0" is treated as no name, so the box falls back to Admin.
    WriteLastLogin("0", "0");
    m_login->show();
    EXPECT_EQ(user()->text(), QStringLiteral("Admin"));
}

TEST_F(LoginTest, ADatabaseErrorIsShownAndTheWindowStays)
{
    // Dropping AuthGroup makes the login lookup fail; the error message must name the table and
    // the window must stay open.
    BaseDao().ExecSql("drop table AuthGroup");
    m_login->show();
    QSignalSpy loggedIn(m_login.get(), &TLoginFrm::LoggedIn);
    confirm();
    EXPECT_EQ(loggedIn.count(), 0);
    ASSERT_EQ(m_seam->messages.size(), 1);
    EXPECT_TRUE(m_seam->messages[0].startsWith("error:"));
    EXPECT_TRUE(m_seam->messages[0].contains("AuthGroup", Qt::CaseInsensitive));
    EXPECT_TRUE(m_login->isVisible());
}

TEST(ShippedTextsTest, EveryTextIsStoredEncipheredAndReadable)
{
    for (Id id : {Id::MainLabel, Id::AboutText, Id::LoginChecking, Id::LoginFailedStatus,
                  Id::LoginBuilding, Id::LoginNoSuchUser, Id::LoginWrongPassword, Id::VersionText}) {
        const QString stored = ShippedTexts::Stored(id);
        // Every stored form has a length that is a multiple of 24, and its readable text is
        // non-empty and differs from it.
        EXPECT_EQ(stored.size() % 24, 0);
        EXPECT_FALSE(ShippedTexts::Text(id).isEmpty());
        EXPECT_NE(ShippedTexts::Text(id), stored);
    }
    // The two refusals must read differently, so the user can tell an unknown name from a wrong
    // password.
    EXPECT_NE(ShippedTexts::Text(Id::LoginNoSuchUser), ShippedTexts::Text(Id::LoginWrongPassword));
}

} // namespace

namespace {

// The session offers to set a password after a login that used none.
TEST_F(LoginTest, TellsWhetherTheLoginUsedTheEmptyPassword)
{
    // Admin with an empty password logs in, UsedEmptyPassword reports it, and the session's user
    // id is 1.
    m_login->show();
    user()->setText("Admin");
    pass()->setText("");
    QSignalSpy loggedIn(m_login.get(), &TLoginFrm::LoggedIn);
    confirm();
    ASSERT_EQ(loggedIn.count(), 1);
    EXPECT_TRUE(m_login->UsedEmptyPassword());
    EXPECT_EQ(m_login->GetLoginInfo().LoginUserId, 1);

    // The stored password has a space on each side: "pw" is refused and the count stays at 1,
    // while " pw " is accepted.
    setAdminPassword(" pw ");
    reshow();
    user()->setText("Admin");
    pass()->setText("pw");
    confirm();
    EXPECT_EQ(loggedIn.count(), 1) << "passwords are never trimmed";
    pass()->setText(" pw ");
    confirm();
    ASSERT_EQ(loggedIn.count(), 2);
    EXPECT_FALSE(m_login->UsedEmptyPassword());
}

} // namespace

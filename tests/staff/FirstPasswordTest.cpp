/*
 * Runs a whole application session in a temporary home folder to test the offer, made after a
 * login with an empty password, to set a new password. SetUp points AppPaths at the folder,
 * installs a RecordingMessageSeam to capture messages and resets the once-per-run offer. TearDown
 * undoes these steps and resets DBMgr and CommonInfo so that the next test starts from fresh
 * books. logIn installs a runner that receives each TFirstPasswordFrm offer, counts it and hands
 * it to the test's answer, then drives the login window by its widgets' object names. Results are
 * checked with SysDao::CheckLogin, not through the interface.
 */
#include "AppPaths.h"
#include "AppSession.h"
#include "CommonInfo.h"
#include "DBMgr.h"
#include "MessageSeam.h"
#include "PasswordHash.h"
#include "SysDao.h"
#include "TFirstPasswordFrm.h"
#include "TLoginFrm.h"
#include "TMainFrm.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A whole session on the books the program creates in a fresh home folder
// (the delivered "Admin" with the empty password).
class FirstPasswordTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(AppPaths::SetHome(m_dir.path()));
        auto seam = std::make_unique<RecordingMessageSeam>();
        m_seam = seam.get();
        // Install returns the seam it replaces, which TearDown puts back. m_seam stays valid only
        // while the recording seam is installed.
        m_previous = MessageSeam::Install(std::move(seam));
        TFirstPasswordFrm::ResetOffer();
    }
    void TearDown() override
    {
        // The runner captures this, so it is cleared before the fixture goes away.
        TFirstPasswordFrm::SetRunner({});
        TFirstPasswordFrm::ResetOffer();
        m_session.reset();
        MessageSeam::Install(std::move(m_previous));
        // The database manager is reset only after the session that uses it has been destroyed.
        DBMgr::GetInstance().Reset();
        CommonInfo::Destroy();
    }

    static void click(QWidget *window, const char *name)
    {
        auto *button = window->findChild<QPushButton *>(name);
        // An ASSERT in a void helper ends only the helper; the test continues, but the failure is
        // still recorded.
        ASSERT_NE(button, nullptr) << name;
        button->click();
    }
    static void type(QWidget *window, const char *name, const QString &text)
    {
        auto *box = window->findChild<QLineEdit *>(name);
        ASSERT_NE(box, nullptr) << name;
        box->setText(text);
    }

    // Starts the session and logs in; every offer goes through `answer`.
    void logIn(const QString &user, const QString &password, std::function<void(TFirstPasswordFrm &)> answer)
    {
        // Each offer is counted and must show its title and mask both password fields before the
        // answer runs.
        TFirstPasswordFrm::SetRunner([this, answer](TFirstPasswordFrm &offer) {
            ++m_offers;
            EXPECT_EQ(offer.windowTitle(), QStringLiteral("设置登录密码"));
            EXPECT_EQ(offer.findChild<QLineEdit *>("edtPass")->echoMode(), QLineEdit::Password);
            EXPECT_EQ(offer.findChild<QLineEdit *>("edtConfirm")->echoMode(), QLineEdit::Password);
            answer(offer);
        });
        // The session is started only once, so a test that created it first is reused here.
        if (!m_session) {
            m_session = std::make_unique<AppSession>();
            ASSERT_TRUE(m_session->Start());
        }
        type(m_session->LoginWindow(), "edtUser", user);
        type(m_session->LoginWindow(), "edtPass", password);
        click(m_session->LoginWindow(), "btnOk");
        ASSERT_NE(m_session->MainWindow(), nullptr);
    }

    static int checkLogin(const QString &user, const QString &password)
    {
        LoginInfo info;
        return SysDao().CheckLogin(user, password, info);
    }

    QTemporaryDir m_dir;
    RecordingMessageSeam *m_seam = nullptr;
    std::unique_ptr<MessageSeam> m_previous;
    std::unique_ptr<AppSession> m_session;
    int m_offers = 0;
};

TEST_F(FirstPasswordTest, AfterAnEmptyPasswordLoginThePasswordSetThereLogsIn)
{
    logIn("Admin", "", [&](TFirstPasswordFrm &offer) {
        // Refusals keep the dialog and store nothing.
        const struct
        {
            const char *first;
            const char *second;
            const char *message;
        } refused[] = {
            {"", "", "warning:请输入新密码!"},
            {"0", "0", "warning:请输入新密码!"},
            {"secret", "secret ", "warning:两次输入的密码不一致!"},
        };
        for (const auto &r : refused) {
            type(&offer, "edtPass", QString::fromUtf8(r.first));
            type(&offer, "edtConfirm", QString::fromUtf8(r.second));
            click(&offer, "btnOk");
            // value() on the last index gives the most recent message, or an empty string when
            // none was recorded.
            EXPECT_EQ(m_seam->messages.value(m_seam->messages.size() - 1), QString::fromUtf8(r.message));
            EXPECT_FALSE(offer.Stored());
            EXPECT_EQ(checkLogin("Admin", ""), SysDao::LoginOk);
        }
        type(&offer, "edtPass", QStringLiteral(" 新密码' "));
        type(&offer, "edtConfirm", QStringLiteral(" 新密码' "));
        click(&offer, "btnOk");
        EXPECT_TRUE(offer.Stored());
        EXPECT_EQ(offer.result(), QDialog::Accepted);
    });
    EXPECT_EQ(m_offers, 1);
    EXPECT_TRUE(m_session->MainWindow()->isVisible());
    // The blanks around the new password are kept: the trimmed form fails and only the exact text
    // logs in.
    EXPECT_EQ(checkLogin("Admin", ""), SysDao::LoginWrongPassword);
    EXPECT_EQ(checkLogin("Admin", "新密码'"), SysDao::LoginWrongPassword);
    EXPECT_EQ(checkLogin("Admin", " 新密码' "), SysDao::LoginOk);
    DbRows q = BaseDao().Select("select LoginPass from LoginUser where LoginName = 'Admin'");
    ASSERT_TRUE(q.next());
    EXPECT_TRUE(PasswordHash::IsHashed(q.value(0).toString()));
}

TEST_F(FirstPasswordTest, LaterStoresNothingAndTheOfferComesOncePerRun)
{
    logIn("Admin", "", [&](TFirstPasswordFrm &offer) {
        type(&offer, "edtPass", QStringLiteral("typed"));
        type(&offer, "edtConfirm", QStringLiteral("typed"));
        click(&offer, "btnLater");
        EXPECT_FALSE(offer.Stored());
    });
    EXPECT_EQ(m_offers, 1);
    EXPECT_EQ(checkLogin("Admin", ""), SysDao::LoginOk);
    // Another empty-password login in the same run is not asked again.
    EXPECT_FALSE(TFirstPasswordFrm::OfferOnce(nullptr, 1, true));
    EXPECT_EQ(m_offers, 1);
}

TEST_F(FirstPasswordTest, NotOfferedAfterALoginWithAPassword)
{
    m_session = std::make_unique<AppSession>();
    ASSERT_TRUE(m_session->Start());
    // The password is set directly through SysDao before the login, so the login does not use an
    // empty password.
    SysDao().SetLoginPassword(1, QStringLiteral("pw"));
    logIn("Admin", "pw", [](TFirstPasswordFrm &offer) { click(&offer, "btnLater"); });
    EXPECT_EQ(m_offers, 0);
    EXPECT_TRUE(m_session->MainWindow()->isVisible());
    // Nor for a login it cannot name, however often asked.
    EXPECT_FALSE(TFirstPasswordFrm::OfferOnce(nullptr, 1, false));
    EXPECT_FALSE(TFirstPasswordFrm::OfferOnce(nullptr, -1, true));
    EXPECT_EQ(m_offers, 0);
}

} // namespace

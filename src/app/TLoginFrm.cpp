/*
 * Builds the fixed-size login dialog and runs the login check. The picture sets the dialog's
 * height, and the title, the name-and-password panel, the 确定 button and a hidden status line are
 * stacked beside it and centred as a block. Each show that is not spontaneous clears the stored
 * login and refills the name from the last-login record. 确定, or Enter in the password box, runs
 * onConfirm. onConfirm refuses replaced books, checks the name and password through SysDao, writes
 * the remembered name, hands the login to CommonInfo and emits LoggedIn.
 */
#include "TLoginFrm.h"

#include "DbConnector.h"

#include "Artwork.h"
#include "CommonInfo.h"
#include "DbConnector.h"
#include "ErrorGuard.h"
#include "LumoraIni.h"
#include "MessageSeam.h"
#include "ShippedTexts.h"
#include "SysDao.h"
#include "TMyButton1.h"

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

using ShippedTexts::Id;

namespace {
// Width of the login panel; the title, the button and the status line are centred on it.
constexpr int kPanelWidth = 300;
}

TLoginFrm::TLoginFrm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TLoginFrm"));
    setWindowTitle(QStringLiteral("系统登录"));

    m_picture = new QLabel(this);
    m_picture->setPixmap(Artwork::LoginPicture());
    m_picture->adjustSize();
    m_picture->move(0, 0);
    const int picW = m_picture->width();
    const int picH = m_picture->height();

    auto *title = new QLabel(ShippedTexts::ProductName(), this);
    title->setObjectName(QStringLiteral("lblTitle"));
    QFont titleFont = title->font();
    titleFont.setPointSize(20);
    titleFont.setBold(true);
    title->setFont(titleFont);
    title->setStyleSheet(QStringLiteral("color: rgb(34, 82, 151);"));
    title->adjustSize();

    auto *panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("pnlLogin"));
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setGeometry(picW + 60, 0, kPanelWidth, 150);
    auto *userLabel = new QLabel(QStringLiteral("用户名："), panel);
    userLabel->setGeometry(20, 24, 70, 26);
    m_user = new QLineEdit(panel);
    m_user->setObjectName(QStringLiteral("edtUser"));
    m_user->setGeometry(95, 24, 180, 26);
    auto *passLabel = new QLabel(QStringLiteral("密码："), panel);
    passLabel->setGeometry(20, 64, 70, 26);
    m_pass = new QLineEdit(panel);
    m_pass->setObjectName(QStringLiteral("edtPass"));
    m_pass->setEchoMode(QLineEdit::Password);
    m_pass->setGeometry(95, 64, 180, 26);
    m_remember = new QCheckBox(QStringLiteral("记住用户名"), panel);
    m_remember->setObjectName(QStringLiteral("chkRemember"));
    m_remember->setGeometry(95, 104, 180, 26);

    m_ok = new QPushButton(QStringLiteral("确定"), this);
    m_ok->setObjectName(QStringLiteral("btnOk"));
    // Neither default nor auto-default, so Enter elsewhere in the dialog does not press it; only
    // Enter in the password box is connected to it.
    m_ok->setAutoDefault(false);
    m_ok->setDefault(false);
    connect(m_ok, &QPushButton::clicked, this, [this] { GuardAction(this, [this] { onConfirm(); }); });
    // Enter in the password box logs in, as "确定" does.
    connect(m_pass, &QLineEdit::returnPressed, m_ok, &QPushButton::click);

    m_status = new QLabel(QStringLiteral("载入中..."), this);
    m_status->setObjectName(QStringLiteral("lblStatus"));
    m_status->setAlignment(Qt::AlignCenter);
    m_status->hide();

    // Title, panel, button and status line, centred over the panel and as a
    // block in the picture's height.
    const int buttonH = 32;
    const int statusH = 24;
    // Title, 12 px gap, panel, 18 px gap, button, 8 px gap, status line. A 30 px title gives
    // 30+12+150+18+32+8+24 = 274.
    const int blockH = title->height() + 12 + panel->height() + 18 + buttonH + 8 + statusH;
    // Centres the block in the picture's height, but never closer than 8 px to the top. A 400 px
    // picture and a 274 px block give a top of 63.
    const int top = qMax(8, (picH - blockH) / 2);
    const int left = picW + 60;
    const int centre = left + kPanelWidth / 2;
    title->move(centre - title->width() / 2, top);
    panel->move(left, title->geometry().bottom() + 12);
    m_ok->setGeometry(centre - 50, panel->geometry().bottom() + 18, 100, buttonH);
    new TMyButton1(m_ok, 0);
    m_status->setGeometry(left, m_ok->geometry().bottom() + 8, kPanelWidth, statusH);

    // Width is the picture, 60 px before the panel, the panel itself and 60 px after it; the
    // height is the picture's.
    setFixedSize(picW + kPanelWidth + 120, picH);
}

QString TLoginFrm::StatusText() const
{
    // Returns empty while the status line is hidden, which is before the first check and after
    // each fresh show.
    return m_status->isVisible() ? m_status->text() : QString();
}

void TLoginFrm::setStatus(const QString &text)
{
    m_status->setText(text);
    m_status->show();
    // repaint draws the text at once, because the check that follows runs before control returns
    // to the event loop.
    m_status->repaint();
}

void TLoginFrm::showEvent(QShowEvent *event)
{
    // Restoring a minimised window shows it again; only opening it starts afresh.
    if (!event->spontaneous()) {
        // Drops the previous login, so GetLoginInfo does not return it once the window is shown
        // again.
        m_loginInfo = LoginInfo();
        const LastLoginInfo last = ReadLastLogin();
        // An empty name or "0" counts as nothing remembered, and the field then gets "Admin".
        const bool remembered = !last.LastLoginUser.isEmpty() && last.LastLoginUser != QLatin1String("0");
        m_user->setText(remembered ? last.LastLoginUser : QStringLiteral("Admin"));
        m_pass->clear();
        // The box is ticked only when the stored flag is "1", which onConfirm writes only when
        // remembering was asked for.
        m_remember->setChecked(last.RememberLastLogin == QLatin1String("1"));
        // The name is filled in: the password is what is left to type.
        m_pass->setFocus();
        m_status->hide();
    }
    QDialog::showEvent(event);
}

void TLoginFrm::onConfirm()
{
    setStatus(ShippedTexts::Text(Id::LoginChecking));
    LoginInfo info;
    // Starts as no-such-user, so a check that never sets it is not taken as success.
    int result = SysDao::LoginNoSuchUser;
    const bool checked = GuardAction(this, [&] {
        SysDao dao;
        // Books restored elsewhere since this computer opened them take no
        // more bookings here.
        DbConnector::RefuseIfReplaced(dao.GetConnection(), CommonInfo::GetInstance().DataPath);
        result = dao.CheckLogin(m_user->text(), m_pass->text(), info);
    });
    // When GuardAction reports that the guarded work failed, only the failure status is shown. No
    // name or password warning appears, and the stored login is left unchanged.
    if (!checked) {
        setStatus(ShippedTexts::Text(Id::LoginFailedStatus));
        return;
    }
    if (result != SysDao::LoginOk) {
        // Any result other than LoginOk or LoginNoSuchUser is shown as a wrong password.
        MessageSeam::Current().Warning(this, ShippedTexts::Text(result == SysDao::LoginNoSuchUser
                                                                    ? Id::LoginNoSuchUser
                                                                    : Id::LoginWrongPassword));
        setStatus(ShippedTexts::Text(Id::LoginFailedStatus));
        return;
    }
    setStatus(ShippedTexts::Text(Id::LoginBuilding));
    // Only the name is remembered: a password kept on this computer in any
    // form would let whoever reads the file in, or read it back.
    if (m_remember->isChecked())
        WriteLastLogin(m_user->text(), QStringLiteral("1"));
    else
        WriteLastLogin(QString(), QStringLiteral("0"));
    // The member copy outlives this call, so the pointer handed to CommonInfo points into this
    // dialog, which stays alive for the run.
    m_loginInfo = info;
    // Read here, while the box still holds the typed password; the next show clears it.
    m_usedEmptyPassword = m_pass->text().isEmpty();
    CommonInfo::GetInstance().SetLoginInfo(&m_loginInfo);
    Q_EMIT LoggedIn();
}

/*
 * Offers a login that has the empty password a real one, at most once per run. OfferOnce decides
 * whether to offer, sets a file-level flag, and runs the dialog through exec() or through the
 * runner set by SetRunner; ResetOffer clears the flag. In the dialog, 确定 reads both boxes through
 * PasswordEntry, stores the password for m_loginUserId and accepts, while any refusal keeps the
 * dialog open.
 */
#include "TFirstPasswordFrm.h"

#include "ErrorGuard.h"
#include "MessageSeam.h"
#include "PasswordEntry.h"
#include "SysDao.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Shared by every call in the process, and set before the dialog runs, so a dialog closed with
// 以后再说 still counts as the offer.
bool g_offered = false;
TFirstPasswordFrm::Runner &runner()
{
    static TFirstPasswordFrm::Runner r;
    return r;
}
} // namespace

TFirstPasswordFrm::TFirstPasswordFrm(int loginUserId, QWidget *parent) : QDialog(parent), m_loginUserId(loginUserId)
{
    setObjectName(QStringLiteral("TFirstPasswordFrm"));
    setWindowTitle(QStringLiteral("设置登录密码"));

    auto *hint = new QLabel(QStringLiteral("此登录名还没有密码,任何人都能打开账本。\n现在设置一个登录密码吗？"), this);
    hint->setObjectName(QStringLiteral("lblHint"));

    m_pass = new QLineEdit(this);
    m_pass->setObjectName(QStringLiteral("edtPass"));
    m_pass->setEchoMode(QLineEdit::Password);
    m_confirm = new QLineEdit(this);
    m_confirm->setObjectName(QStringLiteral("edtConfirm"));
    m_confirm->setEchoMode(QLineEdit::Password);
    auto *boxes = new QGridLayout;
    boxes->addWidget(new QLabel(QStringLiteral("新密码:"), this), 0, 0);
    boxes->addWidget(m_pass, 0, 1);
    boxes->addWidget(new QLabel(QStringLiteral("确认新密码:"), this), 1, 0);
    boxes->addWidget(m_confirm, 1, 1);

    m_ok = new QPushButton(QStringLiteral("确定"), this);
    m_ok->setObjectName(QStringLiteral("btnOk"));
    m_later = new QPushButton(QStringLiteral("以后再说"), this);
    m_later->setObjectName(QStringLiteral("btnLater"));
    // Neither button becomes the default, so Enter in a password box triggers neither of them.
    m_ok->setAutoDefault(false);
    m_later->setAutoDefault(false);
    connect(m_ok, &QPushButton::clicked, this, [this] { GuardAction(this, [this] { onConfirm(); }); });
    connect(m_later, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_later);
    buttons->addStretch();

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(hint);
    layout->addLayout(boxes);
    layout->addLayout(buttons);
    setFixedSize(sizeHint());
}

void TFirstPasswordFrm::onConfirm()
{
    const PasswordEntry entry = PasswordEntry::Read(m_pass->text(), m_confirm->text());
    if (entry.kind == PasswordEntry::Mismatch) {
        MessageSeam::Current().Warning(this, QStringLiteral("两次输入的密码不一致!"));
        return;
    }
    if (entry.kind != PasswordEntry::Set) {
        // The empty password is what the login has already.
        MessageSeam::Current().Warning(this, QStringLiteral("请输入新密码!"));
        return;
    }
    // m_stored is set only after the store call returns; a DbError leaves it false and the dialog
    // open.
    SysDao().SetLoginPassword(m_loginUserId, entry.Password);
    m_stored = true;
    MessageSeam::Current().Information(this, QStringLiteral("登录密码已设置,下次登录时请使用新密码!"));
    accept();
}

bool TFirstPasswordFrm::OfferOnce(QWidget *parent, int loginUserId, bool emptyPassword)
{
    // A login that already has a password, or an id of 0 or below, returns false without showing
    // anything and without setting the flag.
    if (!emptyPassword || g_offered || loginUserId <= 0)
        return false;
    g_offered = true;
    // The dialog is local, so a runner must finish with it before OfferOnce returns.
    TFirstPasswordFrm dialog(loginUserId, parent);
    if (runner())
        runner()(dialog);
    else
        dialog.exec();
    // True means the dialog was shown, not that a password was stored.
    return true;
}

void TFirstPasswordFrm::SetRunner(Runner r)
{
    runner() = std::move(r);
}

void TFirstPasswordFrm::ResetOffer()
{
    g_offered = false;
}

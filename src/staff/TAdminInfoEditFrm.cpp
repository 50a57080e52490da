/*
 * Edits or adds one administrator in a modal dialog of four labelled boxes. ShowEditor calls
 * Prepare, which copies the record into m_info and fills the boxes, and then runs the dialog. "确认"
 * goes through confirm to checkAndSave, which validates the entries, writes through SysDao and
 * only then replaces m_info. confirm accepts the dialog only when checkAndSave returns no refusal
 * text, so an accepted result always follows a stored record.
 */
#include "TAdminInfoEditFrm.h"

#include "DbError.h"
#include "ErrorGuard.h"
#include "FollowMinimise.h"
#include "InputChecks.h"
#include "MessageSeam.h"
#include "PanelPieces.h"
#include "PasswordEntry.h"
#include "SysDao.h"
#include "TMyButton1.h"

#include <QDebug>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
// Layout sizes in pixels. kPitch is the distance between the tops of two rows, so rows of height
// 24 leave a 10-pixel gap.
constexpr int kLeft = 20;
constexpr int kTop = 20;
constexpr int kPitch = 34;
constexpr int kRowHeight = 24;
constexpr int kBoxWidth = 180;
constexpr int kButtonWidth = 80;
constexpr int kButtonHeight = 30;
} // namespace

TAdminInfoEditFrm::TAdminInfoEditFrm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TAdminInfoEditFrm"));
    setWindowTitle(QStringLiteral("管理员信息编辑"));
    setWindowFlag(Qt::WindowMinimizeButtonHint, true);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    const QStringList captions = {QStringLiteral("管理员名称:"), QStringLiteral("系统登录名称:"),
                                  QStringLiteral("系统登录密码:"), QStringLiteral("系统登录密码确认:")};
    const QStringList names = {QStringLiteral("edtUserName"), QStringLiteral("edtLoginName"),
                               QStringLiteral("edtPassword"), QStringLiteral("edtPasswordConfirm")};
    // The caption column is as wide as the widest caption plus 8. Example: a widest caption of 100
    // gives boxLeft 124 and a width of 124+180+20 = 324. The buttons then sit at top 20+4*34+10 =
    // 166 and left (324-160-20)/2 = 72, and the height is 166+30+15 = 211.
    int captionWidth = 0;
    for (const QString &caption : captions)
        captionWidth = qMax(captionWidth, QFontMetrics(font()).horizontalAdvance(caption) + 8);
    const int boxLeft = kLeft + captionWidth + 4;
    QList<QLineEdit *> boxes;
    for (int i = 0; i < captions.size(); ++i) {
        const int top = kTop + i * kPitch;
        QLabel *label = PanelPieces::FieldLabel(this, captions[i], QRect(kLeft, top, captionWidth, kRowHeight));
        auto *box = new QLineEdit(this);
        box->setObjectName(names[i]);
        box->setAccessibleName(captions[i]);
        box->setGeometry(boxLeft, top, kBoxWidth, kRowHeight);
        label->setBuddy(box);
        boxes << box;
    }
    // The boxes were created in caption order, so these indexes follow the captions list.
    m_name = boxes[0];
    m_login = boxes[1];
    m_password = boxes[2];
    m_confirmation = boxes[3];
    m_password->setEchoMode(QLineEdit::Password);
    m_confirmation->setEchoMode(QLineEdit::Password);

    const int width = boxLeft + kBoxWidth + kLeft;
    const int buttonTop = kTop + int(captions.size()) * kPitch + 10;
    const int gap = 20;
    const int buttonsLeft = (width - 2 * kButtonWidth - gap) / 2;
    QPushButton *ok = TMyButton1::Create(this, QStringLiteral("确认"), QStringLiteral("btnConfirm"),
                                         QRect(buttonsLeft, buttonTop, kButtonWidth, kButtonHeight));
    QPushButton *cancel = TMyButton1::Create(this, QStringLiteral("取消"), QStringLiteral("btnCancel"),
                                             QRect(buttonsLeft + kButtonWidth + gap, buttonTop, kButtonWidth,
                                                   kButtonHeight));
    setFixedSize(width, buttonTop + kButtonHeight + 15);
    connect(ok, &QPushButton::clicked, this, [this] { GuardAction(this, [this] { confirm(); }); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TAdminInfoEditFrm::Prepare(const AdminInfo &info)
{
    m_info = info;
    // The password is dropped from the kept copy and the password boxes are cleared below, so a
    // stored password never reaches the dialog.
    m_info.LoginPass.reset();
    // A negative AdminId marks a new administrator; its boxes open empty whatever the passed
    // record holds.
    const bool adding = info.AdminId < 0;
    m_name->setText(adding ? QString() : info.UserName);
    m_login->setText(adding ? QString() : info.LoginName);
    m_password->clear();
    m_confirmation->clear();
    m_name->setFocus();
}

bool TAdminInfoEditFrm::ShowEditor(AdminInfo &info)
{
    Prepare(info);
    // Only confirm calls accept, and only after a successful store. "取消" and the close box reject,
    // which leaves `info` as passed.
    if (exec() != QDialog::Accepted)
        return false;
    info = m_info;
    return true;
}

void TAdminInfoEditFrm::changeEvent(QEvent *event)
{
    FollowMinimise(this, event);
    QDialog::changeEvent(event);
}

void TAdminInfoEditFrm::confirm()
{
    // A non-empty text is the reason for the refusal; the dialog stays open with the boxes as
    // typed.
    const QString refusal = checkAndSave();
    if (!refusal.isEmpty()) {
        MessageSeam::Current().Warning(this, refusal);
        return;
    }
    accept();
}

QString TAdminInfoEditFrm::checkAndSave()
{
    // The passwords are checked first, so a mismatch is reported even when the names are empty as
    // well.
    const PasswordEntry password = PasswordEntry::Read(m_password->text(), m_confirmation->text());
    if (password.kind == PasswordEntry::Mismatch)
        return QStringLiteral("两次输入的密码不一致!");
    const QString name = m_name->text().trimmed();
    const QString login = m_login->text().trimmed();
    if (InputChecks::IsNameMissing(name))
        return QStringLiteral("管理员名称不能为空!");
    if (InputChecks::IsNameMissing(login))
        return QStringLiteral("系统登录名称不能为空!");

    // Uniqueness is queried only for a new administrator or a changed value, so a record is not
    // refused for the name it already holds. Example: editing "admin" with the name box reading "
    // admin " trims to the same name and skips AdminNameExists.
    const bool adding = m_info.AdminId < 0;
    SysDao dao;
    if ((adding || name != m_info.UserName) && dao.AdminNameExists(name))
        return QStringLiteral("此管理员名称已经存在,请换个名称!");
    if ((adding || login != m_info.LoginName) && dao.LoginNameExists(login))
        return QStringLiteral("此登录名称已经存在,请换个名称!");

    // A copy is stored so that m_info stays as prepared when the store is refused or fails.
    AdminInfo record = m_info;
    record.UserName = name;
    record.LoginName = login;
    record.LoginPass = password.LoginPass();
    try {
        if (adding)
            dao.AddAdmin(record);
        else
            dao.UpdateAdmin(record);
    } catch (const StaffRefusal &refused) {
        return refused.Message();
    } catch (const DbError &e) {
        // Nothing of the change was stored; the administrator may try again.
        return SaveRefusalText(e);
    }
    // The password is not kept after the store, so ShowEditor hands back a record without it.
    record.LoginPass.reset();
    m_info = record;
    MessageSeam::Current().Information(
        this, adding ? QStringLiteral("新增管理员成功!") : QStringLiteral("修改管理员信息成功!"));
    return QString();
}

/*
 * A dialog listing the administrators, with buttons to add, edit and delete them. m_admins and the
 * rows of m_list are kept in step by index, with row i showing m_admins[i].UserName, so every
 * change to one is made to the other. The first load and each button action run inside
 * GuardAction. The editor dialog m_editor is created once and reused.
 */
#include "TAdminEditFrm.h"

#include "ErrorGuard.h"
#include "FollowMinimise.h"
#include "MessageSeam.h"
#include "SysDao.h"
#include "TAdminInfoEditFrm.h"
#include "TMyButton1.h"

#include <QListWidget>
#include <QPushButton>

namespace {
constexpr int kMargin = 12;
constexpr int kListWidth = 220;
constexpr int kListHeight = 240;
constexpr int kButtonWidth = 80;
constexpr int kButtonHeight = 30;
constexpr int kButtonPitch = 42;
} // namespace

TAdminEditFrm::TAdminEditFrm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TAdminEditFrm"));
    setWindowTitle(QStringLiteral("管理员维护"));
    setWindowFlag(Qt::WindowMinimizeButtonHint, true);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("lstAdmins"));
    m_list->setAccessibleName(QStringLiteral("管理员"));
    m_list->setGeometry(kMargin, kMargin, kListWidth, kListHeight);

    const int buttonLeft = kMargin + kListWidth + kMargin;
    // Each entry gives a caption, an object name and the member to call; adding an entry adds a
    // button 42 pixels below the one before.
    const struct
    {
        QString caption;
        QString name;
        void (TAdminEditFrm::*action)();
    } buttons[] = {
        {QStringLiteral("增加"), QStringLiteral("btnAdd"), &TAdminEditFrm::addAdmin},
        {QStringLiteral("修改"), QStringLiteral("btnEdit"), &TAdminEditFrm::editAdmin},
        {QStringLiteral("删除"), QStringLiteral("btnDelete"), &TAdminEditFrm::deleteAdmin},
    };
    int top = kMargin;
    for (const auto &b : buttons) {
        QPushButton *button =
            TMyButton1::Create(this, b.caption, b.name, QRect(buttonLeft, top, kButtonWidth, kButtonHeight));
        // The member pointer is copied into the lambda by value, because buttons[] goes out of
        // scope when the constructor returns.
        const auto action = b.action;
        connect(button, &QPushButton::clicked, this,
                [this, action] { GuardAction(this, [this, action] { (this->*action)(); }); });
        top += kButtonPitch;
    }
    // The width is 12 + 220 + 12 + 80 + 12 = 336 and the height is 12 + 240 + 12 = 264.
    setFixedSize(buttonLeft + kButtonWidth + kMargin, kMargin + kListHeight + kMargin);

    m_editor = new TAdminInfoEditFrm(this);
    // The list is loaded only after m_editor exists, with the first row chosen.
    GuardAction(this, [this] { LoadAdmins(0); });
}

void TAdminEditFrm::LoadAdmins(int select)
{
    m_list->clear();
    m_admins = SysDao().LoadAdmins();
    for (const AdminInfo &admin : m_admins)
        m_list->addItem(admin.UserName);
    if (!m_admins.isEmpty())
        m_list->setCurrentRow(select < 0 || select >= m_admins.size() ? int(m_admins.size()) - 1 : select);
}

void TAdminEditFrm::changeEvent(QEvent *event)
{
    FollowMinimise(this, event);
    QDialog::changeEvent(event);
}

void TAdminEditFrm::addAdmin()
{
    AdminInfo admin;
    // The editor's result is ignored here; the list is reloaded from the database either way.
    m_editor->ShowEditor(admin);
    LoadAdmins(-1);
}

void TAdminEditFrm::editAdmin()
{
    const int row = m_list->currentRow();
    if (row < 0 || row >= m_admins.size())
        return;
    AdminInfo admin = m_admins.at(row);
    // On cancel nothing changes; on success only this row is updated, with no reload.
    if (!m_editor->ShowEditor(admin))
        return;
    m_admins[row] = admin;
    m_list->item(row)->setText(admin.UserName);
}

void TAdminEditFrm::deleteAdmin()
{
    const int row = m_list->currentRow();
    if (row < 0 || row >= m_admins.size())
        return;
    const AdminInfo admin = m_admins.at(row);
    // The administrator with AdminId 1 cannot be deleted.
    if (admin.AdminId == 1) {
        MessageSeam::Current().Warning(this, QStringLiteral("系统管理员不能被删除!"));
        return;
    }
    if (!MessageSeam::Current().Question(this, QStringLiteral("确认删除此管理员吗？"), QStringLiteral("确认删除")))
        return;
    SysDao().DeleteAdmin(admin);
    MessageSeam::Current().Information(this, QStringLiteral("删除成功!"));
    // The entry and its row are removed only after DeleteAdmin has returned.
    m_admins.removeAt(row);
    // takeItem hands the item over to the caller, so it has to be deleted here.
    delete m_list->takeItem(row);
}

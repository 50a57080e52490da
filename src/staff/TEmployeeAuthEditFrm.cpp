/*
 * Edits the login of the employee on the current row of a ResultGrid: the permission group, login
 * name and password. ShowFor runs Prepare, which fills the group choices from SysDao and reads the
 * row into m_info and the boxes, and it shows the dialog modally only if Prepare got through. "保存"
 * calls save, which checks the entries in a fixed order. save then adds a login when the row had
 * no group, or updates the existing one, and it accepts the dialog only after the store.
 */
#include "TEmployeeAuthEditFrm.h"

#include "ErrorGuard.h"
#include "FollowMinimise.h"
#include "MessageSeam.h"
#include "PanelPieces.h"
#include "PasswordEntry.h"
#include "ResultGrid.h"
#include "SysDao.h"
#include "TMyButton1.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
constexpr int kMargin = 12;
constexpr int kCaptionLeft = 10;
constexpr int kBoxWidth = 170;
constexpr int kPitch = 32;
constexpr int kRowHeight = 24;
constexpr int kButtonWidth = 90;
constexpr int kButtonHeight = 30;

// Columns of the employee login list.
constexpr int kNameColumn = 0;
// Column indexes into the grid row read by Prepare.
constexpr int kLoginColumn = 2;
constexpr int kGroupColumn = 4;
constexpr int kEmployeeColumn = 5;
constexpr int kSysUserColumn = 6;
constexpr int kLoginUserColumn = 7;

const QColor kSkyBlue(166, 202, 240);

// A column read as an id: a missing value (an employee without a login) is -1.
int idOf(ResultGrid *grid, int column)
{
    // Example: a null value or the text "abc" gives -1, and " 12 " gives 12.
    const QVariant value = grid->CurrentValue(column);
    bool ok = false;
    const int id = value.toString().trimmed().toInt(&ok);
    return value.isNull() || !ok ? -1 : id;
}
} // namespace

// Shown when a new login is saved with both password boxes left empty.
const QString TEmployeeAuthEditFrm::NewLoginNeedsPassword =
    QStringLiteral("请为新的登录设置密码!(如需空密码,请在两个密码框中都输入0)");

TEmployeeAuthEditFrm::TEmployeeAuthEditFrm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TEmployeeAuthEditFrm"));
    setWindowTitle(QStringLiteral("客服权限信息"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    const QStringList captions = {QStringLiteral("客服名称:"), QStringLiteral("权限组:"), QStringLiteral("登录名称:"),
                                  QStringLiteral("登录密码:"), QStringLiteral("确认登录密码:")};
    int captionWidth = 0;
    for (const QString &c : captions)
        captionWidth = qMax(captionWidth, QFontMetrics(font()).horizontalAdvance(c) + 8);
    const int boxLeft = kCaptionLeft + captionWidth + 4;
    const int panelWidth = boxLeft + kBoxWidth + 16;
    const int firstTop = PanelPieces::HeaderHeight + 14;
    const int panelHeight = firstTop + captions.size() * kPitch + 6;

    QFrame *panel = PanelPieces::HeaderedFrame(this, QStringLiteral("客服权限信息"),
                                               QRect(kMargin, kMargin, panelWidth, panelHeight),
                                               QStringLiteral("pnlLogin"));
    m_employee = new QLineEdit(panel);
    m_employee->setObjectName(QStringLiteral("edtEmployeeName"));
    // The employee name is shown but not editable; the palette keeps it sky blue with black text
    // while disabled.
    m_employee->setEnabled(false);
    QPalette skyBlue = m_employee->palette();
    skyBlue.setColor(QPalette::Base, kSkyBlue);
    skyBlue.setColor(QPalette::Disabled, QPalette::Base, kSkyBlue);
    skyBlue.setColor(QPalette::Disabled, QPalette::Text, Qt::black);
    m_employee->setPalette(skyBlue);
    m_group = new QComboBox(panel);
    m_group->setObjectName(QStringLiteral("cmbGroup"));
    m_group->setEditable(false);
    m_login = new QLineEdit(panel);
    m_login->setObjectName(QStringLiteral("edtLoginName"));
    m_password = new QLineEdit(panel);
    m_password->setObjectName(QStringLiteral("edtPassword"));
    m_password->setEchoMode(QLineEdit::Password);
    m_confirmPassword = new QLineEdit(panel);
    m_confirmPassword->setObjectName(QStringLiteral("edtConfirmPassword"));
    m_confirmPassword->setEchoMode(QLineEdit::Password);

    const QList<QWidget *> controls = {m_employee, m_group, m_login, m_password, m_confirmPassword};
    for (int i = 0; i < controls.size(); ++i) {
        const int top = firstTop + i * kPitch;
        QLabel *caption = PanelPieces::FieldLabel(panel, captions.at(i), QRect(kCaptionLeft, top, captionWidth, kRowHeight));
        controls.at(i)->setGeometry(boxLeft, top, kBoxWidth, kRowHeight);
        // chopped(1) drops the caption's trailing colon for the accessible name.
        controls.at(i)->setAccessibleName(captions.at(i).chopped(1));
        caption->setBuddy(controls.at(i));
    }

    const int buttonTop = kMargin + panelHeight + 10;
    m_save = TMyButton1::Create(this, QStringLiteral("保存"), QStringLiteral("btnSave"),
                                QRect(kMargin + (panelWidth - kButtonWidth) / 2, buttonTop, kButtonWidth,
                                      kButtonHeight));
    setFixedSize(panelWidth + 2 * kMargin, buttonTop + kButtonHeight + kMargin);
    connect(m_save, &QPushButton::clicked, this, [this] { GuardAction(this, [this] { save(); }); });
}

void TEmployeeAuthEditFrm::ShowFor(ResultGrid *grid)
{
    // When Prepare does not complete, the dialog is not shown with half-filled boxes.
    if (GuardAction(this, [this, grid] { Prepare(grid); }))
        exec();
}

void TEmployeeAuthEditFrm::Prepare(ResultGrid *grid)
{
    // Index 0, "未分配", carries no data; each assignable group follows with its Id as item data.
    m_group->clear();
    m_group->addItem(QStringLiteral("未分配"));
    SysDao dao;
    for (const AuthGroupInfo &g : dao.LoadAssignableAuthGroups())
        m_group->addItem(g.AuthGroupName, g.Id);
    m_group->setCurrentIndex(0);

    m_info = EmployeeAuthInfo{};
    m_info.EmployeeName = grid->CurrentValue(kNameColumn).toString();
    m_info.GroupId = idOf(grid, kGroupColumn);
    m_info.EmployeeId = idOf(grid, kEmployeeColumn);
    // A row without a group has no login, so the user ids keep their EmployeeAuthInfo defaults and
    // the choice stays on "未分配".
    if (m_info.GroupId != -1) {
        m_info.SysUserId = idOf(grid, kSysUserColumn);
        m_info.LoginUserId = idOf(grid, kLoginUserColumn);
        // Index 0 has no data and cannot match. A group that is not found leaves "未分配", which save
        // refuses until a group is chosen.
        const int found = m_group->findData(m_info.GroupId);
        if (found > 0)
            m_group->setCurrentIndex(found);
    }
    m_employee->setText(m_info.EmployeeName);
    // The opening login is kept so that save can skip the uniqueness query for an unchanged login.
    m_openingLogin = grid->CurrentValue(kLoginColumn).toString();
    m_login->setText(m_openingLogin);
    // A stored password cannot be read back: the boxes open empty.
    m_password->clear();
    m_confirmPassword->clear();
    m_login->setFocus();
}

void TEmployeeAuthEditFrm::changeEvent(QEvent *event)
{
    FollowMinimise(this, event);
    QDialog::changeEvent(event);
}

void TEmployeeAuthEditFrm::save()
{
    MessageSeam &seam = MessageSeam::Current();
    const QString login = m_login->text();
    const QString trimmed = login.trimmed();
    if (login == QLatin1String("0") || trimmed.isEmpty()) {
        seam.Warning(this, QStringLiteral("登录名不能为空!"));
        return;
    }
    SysDao dao;
    // Trimmed forms are compared, so the opening login retyped with extra spaces is not queried.
    if (trimmed != m_openingLogin.trimmed() && dao.LoginNameExists(trimmed)) {
        seam.Warning(this, QStringLiteral("此登录名称已经被使用,请重新选择一个登录名!"));
        return;
    }
    // The checks stop at the first refusal: login, uniqueness, password match, a password for a
    // new login, and then the group.
    const PasswordEntry password = PasswordEntry::Read(m_password->text(), m_confirmPassword->text());
    if (password.kind == PasswordEntry::Mismatch) {
        seam.Warning(this, QStringLiteral("两次输入的密码不一致!"));
        return;
    }
    // A login is new when the row opened without a group; m_info.GroupId changes only after a
    // successful store.
    const bool newLogin = m_info.GroupId == -1;
    if (newLogin && password.kind == PasswordEntry::Unchanged) {
        seam.Warning(this, NewLoginNeedsPassword);
        return;
    }
    if (m_group->currentIndex() <= 0) {
        seam.Warning(this, QStringLiteral("请选择权限组!"));
        return;
    }

    EmployeeAuthInfo info = m_info;
    info.GroupId = m_group->currentData().toInt();
    info.LoginName = trimmed;
    info.LoginPass = password.LoginPass();
    // A StaffRefusal keeps the dialog open with the boxes as typed and m_info unchanged.
    try {
        if (newLogin)
            dao.AddEmployeeLogin(info);
        else
            dao.UpdateEmployeeLogin(info);
    } catch (const StaffRefusal &refusal) {
        seam.Warning(this, refusal.Message());
        return;
    }
    // After the store, m_info holds the saved group, so a later save of this record updates the
    // login instead of adding another.
    m_info = info;
    m_openingLogin = trimmed;
    seam.Information(this, QStringLiteral("保存成功!"));
    accept();
}

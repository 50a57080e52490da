#pragma once

#include "StaffInfo.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;
class ResultGrid;

// The login dialog of one employee ("客服权限信息"): the employee's name
// (read only), the permission group ("未分配" first, then every group that can
// be given to an employee), the login name and the password typed twice.
//
// The password boxes open empty. Both left empty keep the stored password;
// "0" in both sets the empty password; any other password must be typed the
// same in both boxes. An employee who has no login yet needs a password
// typed (or "0" twice for the empty one).
//
// "保存" checks in this order and stops at the first failure, the dialog
// staying open: the login name ("登录名不能为空!"), a login name another user
// has ("此登录名称已经被使用,请重新选择一个登录名!"), the passwords
// ("两次输入的密码不一致!", and for a new login the missing password), the
// group ("请选择权限组!"). Then the login is created or changed in one
// transaction, "保存成功!" is shown and the dialog closes.
class TEmployeeAuthEditFrm : public QDialog
{
    Q_OBJECT
public:
    explicit TEmployeeAuthEditFrm(QWidget *parent = nullptr);

    // Prepares the dialog for the current row of the employee login list and
    // shows it modally.
    void ShowFor(ResultGrid *grid);
    // The preparation alone. Throws DbError.
    void Prepare(ResultGrid *grid);

    const EmployeeAuthInfo &Info() const { return m_info; }

    static const QString NewLoginNeedsPassword;

protected:
    void changeEvent(QEvent *event) override;

private:
    void save();

    EmployeeAuthInfo m_info;
    QString m_openingLogin;
    QLineEdit *m_employee = nullptr;
    QComboBox *m_group = nullptr;
    QLineEdit *m_login = nullptr;
    QLineEdit *m_password = nullptr;
    QLineEdit *m_confirmPassword = nullptr;
    QPushButton *m_save = nullptr;
};

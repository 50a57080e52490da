#pragma once

#include "LoginInfo.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TMyButton1;

// The login window "系统登录". Shows the remembered login, checks the typed
// name and password, remembers them when asked, and on success hands its
// LoginInfo to CommonInfo and emits LoggedIn. It stays alive, hidden, for
// the rest of the run.
class TLoginFrm : public QDialog
{
    Q_OBJECT
public:
    explicit TLoginFrm(QWidget *parent = nullptr);

    const LoginInfo &GetLoginInfo() const { return m_loginInfo; }
    // True when the last good login was made with the empty password.
    bool UsedEmptyPassword() const { return m_usedEmptyPassword; }
    QString StatusText() const;

Q_SIGNALS:
    void LoggedIn();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void onConfirm();
    void setStatus(const QString &text);

    LoginInfo m_loginInfo;
    bool m_usedEmptyPassword = false;
    QLabel *m_picture = nullptr;
    QLineEdit *m_user = nullptr;
    QLineEdit *m_pass = nullptr;
    QCheckBox *m_remember = nullptr;
    QLabel *m_status = nullptr;
    QPushButton *m_ok = nullptr;
};

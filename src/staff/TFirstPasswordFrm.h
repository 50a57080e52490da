#pragma once

#include <QDialog>
#include <functional>

class QLineEdit;
class QPushButton;

// "设置登录密码": offered after a login with the empty password, so the books
// do not stay open to anyone at the shop's computer. Two masked boxes (the
// password and its confirmation, read by PasswordEntry, never trimmed),
// "确定" stores the password as a hash for the login that was used (it works
// at the next login) and closes; "以后再说" closes without storing.
class TFirstPasswordFrm : public QDialog
{
    Q_OBJECT
public:
    // `loginUserId` is the LoginUser row whose password is set.
    explicit TFirstPasswordFrm(int loginUserId, QWidget *parent = nullptr);

    // Shows the dialog modally when `emptyPassword` and it was not offered
    // yet in this run; returns true when it was shown. Database errors while
    // storing are shown through the message seam (GuardAction).
    static bool OfferOnce(QWidget *parent, int loginUserId, bool emptyPassword);

    // Test seams: how the dialog is run instead of exec() (the runner fills
    // the boxes and clicks), and forgetting that it was offered in this run.
    using Runner = std::function<void(TFirstPasswordFrm &)>;
    static void SetRunner(Runner runner);
    static void ResetOffer();

    // True after "确定" stored a password.
    bool Stored() const { return m_stored; }

private:
    void onConfirm();

    int m_loginUserId;
    QLineEdit *m_pass = nullptr;
    QLineEdit *m_confirm = nullptr;
    QPushButton *m_ok = nullptr;
    QPushButton *m_later = nullptr;
    bool m_stored = false;
};

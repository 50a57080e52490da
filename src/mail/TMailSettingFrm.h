#pragma once

#include <QDialog>

class QLineEdit;

// The mail settings window ("邮件发送设置"): the sender mailbox, its login
// name and password (masked), the SMTP server and port. Shows the stored
// values read when it is created; "保存" checks the mailbox and server and
// that a port is given, then stores all five values.
class TMailSettingFrm : public QDialog
{
    Q_OBJECT
public:
    explicit TMailSettingFrm(QWidget *parent = nullptr);

protected:
    void changeEvent(QEvent *event) override;

private:
    void load();
    void save();

    QLineEdit *m_mailAddr = nullptr;
    QLineEdit *m_userName = nullptr;
    QLineEdit *m_password = nullptr;
    QLineEdit *m_server = nullptr;
    QLineEdit *m_port = nullptr;
};

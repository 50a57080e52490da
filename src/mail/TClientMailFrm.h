#pragma once

#include "SettingsInfo.h"

#include <QDialog>
#include <QStringList>

class QAbstractButton;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QRadioButton;

// The mail window ("邮件发送"): a list of addresses, a subject, a text sent
// as plain text or HTML, and a status box. "发送" sends one message per
// listed address through the stored SMTP server and appends a success or
// failure line per address as each finishes, the window repainting in
// between; then it says "发送完毕!". The window works with the settings it
// read in Prepare.
class TClientMailFrm : public QDialog
{
    Q_OBJECT
public:
    explicit TClientMailFrm(QWidget *parent = nullptr);

    // Reads the settings (warning when they are incomplete), replaces the
    // address list with `addresses` as given and resets subject, text,
    // status and format.
    void Prepare(const QStringList &addresses);

    QStringList Addresses() const;
    const SendMailInfo &Settings() const { return m_settings; }
    bool IsSending() const { return m_sending; }

public Q_SLOTS:
    void reject() override;

protected:
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void addAddress();
    void deleteAddress();
    void openSettings();
    void send();
    void setBusy(bool busy);

    SendMailInfo m_settings;
    bool m_sending = false;
    QWidget *m_toolbar = nullptr;
    QListWidget *m_addresses = nullptr;
    QLineEdit *m_newAddress = nullptr;
    QLineEdit *m_subject = nullptr;
    QPlainTextEdit *m_body = nullptr;
    QRadioButton *m_plain = nullptr;
    QRadioButton *m_html = nullptr;
    QPlainTextEdit *m_status = nullptr;
    QList<QWidget *> m_busyControls;
};

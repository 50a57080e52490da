/*
 * Edits the stored SMTP settings. The constructor builds five labelled rows from a table, sizes
 * the dialog to hold them and the save button, then loads the stored values through SysDao inside
 * GuardAction. save checks the entries and writes them back. An empty sender address or server
 * passes these checks; the port must be a whole number from 1 to 65535.
 */
#include "TMailSettingFrm.h"

#include "ErrorGuard.h"
#include "FollowMinimise.h"
#include "InputChecks.h"
#include "KeyFilter.h"
#include "MailPanels.h"
#include "MessageSeam.h"
#include "SysDao.h"
#include "TMyButton1.h"

#include <QLineEdit>
#include <QPushButton>

namespace {
constexpr int kLabelLeft = 10;
constexpr int kLabelWidth = 170;
constexpr int kEditLeft = 185;
constexpr int kEditWidth = 210;
constexpr int kFirstRow = 50;
constexpr int kRowPitch = 34;
constexpr int kWidth = 420;
} // namespace

TMailSettingFrm::TMailSettingFrm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TMailSettingFrm"));
    setWindowTitle(QStringLiteral("邮件发送设置"));
    setWindowFlag(Qt::WindowMinimizeButtonHint, true);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    MailPanels::TitlePanel(this, QStringLiteral("邮件发送设置"), QRect(0, 0, kWidth, 34),
                           QStringLiteral("pnlTitle"));

    // Each row ties a caption and an object name to a member pointer, so one loop creates every
    // edit and stores it in its member.
    struct Row
    {
        const char *caption;
        const char *objectName;
        QLineEdit **edit;
    };
    const Row rows[] = {
        {"发送邮箱:", "edtMailAddr", &m_mailAddr},
        {"发送邮箱登录名称：", "edtMailUserName", &m_userName},
        {"发送邮箱登录密码：", "edtMailPass", &m_password},
        {"邮件发送服务器地址：", "edtServerAddr", &m_server},
        {"邮件发送服务器端口：", "edtServerPort", &m_port},
    };
    int top = kFirstRow;
    // The rows start at 50 and are 34 pixels apart, so after five rows top = 50 + 5 * 34 = 220.
    for (const Row &row : rows) {
        const QString caption = QString::fromUtf8(row.caption);
        MailPanels::FieldLabel(this, caption, QRect(kLabelLeft, top, kLabelWidth, 24));
        auto *edit = new QLineEdit(this);
        edit->setObjectName(QString::fromLatin1(row.objectName));
        edit->setAccessibleName(caption);
        edit->setGeometry(kEditLeft, top, kEditWidth, 24);
        *row.edit = edit;
        top += kRowPitch;
    }
    m_password->setEchoMode(QLineEdit::Password);
    // 25 is shown only until load puts in the stored port.
    m_port->setText(QStringLiteral("25"));
    InstallKeyFilter(m_mailAddr, InputChecks::EmailKeyFilter);
    InstallKeyFilter(m_server, InputChecks::HostKeyFilter);
    InstallKeyFilter(m_port, InputChecks::DigitKeyFilter);

    QPushButton *saveButton = TMyButton1::Create(this, QStringLiteral("保存"), QStringLiteral("btnSave"),
                                                 QRect((kWidth - 100) / 2, top + 8, 100, 32));
    connect(saveButton, &QPushButton::clicked, this, [this] { GuardAction(this, [this] { save(); }); });
    // The height is 220 + 8 + 32 + 14 = 274.
    setFixedSize(kWidth, top + 8 + 32 + 14);

    // Loading comes last, after every edit it fills exists.
    GuardAction(this, [this] { load(); });
}

void TMailSettingFrm::changeEvent(QEvent *event)
{
    FollowMinimise(this, event);
    QDialog::changeEvent(event);
}

void TMailSettingFrm::load()
{
    SysDao dao;
    const SendMailInfo info = dao.LoadMailSettings();
    m_mailAddr->setText(info.MailAddr);
    m_userName->setText(info.MailUserName);
    m_password->setText(info.MailPass);
    m_server->setText(info.SendServerAddr);
    m_port->setText(QString::number(info.SendServerPort));
}

void TMailSettingFrm::save()
{
    MessageSeam &seam = MessageSeam::Current();
    // An empty sender address is allowed here; a non-empty one must pass IsEmailAddress.
    if (!m_mailAddr->text().trimmed().isEmpty() && !InputChecks::IsEmailAddress(m_mailAddr->text())) {
        seam.Warning(this, QStringLiteral("发送邮箱格式有误!"));
        return;
    }
    if (!m_server->text().trimmed().isEmpty() && !InputChecks::IsServerAddress(m_server->text())) {
        seam.Warning(this, QStringLiteral("发送服务器格式有误!"));
        return;
    }
    // An empty port is reset to 25 but not saved; the user has to press save again.
    if (m_port->text().trimmed().isEmpty()) {
        seam.Warning(this, QStringLiteral("发送端口不能为空,默认为25!"));
        m_port->setText(QStringLiteral("25"));
        return;
    }
    bool portOk = false;
    // toInt with an ok flag rejects text such as "25a". Values such as "0" or "70000" fail the
    // range check below.
    const int port = m_port->text().trimmed().toInt(&portOk);
    if (!portOk || port < 1 || port > 65535) {
        seam.Warning(this, QStringLiteral("发送端口应为1到65535之间的整数!"));
        return;
    }
    SendMailInfo info;
    // The texts are stored untrimmed; SmtpClient trims the server address when building the URL.
    info.MailAddr = m_mailAddr->text();
    info.MailUserName = m_userName->text();
    info.MailPass = m_password->text();
    info.SendServerAddr = m_server->text();
    info.SendServerPort = port;
    SysDao dao;
    dao.SaveMailSettings(info);
    seam.Information(this, QStringLiteral("保存成功!"));
}

/*
 * Builds the fixed-size mail window and drives a mass send. The constructor places the widgets at
 * fixed coordinates, collects the controls to disable while sending, and routes toolbar and button
 * clicks through GuardAction. Prepare loads the SMTP settings through SysDao into m_settings, and
 * send uses that copy as it is, so a change saved in the settings window applies only after the
 * next Prepare. send runs MassMailer on the UI thread, which processes non-input events while each
 * delivery runs. m_sending blocks a second send and any close until the run ends.
 */
#include "TClientMailFrm.h"

#include "ErrorGuard.h"
#include "FollowMinimise.h"
#include "InputChecks.h"
#include "KeyFilter.h"
#include "MailPanels.h"
#include "MassMailer.h"
#include "MessageSeam.h"
#include "PictureToolbar.h"
#include "SysDao.h"
#include "TMailSettingFrm.h"
#include "TMyButton1.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {
constexpr int kWidth = 780;
constexpr int kHeight = 540;
constexpr int kTitleHeight = 26;
constexpr int kLeft = 4;
constexpr int kLeftWidth = 250;
// kRight = 4 + 250 + 6 = 260, and kRightWidth = 780 - 260 - 4 = 516.
constexpr int kRight = kLeft + kLeftWidth + 6;
constexpr int kRightWidth = kWidth - kRight - 4;

const QString kIncomplete = QStringLiteral("您还未完成发送邮箱信息设置,请先设置后再使用本模块功能!");
} // namespace

TClientMailFrm::TClientMailFrm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TClientMailFrm"));
    setWindowTitle(QStringLiteral("邮件发送"));
    setWindowFlag(Qt::WindowMinimizeButtonHint, true);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setFixedSize(kWidth, kHeight);

    auto *toolbar = new PictureToolbar(this);
    toolbar->setGeometry(0, 0, kWidth, toolbar->height());
    m_toolbar = toolbar;
    QAbstractButton *sendPicture = toolbar->AddPicture(PictureToolbar::Art::Mail, QStringLiteral("发送"),
                                                       QStringLiteral("tbSend"));
    QAbstractButton *settingPicture = toolbar->AddPicture(PictureToolbar::Art::Edit, QStringLiteral("设置"),
                                                          QStringLiteral("tbSetting"));
    QAbstractButton *closePicture = toolbar->AddPicture(PictureToolbar::Art::Close, QStringLiteral("退出"),
                                                        QStringLiteral("tbClose"));
    const int top = toolbar->height() + 4;
    const int bottom = kHeight - 6;

    // Left column: the address list and its two buttons.
    MailPanels::TitlePanel(this, QStringLiteral("发送邮件地址列表"), QRect(kLeft, top, kLeftWidth, kTitleHeight),
                           QStringLiteral("pnlAddressTitle"));
    // The left column is laid out from the bottom up: the 30-pixel buttons sit at bottom - 30, and
    // the address edit sits 32 pixels above them.
    const int buttonsTop = bottom - 30;
    const int editTop = buttonsTop - 32;
    m_addresses = new QListWidget(this);
    m_addresses->setObjectName(QStringLiteral("lstAddresses"));
    m_addresses->setAccessibleName(QStringLiteral("发送邮件地址列表"));
    // The list fills the space from under its title to 6 pixels above the address edit.
    m_addresses->setGeometry(kLeft, top + kTitleHeight, kLeftWidth, editTop - 6 - top - kTitleHeight);
    m_newAddress = new QLineEdit(this);
    m_newAddress->setObjectName(QStringLiteral("edtAddress"));
    m_newAddress->setAccessibleName(QStringLiteral("邮件地址"));
    m_newAddress->setGeometry(kLeft, editTop, kLeftWidth, 26);
    InstallKeyFilter(m_newAddress, InputChecks::EmailKeyFilter);
    // Two buttons and a 6-pixel gap share the 250-pixel column, so each button is (250 - 6) / 2 =
    // 122 pixels wide.
    const int half = (kLeftWidth - 6) / 2;
    QPushButton *addButton = TMyButton1::Create(this, QStringLiteral("增加邮件地址"), QStringLiteral("btnAddAddress"),
                                                QRect(kLeft, buttonsTop, half, 30));
    QPushButton *deleteButton = TMyButton1::Create(this, QStringLiteral("删除邮件地址"),
                                                   QStringLiteral("btnDeleteAddress"),
                                                   QRect(kLeft + half + 6, buttonsTop, half, 30));

    // Right column: subject, text, format and status.
    int y = top;
    MailPanels::TitlePanel(this, QStringLiteral("邮件标题"), QRect(kRight, y, kRightWidth, kTitleHeight),
                           QStringLiteral("pnlSubjectTitle"));
    y += kTitleHeight;
    m_subject = new QLineEdit(this);
    m_subject->setObjectName(QStringLiteral("edtSubject"));
    m_subject->setAccessibleName(QStringLiteral("邮件标题"));
    m_subject->setGeometry(kRight, y + 2, kRightWidth, 26);
    y += 2 + 26 + 6;
    MailPanels::TitlePanel(this, QStringLiteral("邮件正文"), QRect(kRight, y, kRightWidth, kTitleHeight),
                           QStringLiteral("pnlBodyTitle"));
    y += kTitleHeight;
    m_body = new QPlainTextEdit(this);
    m_body->setObjectName(QStringLiteral("memBody"));
    m_body->setAccessibleName(QStringLiteral("邮件正文"));
    m_body->setGeometry(kRight, y, kRightWidth, 198);
    y += 198 + 4;
    m_plain = new QRadioButton(QStringLiteral("文本格式"), this);
    m_plain->setObjectName(QStringLiteral("rbText"));
    m_plain->setGeometry(kRight + 4, y, 110, 24);
    m_html = new QRadioButton(QStringLiteral("HTML格式"), this);
    m_html->setObjectName(QStringLiteral("rbHtml"));
    m_html->setGeometry(kRight + 124, y, 110, 24);
    y += 24 + 4;
    MailPanels::TitlePanel(this, QStringLiteral("发送状态信息"), QRect(kRight, y, kRightWidth, kTitleHeight),
                           QStringLiteral("pnlStatusTitle"));
    y += kTitleHeight;
    m_status = new QPlainTextEdit(this);
    m_status->setObjectName(QStringLiteral("memStatus"));
    m_status->setAccessibleName(QStringLiteral("发送状态信息"));
    m_status->setReadOnly(true);
    m_status->setGeometry(kRight, y, kRightWidth, bottom - y);

    // These controls are disabled while sending. The toolbar is among them, so its close picture
    // is disabled too. The status box stays enabled; it is read-only.
    m_busyControls = {m_toolbar, m_addresses, m_newAddress, addButton, deleteButton, m_subject, m_body,
                      m_plain, m_html};
    // A child widget named after the button plus "Picture", when one exists, is disabled together
    // with its button.
    for (QPushButton *button : {addButton, deleteButton}) {
        if (auto *picture = findChild<QWidget *>(button->objectName() + QStringLiteral("Picture")))
            m_busyControls.append(picture);
    }

    // Turns a member function pointer into a click handler that runs that member inside
    // GuardAction.
    auto guarded = [this](void (TClientMailFrm::*action)()) {
        return [this, action] { GuardAction(this, [this, action] { (this->*action)(); }); };
    };
    connect(sendPicture, &QAbstractButton::clicked, this, guarded(&TClientMailFrm::send));
    connect(settingPicture, &QAbstractButton::clicked, this, guarded(&TClientMailFrm::openSettings));
    // The close picture goes to reject, which refuses while a send is running.
    connect(closePicture, &QAbstractButton::clicked, this, &TClientMailFrm::reject);
    connect(addButton, &QPushButton::clicked, this, guarded(&TClientMailFrm::addAddress));
    connect(deleteButton, &QPushButton::clicked, this, guarded(&TClientMailFrm::deleteAddress));
    m_plain->setChecked(true);
}

void TClientMailFrm::Prepare(const QStringList &addresses)
{
    GuardAction(this, [this] {
        SysDao dao;
        // The settings are read before the completeness check, so the warning reflects what is
        // stored.
        m_settings = dao.LoadMailSettings();
    });
    if (!MassMailer::SettingsComplete(m_settings))
        MessageSeam::Current().Warning(this, kIncomplete);
    m_addresses->clear();
    // The addresses are added as given, blanks and duplicates included.
    m_addresses->addItems(addresses);
    m_subject->setText(QStringLiteral("邮件标题"));
    m_body->setPlainText(QStringLiteral("邮件正文"));
    m_status->clear();
    m_newAddress->clear();
    m_plain->setChecked(true);
}

QStringList TClientMailFrm::Addresses() const
{
    QStringList out;
    for (int i = 0; i < m_addresses->count(); ++i)
        out << m_addresses->item(i)->text();
    return out;
}

void TClientMailFrm::reject()
{
    // The window stays open while m_sending is set, whether Esc or the toolbar asked it to close.
    if (!m_sending)
        QDialog::reject();
}

void TClientMailFrm::closeEvent(QCloseEvent *event)
{
    // The window's own close button is also ignored during a send.
    if (m_sending)
        event->ignore();
    else
        QDialog::closeEvent(event);
}

void TClientMailFrm::changeEvent(QEvent *event)
{
    FollowMinimise(this, event);
    QDialog::changeEvent(event);
}

void TClientMailFrm::addAddress()
{
    const QString text = m_newAddress->text();
    // A blank entry gets its own message before the format check. The text is added untrimmed;
    // MassMailer trims it when sending.
    if (text.trimmed().isEmpty()) {
        MessageSeam::Current().Warning(this, QStringLiteral("新增邮件地址不能为空！"));
        return;
    }
    if (!InputChecks::IsEmailAddress(text)) {
        MessageSeam::Current().Warning(this, QStringLiteral("邮件地址格式不正确!"));
        return;
    }
    // Duplicates are allowed, and the entry field keeps its text.
    m_addresses->addItem(text);
}

void TClientMailFrm::deleteAddress()
{
    // Deleting the current item removes it from the list; with no current item this deletes a null
    // pointer, which does nothing.
    delete m_addresses->currentItem();
}

void TClientMailFrm::openSettings()
{
    // The settings window writes to the store only; m_settings here keeps the values read in
    // Prepare.
    TMailSettingFrm settings(this);
    settings.exec();
}

void TClientMailFrm::setBusy(bool busy)
{
    m_sending = busy;
    for (QWidget *w : m_busyControls)
        w->setEnabled(!busy);
    if (busy)
        setCursor(Qt::WaitCursor);
    else
        unsetCursor();
}

void TClientMailFrm::send()
{
    // Events are processed during a run, so this check stops a second send from starting inside
    // the first.
    if (m_sending)
        return;
    if (!MassMailer::SettingsComplete(m_settings)) {
        MessageSeam::Current().Warning(this, kIncomplete);
        return;
    }
    m_status->clear();
    // The mailer takes the subject, text and format as they stand at the click.
    MassMailer mailer(m_settings, m_subject->text(), m_body->toPlainText(), m_html->isChecked());
    setBusy(true);
    try {
        mailer.Run(
            Addresses(),
            [this](const QString &address, bool ok, const QString &) {
                m_status->appendPlainText(MassMailer::StatusLine(address, ok));
                // repaint shows the new line at once. Because user input is excluded, clicks and
                // keys wait until the run ends while other events keep flowing.
                m_status->repaint();
                QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            },
            [] { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); });
    } catch (...) {
        // The busy state is reset before the exception passes on to GuardAction; otherwise the
        // window would stay disabled and could not be closed.
        setBusy(false);
        throw;
    }
    setBusy(false);
    // This is shown once every address has been tried, whether or not any of them failed.
    MessageSeam::Current().Information(this, QStringLiteral("发送完毕!"));
}

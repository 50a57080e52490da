/*
 * Builds the clock-in window: three read-only rows show the logged-in user's name and the server's
 * date and time, with three buttons in one row below. Each non-spontaneous show puts the user's
 * name from CommonInfo into the first box and clears the date, the time and the stored server
 * time. getTime reads the server time through EmployeeDao, keeps it in m_serverTime and shows it
 * when ShopClock accepts it; otherwise it warns. clock calls getTime first, so every clock-in and
 * clock-out uses a freshly read server time. All three buttons run their action through
 * GuardAction.
 */
#include "TWorkTimeLoginFrm.h"

#include "CommonInfo.h"
#include "EmployeeDao.h"
#include "ErrorGuard.h"
#include "FollowMinimise.h"
#include "LoginInfo.h"
#include "MessageSeam.h"
#include "PanelPieces.h"
#include "ShopClock.h"
#include "TMyButton1.h"

#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

namespace {
constexpr int kMargin = 12;
constexpr int kTitleHeight = 36;
constexpr int kRowHeight = 24;
constexpr int kRowStep = 34;
constexpr int kBoxWidth = 200;
constexpr int kButtonWidth = 96;
constexpr int kButtonHeight = 30;

// Date part as yyyy-MM-dd, used in the boxes and in the messages.
QString dateText(const QDateTime &t)
{
    return t.date().toString(QStringLiteral("yyyy-MM-dd"));
}

// Time part as HH:mm:ss, with seconds, unlike the HH:mm of the repeated clock-in message.
QString timeText(const QDateTime &t)
{
    return t.time().toString(QStringLiteral("HH:mm:ss"));
}
} // namespace

TWorkTimeLoginFrm::TWorkTimeLoginFrm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TWorkTimeLoginFrm"));
    setWindowTitle(QStringLiteral("考勤登录"));
    setWindowFlag(Qt::WindowMinimizeButtonHint, true);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    const QStringList captions{QStringLiteral("员工名称："), QStringLiteral("服务器日期："), QStringLiteral("服务器时间：")};
    const char *names[] = {"edtName", "edtDate", "edtTime"};
    int labelWidth = 0;
    for (const QString &c : captions)
        labelWidth = qMax(labelWidth, QFontMetrics(font()).horizontalAdvance(c) + 8);
    // The window must fit both the label-and-box column and three buttons with four margins; e.g.
    // labelWidth 90 gives max(24 + 90 + 200 + 30, 288 + 48) = max(344, 336) = 344.
    const int width = qMax(2 * kMargin + labelWidth + kBoxWidth + 30, 3 * kButtonWidth + 4 * kMargin);

    QFont big = font();
    big.setPointSize(big.pointSize() + 4);
    QLabel *title = PanelPieces::TitlePanel(this, QStringLiteral("考勤登录"), QRect(0, 0, width, kTitleHeight),
                                            QStringLiteral("pnlTitle"));
    title->setFont(big);

    // Centres the label-and-box pair. With width 344 and labelWidth 90: (344 - 90 - 200) / 2 + 90
    // = 117, so the labels start at 27.
    const int boxLeft = (width - labelWidth - kBoxWidth) / 2 + labelWidth;
    // Pointers to the member fields, so the loop can store each new box in its own member.
    QLineEdit **boxes[] = {&m_name, &m_date, &m_time};
    for (int i = 0; i < 3; ++i) {
        const int top = kTitleHeight + 16 + i * kRowStep;
        QLabel *label = PanelPieces::FieldLabel(this, captions[i], QRect(boxLeft - labelWidth, top, labelWidth, kRowHeight));
        auto *box = new QLineEdit(this);
        box->setObjectName(QString::fromLatin1(names[i]));
        box->setAccessibleName(captions[i]);
        // Read-only: the boxes only display the user and the server's clock.
        box->setReadOnly(true);
        box->setGeometry(boxLeft, top, kBoxWidth, kRowHeight);
        label->setBuddy(box);
        *boxes[i] = box;
    }

    const int buttonTop = kTitleHeight + 16 + 3 * kRowStep + 10;
    // The spare width is split into four equal gaps: width 344 leaves (344 - 288) / 4 = 14 pixels
    // before, between and after the buttons.
    const int gap = (width - 3 * kButtonWidth) / 4;
    QPushButton *clockIn = TMyButton1::Create(this, QStringLiteral("上班登入"), QStringLiteral("btnClockIn"),
                                              QRect(gap, buttonTop, kButtonWidth, kButtonHeight));
    QPushButton *clockOut = TMyButton1::Create(this, QStringLiteral("下班登出"), QStringLiteral("btnClockOut"),
                                               QRect(2 * gap + kButtonWidth, buttonTop, kButtonWidth, kButtonHeight));
    QPushButton *getTimeButton = TMyButton1::Create(this, QStringLiteral("获取时间"), QStringLiteral("btnGetTime"),
                                              QRect(3 * gap + 2 * kButtonWidth, buttonTop, kButtonWidth, kButtonHeight));
    setFixedSize(width, buttonTop + kButtonHeight + kMargin + 4);

    connect(clockIn, &QPushButton::clicked, this, [this] { GuardAction(this, [this] { clock(true); }); });
    connect(clockOut, &QPushButton::clicked, this, [this] { GuardAction(this, [this] { clock(false); }); });
    connect(getTimeButton, &QPushButton::clicked, this, [this] { GuardAction(this, [this] { getTime(); }); });
}

void TWorkTimeLoginFrm::showEvent(QShowEvent *event)
{
    // Restoring a minimised window shows it again; only opening it starts afresh.
    if (!event->spontaneous()) {
        const LoginInfo *login = CommonInfo::GetInstance().GetLoginInfo();
        // With no login, the name box stays empty.
        m_name->setText(login ? login->UserName : QString());
        m_date->clear();
        m_time->clear();
        // An invalid QDateTime marks that no server time has been read since the window opened.
        m_serverTime = QDateTime();
    }
    QDialog::showEvent(event);
}

void TWorkTimeLoginFrm::changeEvent(QEvent *event)
{
    FollowMinimise(this, event);
    QDialog::changeEvent(event);
}

void TWorkTimeLoginFrm::getTime()
{
    m_serverTime = EmployeeDao().GetServerTime();
    // ShopClock::IsAvailable decides whether the value read counts as a usable time. On refusal
    // the boxes are not updated, and m_serverTime still holds the refused value.
    if (ShopClock::IsAvailable(m_serverTime)) {
        m_date->setText(dateText(m_serverTime));
        m_time->setText(timeText(m_serverTime));
    } else {
        MessageSeam::Current().Warning(
            this, QStringLiteral("获取服务器时间失败!请检查和服务器的网络连接以及服务器上数据库所在文件夹的共享设置!"));
    }
}

void TWorkTimeLoginFrm::clock(bool in)
{
    const LoginInfo *login = CommonInfo::GetInstance().GetLoginInfo();
    // Without a login, or for an administrator, nothing is clocked.
    if (!login || CommonInfo::GetInstance().IsAdministrator()) {
        MessageSeam::Current().Warning(this, QStringLiteral("您所处于的用户组为非员工组,不需考勤!"));
        return;
    }
    // Reading the time here also shows it in the boxes. On a failed read, getTime's own warning
    // comes before the one below.
    getTime();
    if (!ShopClock::IsAvailable(m_serverTime)) {
        MessageSeam::Current().Warning(this, in ? QStringLiteral("未能获取服务器时间,登入失败!")
                                                : QStringLiteral("未能获取服务器时间,登出失败!"));
        return;
    }
    EmployeeDao dao;
    if (in) {
        bool written = false;
        // ClockIn returns the time the message shows and sets written only when it stored a new
        // entry. When nothing was written, the second message shows t, not the server time just
        // read.
        const QDateTime t = dao.ClockIn(login->UserIdInGroup, m_serverTime, &written);
        if (written)
            MessageSeam::Current().Information(
                this, QStringLiteral("登入成功! 登入日期：") + dateText(t) + QStringLiteral(" 登入时间:") + timeText(t));
        else
            // A second clock-in of the day changes nothing: say so rather
            // than report a success the user might take for a new time.
            MessageSeam::Current().Information(
                this, QStringLiteral("您今天已经在 %1 上班登入过了，本次不再登记。登入日期：%2")
                          .arg(t.time().toString(QStringLiteral("HH:mm")), dateText(t)));
    } else {
        // ClockOut has no written flag; this branch reports success with the returned time
        // whenever the call returns.
        const QDateTime t = dao.ClockOut(login->UserIdInGroup, m_serverTime);
        MessageSeam::Current().Information(
            this, QStringLiteral("登出成功! 登出日期：") + dateText(t) + QStringLiteral(" 登出时间:") + timeText(t));
    }
}

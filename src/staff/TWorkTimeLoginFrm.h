#pragma once

#include <QDateTime>
#include <QDialog>

class QLineEdit;
class QPushButton;

// The attendance window ("考勤登录"): the logged-in employee clocks in
// (上班登入) and out (下班登出) by the shop's clock; 获取时间 shows that
// clock. Administrators do not clock.
class TWorkTimeLoginFrm : public QDialog
{
    Q_OBJECT
public:
    explicit TWorkTimeLoginFrm(QWidget *parent = nullptr);

    // The shop's time of the last 获取时间 or clock button (invalid after
    // the window was opened).
    const QDateTime &ServerTime() const { return m_serverTime; }

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void getTime();
    void clock(bool in);

    QLineEdit *m_name = nullptr;
    QLineEdit *m_date = nullptr;
    QLineEdit *m_time = nullptr;
    QDateTime m_serverTime;
};

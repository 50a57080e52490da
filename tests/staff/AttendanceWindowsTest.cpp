/*
 * Drives the attendance windows as a user would: the clock-in window, the monthly query, the state
 * correction dialog, the hours and work-days settings, and the main window's permission checks.
 * Each test sets the login, the client flags and the shop's clock through the CommonInfo singleton
 * and ShopClock, and TearDown restores all of them. Messages a window shows are collected by
 * takeMessages as "kind:text" strings, so each test states exactly which messages appear and in
 * what order. Behaviour differs by engine: SQLite reads this computer's clock or the shared
 * folder, a server database its own clock.
 */
#include "AppPaths.h"
#include "AppSession.h"
#include "EmployeeDao.h"
#include "LoginInfo.h"
#include "ResultGrid.h"
#include "Screenshots.h"
#include "ShopClock.h"
#include "SysDao.h"
#include "TMainFrm.h"
#include "TWorkStateEditFrm.h"
#include "TWorkTimeLoginFrm.h"
#include "TWorkTimeQryFrm.h"
#include "TWorktimeSettingFrm.h"
#include "WindowTestKit.h"

#include <QComboBox>
#include <QDateEdit>
#include <QPushButton>
#include <QTemporaryDir>

namespace {

class AttendanceWindowsTest : public EngineSeamTest
{
protected:
    void TearDown() override
    {
        ShopClock::InstallLocalClock({});
        CommonInfo::GetInstance().IsClientInstallation = false;
        CommonInfo::GetInstance().SharedDataFolder.clear();
        CommonInfo::GetInstance().SetLoginInfo(nullptr);
        EngineSeamTest::TearDown();
    }

    // Returns the new employee's id as AddEmployee gives it.
    static int addEmployee(const QString &name)
    {
        EmployeeInfo e;
        e.EmployeeName = name;
        return EmployeeDao().AddEmployee(e);
    }

    // Logs in as the employee (group 销售员) or, with id -1, as an administrator.
    void logIn(const QString &name, int employeeId)
    {
        m_login = LoginInfo();
        m_login.UserId = 5;
        m_login.UserName = name;
        m_login.AuthGroupId = employeeId < 0 ? 1 : 2;
        m_login.UserIdInGroup = employeeId < 0 ? 1 : employeeId;
        CommonInfo::GetInstance().SetLoginInfo(&m_login);
    }

    // Installs a frozen clock that returns the same instant on every call, so a click records
    // exactly this time.
    static void setClock(const QDate &date, const char *time)
    {
        const QDateTime at(date, QTime::fromString(QString::fromLatin1(time), QStringLiteral("H:mm:ss")));
        ShopClock::InstallLocalClock([at] { return at; });
    }

    LoginInfo m_login;
};

TEST_P(AttendanceWindowsTest, AnEmployeeClocksInAndOutAndAnAdministratorIsTurnedAway)
{
    const int id = addEmployee(QStringLiteral("小王"));
    logIn(QStringLiteral("小王"), id);
    TWorkTimeLoginFrm w;
    w.show();
    EXPECT_EQ(text(&w, "edtName"), "小王");
    EXPECT_EQ(text(&w, "edtDate"), "");
    // Only SQLite uses the installed clock, so exact times can be checked there. On a server
    // engine, the date shown must be today's, even with the local clock set to 2001.
    if (GetParam() == SqlDialect::Engine::SQLite) {
        // The embedded database clocks by this computer's clock.
        setClock(QDate(2024, 3, 4), "9:00:00");
        child(&w, "btnClockIn")->click();
        EXPECT_EQ(takeMessages(), QStringList({"info:登入成功! 登入日期：2024-03-04 登入时间:09:00:00"}));
        EXPECT_EQ(text(&w, "edtDate"), "2024-03-04");
        EXPECT_EQ(text(&w, "edtTime"), "09:00:00");
        // A second clock-in changes nothing and says when the first one was.
        setClock(QDate(2024, 3, 4), "9:30:00");
        child(&w, "btnClockIn")->click();
        EXPECT_EQ(takeMessages(),
                  QStringList({"info:您今天已经在 09:00 上班登入过了，本次不再登记。登入日期：2024-03-04"}));
        EXPECT_EQ(EmployeeDao().GetStoredDay(id, QDate(2024, 3, 4)).workTime, QTime(9, 0));
        setClock(QDate(2024, 3, 4), "17:59:59");
        child(&w, "btnClockOut")->click();
        EXPECT_EQ(takeMessages(), QStringList({"info:登出成功! 登出日期：2024-03-04 登出时间:17:59:59"}));
        EXPECT_EQ(EmployeeDao().GetStoredDay(id, QDate(2024, 3, 4)).state, 30);
        SaveScreenshot(&w, QStringLiteral("TWorkTimeLoginFrm"));
    } else {
        // The server's clock, whatever this computer's clock says.
        setClock(QDate(2001, 1, 1), "3:00:00");
        child(&w, "btnGetTime")->click();
        EXPECT_EQ(takeMessages(), QStringList());
        EXPECT_EQ(text(&w, "edtDate"), QDate::currentDate().toString(Qt::ISODate));
        child(&w, "btnClockIn")->click();
        const QStringList m = takeMessages();
        ASSERT_EQ(m.size(), 1);
        EXPECT_TRUE(m[0].startsWith("info:登入成功! 登入日期：" + QDate::currentDate().toString(Qt::ISODate))) << m[0].toStdString();
        EXPECT_EQ(EmployeeDao().GetMonthAttendance(id, QDate::currentDate().year(), QDate::currentDate().month()).WorkedDays, 1);
    }

    // As an administrator, both buttons are refused before any write, so the row count stays the
    // same.
    logIn(QStringLiteral("admin"), -1);
    const int rowsBefore = rows("select * from EmployeeWork").size();
    for (const char *button : {"btnClockIn", "btnClockOut"}) {
        child(&w, button)->click();
        EXPECT_EQ(takeMessages(), QStringList({"warning:您所处于的用户组为非员工组,不需考勤!"})) << button;
    }
    EXPECT_EQ(rows("select * from EmployeeWork").size(), rowsBefore);
}

TEST_P(AttendanceWindowsTest, AClientThatCannotReachTheSharedFolderWritesNothing)
{
    const int id = addEmployee(QStringLiteral("小王"));
    logIn(QStringLiteral("小王"), id);
    QTemporaryDir dir;
    CommonInfo::GetInstance().IsClientInstallation = true;
    // A subfolder that was never created, so the shared folder cannot be read.
    CommonInfo::GetInstance().SharedDataFolder = dir.filePath(QStringLiteral("missing"));
    TWorkTimeLoginFrm w;
    w.show();
    const QString noTime =
        QStringLiteral("warning:获取服务器时间失败!请检查和服务器的网络连接以及服务器上数据库所在文件夹的共享设置!");
    child(&w, "btnGetTime")->click();
    if (GetParam() == SqlDialect::Engine::PostgreSQL) {
        // A server database keeps its own clock; the folder is not needed.
        EXPECT_EQ(takeMessages(), QStringList());
        return;
    }
    EXPECT_EQ(takeMessages(), QStringList({noTime}));
    child(&w, "btnClockIn")->click();
    // Each clock first repeats the warning about the time, then says the clock failed, and no row
    // is written.
    EXPECT_EQ(takeMessages(), QStringList({noTime, "warning:未能获取服务器时间,登入失败!"}));
    child(&w, "btnClockOut")->click();
    EXPECT_EQ(takeMessages(), QStringList({noTime, "warning:未能获取服务器时间,登出失败!"}));
    EXPECT_EQ(rows("select * from EmployeeWork"), QStringList());

    // Reachable again: the time is the folder's.
    CommonInfo::GetInstance().SharedDataFolder = dir.path();
    child(&w, "btnClockIn")->click();
    const QStringList m = takeMessages();
    ASSERT_EQ(m.size(), 1);
    EXPECT_TRUE(m[0].startsWith("info:登入成功!")) << m[0].toStdString();
    EXPECT_EQ(text(&w, "edtDate"), QDate::currentDate().toString(Qt::ISODate));
}

TEST_P(AttendanceWindowsTest, AnEmployeeSeesOnlyHimselfAndAnAdministratorChooses)
{
    const int wang = addEmployee(QStringLiteral("小王"));
    const int li = addEmployee(QStringLiteral("小李"));
    const QDate today = QDate::currentDate();
    EmployeeDao dao;
    // The second day is stored before the first, and one employee only clocks out, so the window's
    // date order and per-employee filter are both visible.
    dao.ClockIn(li, QDateTime(QDate(today.year(), today.month(), 2), QTime(8, 5, 9)));
    dao.ClockIn(li, QDateTime(QDate(today.year(), today.month(), 1), QTime(9, 30, 0)));
    dao.ClockOut(wang, QDateTime(QDate(today.year(), today.month(), 1), QTime(18, 0, 0)));

    logIn(QStringLiteral("小李"), li);
    {
        TWorkTimeQryFrm w;
        w.show();
        // An employee's combo box is locked to himself, and the window queries his month as soon
        // as it is shown.
        EXPECT_FALSE(w.Employees()->isEnabled());
        EXPECT_EQ(w.Employees()->currentText(), "小李");
        EXPECT_EQ(child<QComboBox>(&w, "cmbYear")->currentText(), QStringLiteral("%1年").arg(today.year()));
        EXPECT_EQ(child<QComboBox>(&w, "cmbYear")->itemText(0), "1990年");
        EXPECT_EQ(child<QComboBox>(&w, "cmbMonth")->currentText(), QStringLiteral("%1月").arg(today.month()));
        // Shown: the month is queried at once, ordered by date.
        EXPECT_EQ(gridTitles(w.Grid()), QStringList({"日期", "上班时间", "下班时间", "考勤状态", "计入上班天数"}));
        const QString ym = today.toString(QStringLiteral("yyyy-MM"));
        EXPECT_EQ(gridRows(w.Grid()),
                  QStringList({ym + "-01|09时30分00秒||迟到,未下班|是", ym + "-02|08时05分09秒||正常上班,未下班|是"}));
        SaveScreenshot(&w, QStringLiteral("TWorkTimeQryFrm"));
    }
    logIn(QStringLiteral("admin"), -1);
    TWorkTimeQryFrm w;
    w.show();
    EXPECT_TRUE(w.Employees()->isEnabled());
    EXPECT_EQ(w.Employees()->currentText(), "小王");
    EXPECT_EQ(gridRows(w.Grid()).size(), 1);
    // The administrator's query follows the chosen employee: index 1 shows the two days of the
    // second employee. With no employee chosen, the query button only warns.
    w.Employees()->setCurrentIndex(1);
    child(&w, "btnQuery")->click();
    EXPECT_EQ(gridRows(w.Grid()).size(), 2);
    w.Employees()->setCurrentIndex(-1);
    child(&w, "tbQuery")->click();
    EXPECT_EQ(takeMessages(), QStringList({"warning:请先选择查询员工"}));
}

TEST_P(AttendanceWindowsTest, TheCorrectionDialogSetsTheChosenState)
{
    addEmployee(QStringLiteral("小王"));
    const int li = addEmployee(QStringLiteral("小李"));
    TWorkStateEditFrm w;
    w.show();
    // The dialog opens on today, the first employee and the first state. findData(31) works
    // because each item's data is the state's code id.
    EXPECT_EQ(w.Date()->date(), QDate::currentDate());
    EXPECT_EQ(w.Employees()->currentText(), "小王");
    EXPECT_EQ(w.States()->currentIndex(), 0);
    EXPECT_EQ(w.States()->count(), 11); // every 'WorkState' row
    w.Employees()->setCurrentIndex(1);
    w.Date()->setDate(QDate(2024, 5, 6));
    w.States()->setCurrentIndex(w.States()->findData(31));
    EXPECT_EQ(w.States()->currentText(), "请假");
    child(&w, "btnConfirm")->click();
    EXPECT_EQ(takeMessages(), QStringList({"info:保存成功!"}));
    EXPECT_EQ(EmployeeDao().GetStoredDay(li, QDate(2024, 5, 6)).state, 31);
    SaveScreenshot(&w, QStringLiteral("TWorkStateEditFrm"));
}

TEST_P(AttendanceWindowsTest, TheSettingsWindowStoresAndShowsTheHoursAndTheWorkDays)
{
    TWorktimeSettingFrm w;
    w.show();
    // With nothing saved, the window shows 09:00, 18:00 and 20 work days. A time typed without
    // seconds is accepted, and one with seconds keeps them.
    EXPECT_EQ(text(&w, "edtWorkTime"), "09:00");
    EXPECT_EQ(text(&w, "edtOffWorkTime"), "18:00");
    EXPECT_EQ(text(&w, "edtWorkDays"), "20");
    setText(&w, "edtWorkTime", "8:30");
    setText(&w, "edtOffWorkTime", "17:30:15");
    child(&w, "btnSaveWorkTime")->click();
    EXPECT_EQ(takeMessages(), QStringList({"info:保存成功!"}));
    EmployeeSettingInfo hours;
    SysDao().LoadWorkTimeSettings(hours);
    EXPECT_EQ(hours.WorkTime, QTime(8, 30));
    EXPECT_EQ(hours.OffWorkTime, QTime(17, 30, 15));
    // A time that is empty or not a time is refused, named after its field,
    // and stores nothing.
    const struct
    {
        const char *workTime, *offWorkTime;
        QString message;
    } timeRefusals[] = {
        {"8点", "17:30:15", "warning:工作时间开始不是有效的时间,请重新输入!"},
        {"", "17:30:15", "warning:工作时间开始不能为空!"},
        {"8:30", "25:00", "warning:工作时间结束不是有效的时间,请重新输入!"},
        {"8:30", " ", "warning:工作时间结束不能为空!"},
    };
    for (const auto &r : timeRefusals) {
        setText(&w, "edtWorkTime", r.workTime);
        setText(&w, "edtOffWorkTime", r.offWorkTime);
        child(&w, "btnSaveWorkTime")->click();
        EXPECT_EQ(takeMessages(), QStringList({r.message})) << r.workTime << " " << r.offWorkTime;
    }
    // Showing the window again reloads the saved hours, so 08:30 and 17:30:15 prove that none of
    // the refused inputs were stored.
    w.hide();
    w.show();
    EXPECT_EQ(text(&w, "edtWorkTime"), "08:30");
    EXPECT_EQ(text(&w, "edtOffWorkTime"), "17:30:15");

    auto *years = child<QComboBox>(&w, "cmbYear");
    auto *months = child<QComboBox>(&w, "cmbMonth");
    EXPECT_EQ(years->currentText(), QStringLiteral("%1年").arg(QDate::currentDate().year()));
    // The year list runs up to the year after the current one.
    EXPECT_EQ(years->itemText(years->count() - 1), QStringLiteral("%1年").arg(QDate::currentDate().year() + 1));
    years->setCurrentIndex(years->findText("2024年"));
    months->setCurrentIndex(months->findText("3月"));
    const struct
    {
        const char *typed;
        QString message;
    } refusals[] = {
        {"32", "warning:考勤天数设置不正确!"},
        {"-1", "warning:考勤天数设置不正确!"},
        {"二十", "warning:考勤天数不是有效的整数,请重新输入!"},
        {"", "warning:考勤天数不能为空!"},
    };
    for (const auto &r : refusals) {
        setText(&w, "edtWorkDays", r.typed);
        child(&w, "btnSaveWorkDays")->click();
        EXPECT_EQ(takeMessages(), QStringList({r.message})) << r.typed;
    }
    // None of the refused values was saved, so March 2024 still has no row (-1) until 22 is saved.
    EXPECT_EQ(SysDao().GetWorkDays(2024, 3), -1);
    setText(&w, "edtWorkDays", "22");
    child(&w, "btnSaveWorkDays")->click();
    EXPECT_EQ(takeMessages(), QStringList({"info:保存成功!"}));
    EXPECT_EQ(SysDao().GetWorkDays(2024, 3), 22);
    QStringList expectedTitles{"年份"};
    for (int m = 1; m <= 12; ++m)
        expectedTitles << QStringLiteral("%1月").arg(m);
    EXPECT_EQ(gridTitles(w.Grid()), expectedTitles);
    EXPECT_EQ(gridRows(w.Grid()),
              QStringList({"2024年|未设置|未设置|22天|未设置|未设置|未设置|未设置|未设置|未设置|未设置|未设置|未设置"}));
    SaveScreenshot(&w, QStringLiteral("TWorktimeSettingFrm"));
}

TEST_P(AttendanceWindowsTest, TheMainWindowOpensTheAttendanceWindowsAfterItsChecks)
{
    QTemporaryDir home;
    // A temporary home keeps the main window's files out of the real one.
    ASSERT_TRUE(AppPaths::SetHome(home.path()));
    logIn(QStringLiteral("小王"), addEmployee(QStringLiteral("小王")));
    TMainFrm main;
    QStringList opened;
    // The modal runner records each dialog as "objectName:windowTitle" instead of showing it, so a
    // test can see what would open.
    main.SetModalRunner([&](QDialog *d) { opened << d->objectName() + ":" + d->windowTitle(); });
    AppSession::RegisterWindows(&main);
    const QString refused = QStringLiteral("warning:您所在的用户组没有权限访问该模块!");
    const struct
    {
        int module, function, flag;
        QString opened;
    } cases[] = {
        {7, 1, 24, "TWorkTimeLoginFrm:考勤登录"},  {7, 1, 26, ""},
        {7, 2, 24, "TWorkTimeQryFrm:员工考勤查询"}, {7, 2, 27, ""},
        {7, 3, 26, "TWorkStateEditFrm:考勤状态修改"}, {7, 3, 24, ""},
        {9, 5, 27, "TWorktimeSettingFrm:工作时间设置"}, {9, 5, 24, ""},
    };
    // Each case sets a single flag. The window opens only with the flag that function checks; any
    // other flag gives the refusal warning and opens nothing.
    for (const auto &c : cases) {
        m_login.Flags = {};
        m_login.Flags[size_t(c.flag)] = true;
        opened.clear();
        main.OpenModuleFunction(c.module, c.function);
        EXPECT_EQ(opened, c.opened.isEmpty() ? QStringList() : QStringList({c.opened}))
            << c.module << "," << c.function << " flag " << c.flag;
        EXPECT_EQ(takeMessages(), c.opened.isEmpty() ? QStringList({refused}) : QStringList())
            << c.module << "," << c.function << " flag " << c.flag;
    }
}

// Instantiates these window tests for each engine that GetParam() distinguishes.
LUMORA_ENGINES(AttendanceWindowsTest);

} // namespace

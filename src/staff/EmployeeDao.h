#pragma once

#include "AttendanceRules.h"
#include "BaseDao.h"
#include "StaffInfo.h"

#include <QDateTime>
#include <QList>
#include <QPair>

// The employee register (EmployeeInfo). Employees are never removed: a
// deleted employee keeps his row with DeleteFlg 1 and leaves every list.
// Every statement throws DbError when the database rejects it; an operation
// that writes more than one row runs in one transaction.
class EmployeeDao : public BaseDao
{
public:
    using BaseDao::BaseDao;

    // Nine columns: name, e-mail, MSN, QQ, WangWang, phone, salary, remark,
    // Id; employees not deleted, no ordering.
    static QString GetEmployeeListSql();
    // Id, EmployeeName and Salary of every employee not deleted (other fields
    // empty), in the order the database returns them.
    QList<EmployeeInfo> GetEmployeeList();
    // Stores a new employee (DeleteFlg 0); returns the new Id (also set in
    // `info`).
    int AddEmployee(EmployeeInfo &info);
    // Writes the record's fields to row Id. When the employee has a login,
    // that login's SysUser.UserName becomes the new name in the same
    // transaction.
    void UpdateEmployee(const EmployeeInfo &info);
    // True when an employee not deleted, other than `exceptId`, bears the
    // name (compared with blanks around it ignored).
    bool EmployeeNameTaken(const QString &name, int exceptId);
    // Marks the employee deleted; his login (if any) is left alone.
    void DeleteEmployee(int id);
    // Marks the employee deleted and removes his SysUser row and every
    // LoginUser row pointing to it, in one transaction. Returns true when
    // the employee had a login.
    bool DeleteEmployeeAndLogin(int id);

    // Sales and commission
    //
    // A salesperson is a SysUser: every sale record carries the Id of the
    // user chosen on the sale window in SaleId (an administrator's sales
    // count for his own Id). Years and months are matched as half-open date
    // ranges. Every statement throws DbError when the database rejects it.

    // Pieces and sales amount of one salesperson in one month.
    struct MonthSales
    {
        double PdtCount = 0;   // pieces, fractional counts included
        double SellAmount = 0; // sum of count x price, rounded to the cent
    };

    // Twelve rows, January first: the month as text ("1月"), the pieces and
    // the sales amount (0 for a month without sales), the month number
    // (column Mon).
    QString GetYearSalesSql(int saleId, int year) const;
    // One row per day with sales, in day order: month, day, pieces, amount.
    QString GetDaySalesSql(int saleId, int year, int month) const;
    // One row per sale record of the month in booking order: product code,
    // product name, style name, pieces, amount. A product without style
    // groups (or whose code or style string has no name) is listed with an
    // empty name.
    QString GetSaleRecordsSql(int saleId, int year, int month) const;
    // The month's pieces and sales amount; both 0 without sales (and for
    // the id -1 of an employee without a login).
    MonthSales GetMonthSales(int saleId, int year, int month);

    // Pay
    struct PaidSalary
    {
        QDate Date;    // the day it was paid
        double Amount; // what was paid (positive)
    };
    // The employee's pay entries dated in the month of `day` that are
    // neither taken back nor a reversal, in date order.
    QList<PaidSalary> GetMonthPays(int employeeId, const QDate &day);

    // Attendance
    // One row of EmployeeWork per employee and day (WorkDate, the clock-in
    // WorkTime, the clock-out OffWorkTime, the WorkState), judged against the
    // work hours of SysDao::LoadWorkTimeSettings by AttendanceRules::ApplyClock.

    // The shop's time. On PostgreSQL the server's clock (its now(), in this
    // computer's time zone), so every computer of the shop clocks by one
    // time. On the embedded database this computer's clock, except on a
    // client installation, which takes the time of the computer holding the
    // shared database folder (ShopClock::FolderTime for the logged-in user).
    // ShopClock::Unavailable() when the time cannot be had.
    QDateTime GetServerTime();
    // Clocks the employee in at `serverTime`; returns the clock-in that
    // stands for the day (an earlier one of the same day stays and is
    // returned with the day's date; nothing is then written). `written`,
    // when given, tells whether this clock-in was written.
    QDateTime ClockIn(int employeeId, const QDateTime &serverTime, bool *written = nullptr);
    // Clocks the employee out at `serverTime` (a later clock-out of the day
    // replaces an earlier one); returns `serverTime`.
    QDateTime ClockOut(int employeeId, const QDateTime &serverTime);
    // Sets the state of the employee's day, creating the row without clock
    // times when there is none; the clock times stay as they are.
    void SetWorkState(int employeeId, const QDate &date, int stateId);
    // The stored day of the employee (exists false without a row).
    AttendanceRules::StoredDay GetStoredDay(int employeeId, const QDate &date);
    // Five columns: the date, the clock-in and clock-out as "08时05分09秒"
    // (empty when not clocked), the state's text, and "是" when the day
    // counts as a day worked (WorkStates::IsWorked), else "否"; the month's
    // days of the employee whose state is a 'WorkState' code, ordered by date.
    QString GetAttendanceSql(int employeeId, int year, int month) const;
    // The month's days of one employee: only a day of a working state
    // counts as worked (WorkStates::IsWorked); late and early days as
    // WorkStates::IsLate and IsEarly say.
    struct MonthAttendance
    {
        int WorkedDays = 0;
        int LateDays = 0;
        int EarlyDays = 0;
        // The days not counted as worked, per state in state order: the
        // state's text ("请假") and the number of days.
        QList<QPair<QString, int>> NotWorked;
    };
    MonthAttendance GetMonthAttendance(int employeeId, int year, int month);

private:
    void markDeleted(int id);
};

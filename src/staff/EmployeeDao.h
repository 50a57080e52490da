#pragma once

#include "BaseDao.h"
#include "StaffInfo.h"

#include <QList>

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
};

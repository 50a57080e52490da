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
};

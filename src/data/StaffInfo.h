#pragma once

#include <QString>
#include <optional>

// The records of the staff screens. They live beside SysDao, which reads and
// writes administrators, logins and permission groups; the employee register
// itself (EmployeeDao) is in the staff subsystem.
//
// Passwords: a record never carries a stored password (stored passwords are
// salted hashes and cannot be read back). `LoginPass` is the password to
// store, in clear and never trimmed: no value means "keep the stored
// password" (a new login then gets the empty password), an empty text sets
// the empty password.

// One employee (客服). Owned by whoever created it.
struct EmployeeInfo
{
    int Id = -1;
    QString EmployeeName;
    int EmployeeType = 0;
    QString EMail;
    QString MSN;
    QString QQ;
    QString WangWang;
    QString Phone;
    double Salary = 0;
    QString Rem;
};

// One administrator with his SysUser and LoginUser rows; the three ids are -1
// while the administrator is new.
struct AdminInfo
{
    int AdminId = -1;
    int SysUserId = -1;
    int LoginUserId = -1;
    QString UserName;
    QString LoginName;
    std::optional<QString> LoginPass;
};

// One permission group. `AuthGroupId` is the kind marker: -1 for groups the
// user defined, anything else for the built-in ones (71: administrators).
struct AuthGroupInfo
{
    int Id = -1;
    int AuthGroupId = -1;
    QString AuthGroupName;
    QString AuthString;
    // The record equals its stored row.
    bool Saved = false;
};

// An employee's login: GroupId is the AuthGroup.Id of the employee's group,
// -1 while the employee has no login (SysUserId and LoginUserId are then -1).
struct EmployeeAuthInfo
{
    int EmployeeId = -1;
    int SysUserId = -1;
    int LoginUserId = -1;
    int GroupId = -1;
    QString EmployeeName;
    QString LoginName;
    std::optional<QString> LoginPass;
};

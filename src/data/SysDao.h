#pragma once

#include "BaseDao.h"
#include "LoginInfo.h"
#include "SettingsInfo.h"
#include "StaffInfo.h"
#include "SysUserInfo.h"

#include <QHash>
#include <QList>
#include <optional>

struct Operation;
#include <stdexcept>

class DbTransaction;

// A change of staff that the rules forbid (the built-in administrator's
// deletion, an empty login name, ...). Message() is the text to show.
class StaffRefusal : public std::runtime_error
{
public:
    explicit StaffRefusal(const QString &message);
    const QString &Message() const { return m_message; }

private:
    QString m_message;
};

// Logins, system users, settings and code lists.
class SysDao : public BaseDao
{
public:
    using BaseDao::BaseDao;

    enum LoginResult { LoginOk = 0, LoginNoSuchUser = 1, LoginWrongPassword = 2 };

    // Checks a login name (exactly as typed) and password (never trimmed). On
    // LoginOk fills `info` with the user and the permission flags of the
    // user's group. A password still stored in the old enciphered form (or
    // empty) is checked against that form once and rewritten as a hash in the
    // same call. Every attempt is logged ("登录" / "登录失败") without
    // anything that could be a password: a failed one names the login only
    // when the name is a login's. A good one makes the user the actor of
    // every later log row. Throws DbError.
    int CheckLogin(const QString &loginName, const QString &password, LoginInfo &info);

    // Counts the changes of SysUser/LoginUser made by this program's staff
    // operations in this run; the session's cached user list reloads when it
    // has moved (so the operator lists show a new user without a restart).
    static quint64 UsersVersion();

    // Every SysUser row in Id order.
    QList<SysUserInfo> GetSysUsers();

    // The rows of code list `code` in Id order; when `sql` is not "0" it is
    // run instead (a caller's own selection of Codes rows).
    QList<CodeInfo> GetCodes(const QString &code, const QString &sql = QStringLiteral("0"));

    // Settings. A key whose row is missing reads as its default; a stored
    // value that does not convert reads as its default too (and is logged).
    // Saving inserts a key whose row is missing. Each save is one
    // transaction: every key of it is stored, or (DbError) none.
    void SavePdtDirSettings(const PdtDirInfo &info);
    PdtDirInfo LoadPdtDirSettings();
    void SaveSalarySettings(const EmployeeSettingInfo &info);
    // Fills the three commission fields of `info`.
    void LoadSalarySettings(EmployeeSettingInfo &info);
    void SaveWorkTimeSettings(const EmployeeSettingInfo &info);
    // Fills WorkTime and OffWorkTime of `info`.
    void LoadWorkTimeSettings(EmployeeSettingInfo &info);
    // The password is stored enciphered; "0" or empty stores "".
    void SaveMailSettings(const SendMailInfo &info);
    SendMailInfo LoadMailSettings();
    // One setting by its key; `fallback` when its row is missing.
    QString LoadSetting(const QString &key, const QString &fallback = QString());
    void SaveSetting(const QString &key, const QString &value);
    // Whether the books take changes: starts a save and makes a change that
    // touches no row, then rolls back. False when the engine refuses it as
    // read-only (a write-protected file or folder, a server that only lets
    // this login read); other failures throw DbError.
    bool BooksWritable();

    // ---- Work days ---------------------------------------------------------
    // The required work days of each month, one WorkDays row per year
    // (YY, Mon1 to Mon12; an empty month is not set).

    // Sets the days of `month` (1 to 12) of `year`, creating the year's row
    // when there is none. One transaction.
    void SaveWorkDays(int year, int month, int days);
    // The days set for the month; 0 when the month is not set, -1 when the
    // year has no row.
    int GetWorkDays(int year, int month);
    // Fourteen columns: the year followed by 年; for each month its days
    // followed by 天, or 未设置; the bare year (YY). Ordered by year.
    static QString GetWorkDaysListSql();

    // ---- Administrators and employee logins ----------------------------
    // Every operation below that writes more than one row runs in one
    // transaction: on DbError nothing of it is stored. Login names and
    // administrator names are stored trimmed; passwords are stored as
    // PasswordHash hashes, never trimmed. Refusals of the rules throw
    // StaffRefusal before anything is written.

    // The Id of the employee's SysUser row (a group other than the
    // administrators'), or -1 when the employee has no login.
    int FindEmployeeSysUser(int employeeId);
    // Deletes the SysUser row and every LoginUser row pointing to it, in one
    // transaction. An administrator's SysUser is refused (his login is
    // removed with DeleteAdmin).
    void DeleteSysUserAndLogins(int sysUserId);
    // The same statements as part of the caller's open transaction.
    void DeleteSysUserAndLogins(DbTransaction &inside, int sysUserId);
    // Renames the SysUser of employee `employeeId` (if he has a login), as
    // part of the caller's open transaction.
    void RenameEmployeeUser(DbTransaction &inside, int employeeId, const QString &name);
    // Eight columns: employee name, group name, login name, password (always
    // the empty text: a stored password cannot be read back), group Id or -1
    // without a login, EmployeeId, SysUserId, LoginUserId (both NULL without
    // a login). Employees not deleted, in Id order.
    static QString GetEmployeeLoginListSql();
    // Creates the SysUser (the employee's stored name, employee id, GroupId)
    // and LoginUser rows of an employee without a login; fills SysUserId and
    // LoginUserId. Refuses an empty login name ("登录名不能为空!"), a login
    // name already used ("此登录名称已经被使用,请重新选择一个登录名!"), a group
    // that is missing or the administrators' ("请选择权限组!"), an employee
    // who is deleted, missing or already has a login.
    void AddEmployeeLogin(EmployeeAuthInfo &info);
    // Sets the group of SysUserId and the login name (and the password when
    // LoginPass has a value) of LoginUserId. Same refusals as AddEmployeeLogin
    // (a login name used by another login).
    void UpdateEmployeeLogin(const EmployeeAuthInfo &info);
    // Deletes the SysUser row (an employee's, never an administrator's) and
    // the LoginUser row, in one transaction; ids <= 0 delete nothing.
    void DeleteEmployeeLogin(int sysUserId, int loginUserId);
    // True when a login has this name (compared trimmed).
    bool LoginNameExists(const QString &name);
    // True when an administrator has this name (compared trimmed).
    bool AdminNameExists(const QString &name);
    // Every administrator with his SysUser and LoginUser ids; LoginPass has
    // no value (the stored password cannot be read back). No ordering.
    QList<AdminInfo> LoadAdmins();
    // Creates the AdminUser, SysUser (group 1) and LoginUser rows and fills
    // the three ids (and the trimmed names). Refuses an empty name or login
    // name ("管理员名称不能为空!", "系统登录名称不能为空!") and a name or login name
    // already used ("此管理员名称已经存在,请换个名称!", "此登录名称已经存在,请换个名称!").
    // Throws DbError (nothing stored) when a statement fails.
    void AddAdmin(AdminInfo &info);
    // Renames the administrator and his SysUser, sets the login name and,
    // when LoginPass has a value, the password. Same refusals as AddAdmin
    // (names used by another administrator or login).
    void UpdateAdmin(AdminInfo &info);
    // Stores `password` (hashed, never trimmed) as the password of LoginUser
    // row `loginUserId` (the one LoginInfo::LoginUserId names after login).
    void SetLoginPassword(int loginUserId, const QString &password);
    // Deletes the AdminUser row of AdminId, the administrators' SysUser row
    // of that AdminId and every LoginUser row pointing to it, in one
    // transaction (the record's other ids are not trusted); AdminId <= 0
    // deletes nothing. The built-in administrator (AdminId 1) is refused with
    // "系统管理员不能被删除!".
    void DeleteAdmin(const AdminInfo &info);

    // ---- Permission groups -----------------------------------------------
    // Every group in Id order, Saved set.
    QList<AuthGroupInfo> LoadAuthGroups();
    // The groups that can be given to an employee (all but the
    // administrators'), Saved set, in Id order.
    QList<AuthGroupInfo> LoadAssignableAuthGroups();
    // Stores a user-defined group (AuthGroupId -1) under the trimmed name.
    // Refuses an empty name ("名称不能为空!") and the name of any group
    // ("此权限组名称已经存在!").
    void AddAuthGroup(const QString &name, const QString &authString);
    // The Id of the group with this name, or -1.
    int GetAuthGroupIdByName(const QString &name);
    // Renames a user-defined group (trimmed) and sets its AuthString. Refuses
    // a built-in group ("系统权限组不能被修改!"), an empty name and the name of
    // any other group.
    void UpdateAuthGroup(int id, const QString &name, const QString &authString);
    // Deletes a user-defined group; ids <= 0 delete nothing. Refuses a
    // built-in group ("系统权限组不能被删除!") and a group users still belong
    // to ("此权限组还有用户在使用,不能删除!").
    void DeleteAuthGroup(int id);
    // True while a SysUser row belongs to group `id`.
    bool AuthGroupInUse(int id);

private:
    // Stores the password's hash for login op.RecordId as the operation `op`.
    void storePassword(const Operation &op, const QString &password);
    // True when `sql` (a name and an id to leave out) finds a row.
    bool taken(const QString &sql, const QString &name, int exceptId);
    // Throws StaffRefusal(refusal) when the name is taken.
    void refuseIfTaken(const QString &sql, const QString &name, int exceptId, const QString &refusal);
    // The login's name and, when given, its stored password.
    void writeLogin(int loginUserId, const QString &login, const std::optional<QString> &stored);
    // "login name: before → after" and a changed password as such.
    QString loginChanges(qint64 loginUserId, const QString &login, bool passwordChanged);
    // `loginUserId` receives the login's row when the name is known.
    int checkLogin(const QString &loginName, const QString &password, LoginInfo &info, int &loginUserId);
    void saveSettings(const QList<QPair<QString, QString>> &settings);
    QHash<QString, QString> loadSettings();
};

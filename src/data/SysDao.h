#pragma once

#include "BaseDao.h"
#include "LoginInfo.h"
#include "SettingsInfo.h"
#include "SysUserInfo.h"

#include <QHash>
#include <QList>

// Logins, system users, settings and code lists.
class SysDao : public BaseDao
{
public:
    using BaseDao::BaseDao;

    enum LoginResult { LoginOk = 0, LoginNoSuchUser = 1, LoginWrongPassword = 2 };

    // Checks a login name (exactly as typed) and password. On LoginOk fills
    // `info` with the user and the permission flags of the user's group.
    int CheckLogin(const QString &loginName, const QString &password, LoginInfo &info);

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

private:
    void saveSettings(const QList<QPair<QString, QString>> &settings);
    QHash<QString, QString> loadSettings();
};

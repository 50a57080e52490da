#pragma once

#include "BaseDao.h"
#include "LoginInfo.h"
#include "SysUserInfo.h"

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
};

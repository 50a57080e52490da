#include "SysDao.h"

#include "SqlValue.h"
#include "TextCipher.h"

namespace {
const QString kCheckLogin = QStringLiteral(
    "select a.LoginPass, a.UserId, b.AuthGroupId, b.UserIdInGroup ,\t b.UserName,\tc.AuthString,"
    "c.AuthGroupName  from  LoginUser a, SysUser b, AuthGroup c \t where a.LoginName=%1 and "
    "a.UserId = b.Id \t and b.AuthGroupId = c.Id order by a.Id");
const QString kSysUsers = QStringLiteral("select * from SysUser order by Id;");
} // namespace

int SysDao::CheckLogin(const QString &loginName, const QString &password, LoginInfo &info)
{
    QSqlQuery q = Select(kCheckLogin.arg(SqlText::Quote(loginName)));
    if (!q.next())
        return LoginNoSuchUser;
    if (TextCipher::DecryptText(q.value(QStringLiteral("LoginPass")).toString()) != password)
        return LoginWrongPassword;
    info.UserId = q.value(QStringLiteral("UserId")).toInt();
    info.UserName = q.value(QStringLiteral("UserName")).toString();
    info.AuthGroupId = q.value(QStringLiteral("AuthGroupId")).toInt();
    info.UserIdInGroup = q.value(QStringLiteral("UserIdInGroup")).toInt();
    info.AuthGroupName = q.value(QStringLiteral("AuthGroupName")).toString();
    info.Flags = {};
    info.ApplyAuthString(q.value(QStringLiteral("AuthString")).toString());
    return LoginOk;
}

QList<SysUserInfo> SysDao::GetSysUsers()
{
    QList<SysUserInfo> users;
    QSqlQuery q = Select(kSysUsers);
    while (q.next()) {
        SysUserInfo u;
        u.Id = q.value(QStringLiteral("Id")).toInt();
        u.AuthGroupId = q.value(QStringLiteral("AuthGroupId")).toString();
        u.UserIdInGroup = q.value(QStringLiteral("UserIdInGroup")).toInt();
        u.UserName = q.value(QStringLiteral("UserName")).toString();
        users << u;
    }
    return users;
}

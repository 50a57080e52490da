// SysDao: administrators, employee logins and permission groups.
#include "SysDao.h"

#include "DbTransaction.h"
#include "DeliveredRows.h"
#include "PasswordHash.h"
#include "SqlValue.h"

#include <atomic>
#include <utility>

using DeliveredRows::AdminGroupId;
using DeliveredRows::AdminGroupMarker;

// Keeps the QString message next to the std::string copy given to runtime_error, so callers can
// show the text without converting it back.
StaffRefusal::StaffRefusal(const QString &message)
    : std::runtime_error(message.toStdString()), m_message(message)
{
}

namespace {
// Bumped by the methods below that change SysUser or LoginUser rows, so readers of UsersVersion
// can tell that user lists have changed. Group edits and SetLoginPassword leave it unchanged.
std::atomic<quint64> g_usersVersion{0};

void usersChanged()
{
    ++g_usersVersion;
}

// User-facing refusal texts, each raised as a StaffRefusal.
const QString kAdminNameEmpty = QStringLiteral("管理员名称不能为空!");
const QString kLoginNameEmpty = QStringLiteral("登录名不能为空!");
const QString kAdminLoginEmpty = QStringLiteral("系统登录名称不能为空!");
const QString kAdminNameUsed = QStringLiteral("此管理员名称已经存在,请换个名称!");
const QString kAdminLoginUsed = QStringLiteral("此登录名称已经存在,请换个名称!");
const QString kEmployeeLoginUsed = QStringLiteral("此登录名称已经被使用,请重新选择一个登录名!");
const QString kChooseGroup = QStringLiteral("请选择权限组!");
const QString kNoSuchEmployee = QStringLiteral("此客服不存在或已被删除!");
const QString kEmployeeHasLogin = QStringLiteral("此客服已经有登录信息!");
const QString kBuiltInAdmin = QStringLiteral("系统管理员不能被删除!");
const QString kAdminLoginElsewhere = QStringLiteral("管理员的登录信息只能在管理员维护中修改或删除!");
const QString kGroupNameEmpty = QStringLiteral("名称不能为空!");
const QString kGroupNameUsed = QStringLiteral("此权限组名称已经存在!");
const QString kBuiltInGroupChange = QStringLiteral("系统权限组不能被修改!");
const QString kBuiltInGroupDelete = QStringLiteral("系统权限组不能被删除!");
const QString kGroupInUse = QStringLiteral("此权限组还有用户在使用,不能删除!");

// Templates for QString::arg: names go in through SqlText::Quote and ids through n(). In the
// "taken" queries %2 is the id to ignore, so a record is not matched against itself; -1 ignores
// nothing.
const QString kAdminNameTaken = QStringLiteral("select Id from AdminUser where UserName = %1 and Id <> %2");
const QString kLoginNameTaken = QStringLiteral("select Id from LoginUser where LoginName = %1 and Id <> %2");
// UserIdInGroup holds an employee Id for employees and an AdminUser Id for administrators, so the
// group filter keeps an employee from matching an administrator that has the same number.
const QString kEmployeeSysUser =
    QStringLiteral("select Id from SysUser where UserIdInGroup = %1 and AuthGroupId <> %2 order by Id");
const QString kSysUserGroup = QStringLiteral("select AuthGroupId from SysUser where Id = %1");
const QString kLiveEmployeeName =
    QStringLiteral("select EmployeeName from EmployeeInfo where Id = %1 and DeleteFlg = 0");
// Compares the group's own AuthGroupId marker column with AdminGroupMarker, which is a different
// constant from AdminGroupId.
const QString kAssignableGroup = QStringLiteral("select Id from AuthGroup where Id = %1 and AuthGroupId <> %2");
// Inner joins: an administrator appears once for each login, and not at all if its SysUser or
// LoginUser row is missing.
const QString kAdmins = QStringLiteral(
    "select a.Id as AdminId, a.UserName, b.Id as SysUserId, c.LoginName, c.Id as LoginUserId "
    "from AdminUser a, SysUser b, LoginUser c "
    "where b.AuthGroupId = %1 and b.UserIdInGroup = a.Id and c.UserId = b.Id order by a.Id");
// Left joins list every live employee, including those with no user, for whom GroupId is -1 and
// the ids are null. LoginPass is an empty literal, so stored password text is never read out.
const QString kEmployeeLogins = QStringLiteral(
    "select a.EmployeeName, c.AuthGroupName, d.LoginName, '' as LoginPass, "
    "coalesce(b.AuthGroupId, -1) as GroupId, a.Id as EmployeeId, b.Id as SysUserId, d.Id as LoginUserId "
    "from ((EmployeeInfo a left join (select * from SysUser where SysUser.AuthGroupId <> %1) b "
    "on a.Id = b.UserIdInGroup) left join AuthGroup c on b.AuthGroupId = c.Id) "
    "left join LoginUser d on b.Id = d.UserId where a.DeleteFlg = 0 order by a.Id, d.Id");
const QString kRenameEmployeeUser =
    QStringLiteral("update SysUser set UserName = %1 where UserIdInGroup = %2 and AuthGroupId <> %3");
const QString kDeleteSysUser = QStringLiteral("delete from SysUser where Id = %1");
const QString kDeleteLoginsOf = QStringLiteral("delete from LoginUser where UserId = %1");
const QString kDeleteAdmin = QStringLiteral("delete from AdminUser where Id = %1");
// Selects through SysUser, so it must run before kDeleteAdminUser removes those rows.
const QString kDeleteAdminLogins = QStringLiteral(
    "delete from LoginUser where UserId in (select Id from SysUser where UserIdInGroup = %1 and AuthGroupId = %2)");
const QString kDeleteAdminUser = QStringLiteral("delete from SysUser where UserIdInGroup = %1 and AuthGroupId = %2");
const QString kAuthGroups = QStringLiteral("select * from AuthGroup order by Id");
const QString kAssignableGroups = QStringLiteral("select * from AuthGroup where AuthGroupId <> %1 order by Id");
// Ordered by Id, so a lookup takes the lowest Id among groups that share a name.
const QString kGroupIdByName = QStringLiteral("select Id from AuthGroup where AuthGroupName = %1 order by Id");
const QString kGroupNameTaken = QStringLiteral("select Id from AuthGroup where AuthGroupName = %1 and Id <> %2");
const QString kGroupMarker = QStringLiteral("select AuthGroupId from AuthGroup where Id = %1");
const QString kGroupUsers = QStringLiteral("select Id from SysUser where AuthGroupId = %1");

QString n(qint64 v)
{
    return QString::number(v);
}

// The stored form of a password the record asks for: nothing when the
// stored one is kept. Hashing is slow, so it happens before a transaction.
std::optional<QString> storedForm(const std::optional<QString> &password)
{
    if (!password)
        return std::nullopt;
    return PasswordHash::Hash(*password);
}

// The administrator's name and login name as they are stored (trimmed);
// refuses either when empty.
std::pair<QString, QString> adminNames(const AdminInfo &info)
{
    std::pair<QString, QString> names{info.UserName.trimmed(), info.LoginName.trimmed()};
    if (names.first.isEmpty())
        throw StaffRefusal(kAdminNameEmpty);
    if (names.second.isEmpty())
        throw StaffRefusal(kAdminLoginEmpty);
    return names;
}
// Read only to build change-log details.
const QString kLoginNameOf = QStringLiteral("select LoginName from LoginUser where Id = %1");
const QString kGroupOf = QStringLiteral("select AuthGroupName, AuthString from AuthGroup where Id = %1");
} // namespace

// Reads the current login name before any write, so it must run before writeLogin. The old
// password is logged as empty and the new one only as the SecretChanged marker, so no password
// text reaches the log. A missing row logs an empty old name.
QString SysDao::loginChanges(qint64 loginUserId, const QString &login, bool passwordChanged)
{
    QString was;
    {
        DbRows q = Select(kLoginNameOf.arg(loginUserId));
        if (q.next())
            was = q.value(0).toString();
    }
    return OperationLog::Changes({QStringLiteral("登录名"), QStringLiteral("密码")},
                                 {was, QString()}, {login, passwordChanged ? OperationLog::SecretChanged() : QString()},
                                 {QStringLiteral("密码")});
}

quint64 SysDao::UsersVersion()
{
    return g_usersVersion.load();
}

bool SysDao::taken(const QString &sql, const QString &name, int exceptId)
{
    // True when any row other than exceptId already holds the name.
    DbRows q = Select(sql.arg(SqlText::Quote(name), n(exceptId)));
    return q.next();
}

void SysDao::refuseIfTaken(const QString &sql, const QString &name, int exceptId, const QString &refusal)
{
    if (taken(sql, name, exceptId))
        throw StaffRefusal(refusal);
}

// A nullopt password keeps the stored one and writes only the name; otherwise the name and the
// hash are written together.
void SysDao::writeLogin(int loginUserId, const QString &login, const std::optional<QString> &stored)
{
    if (stored)
        UpdateByKeyId(QStringLiteral("LoginUser"), {QStringLiteral("LoginName"), QStringLiteral("LoginPass")},
                      {login, *stored}, QStringLiteral("Id"), loginUserId);
    else
        UpdateByKeyId(QStringLiteral("LoginUser"), {QStringLiteral("LoginName")}, {login}, QStringLiteral("Id"),
                      loginUserId);
}

bool SysDao::LoginNameExists(const QString &name)
{
    // The name is trimmed to match how the add and update methods store it, and -1 counts every
    // row.
    return taken(kLoginNameTaken, name.trimmed(), -1);
}

bool SysDao::AdminNameExists(const QString &name)
{
    return taken(kAdminNameTaken, name.trimmed(), -1);
}

int SysDao::FindEmployeeSysUser(int employeeId)
{
    DbRows q = Select(kEmployeeSysUser.arg(n(employeeId), n(AdminGroupId)));
    // Gives the lowest matching SysUser Id, or -1 when the employee has no user.
    return q.next() ? q.value(0).toInt() : -1;
}

QString SysDao::GetEmployeeLoginListSql()
{
    return kEmployeeLogins.arg(n(AdminGroupId));
}

// Wraps the overload in its own logged transaction; a refusal thrown there skips Commit.
void SysDao::DeleteSysUserAndLogins(int sysUserId)
{
    DbTransaction tx(m_db, Operation{QStringLiteral("删除用户"), QStringLiteral("SysUser"), sysUserId});
    DeleteSysUserAndLogins(tx, sysUserId);
    tx.Commit();
}

// For callers already inside a transaction; the unnamed parameter only requires one. Administrator
// users are refused here. An unknown id deletes nothing but still bumps the version.
void SysDao::DeleteSysUserAndLogins(DbTransaction &, int sysUserId)
{
    {
        DbRows q = Select(kSysUserGroup.arg(n(sysUserId)));
        if (q.next() && q.value(0).toInt() == AdminGroupId)
            throw StaffRefusal(kAdminLoginElsewhere);
    }
    ExecSql(kDeleteSysUser.arg(n(sysUserId)));
    ExecSql(kDeleteLoginsOf.arg(n(sysUserId)));
    usersChanged();
}

void SysDao::RenameEmployeeUser(DbTransaction &, int employeeId, const QString &name)
{
    // Renames every non-administrator user of the employee, inside the caller's transaction.
    ExecSql(kRenameEmployeeUser.arg(SqlText::Quote(name), n(employeeId), n(AdminGroupId)));
    usersChanged();
}

// Cheap checks and the slow hash come before the transaction. The checks inside it run in order:
// the employee is live, has no user yet, the group is assignable, and the login name is free. The
// ids and stored names are then written back into info. A missing password is hashed as an empty
// string.
void SysDao::AddEmployeeLogin(EmployeeAuthInfo &info)
{
    const QString login = info.LoginName.trimmed();
    if (login.isEmpty())
        throw StaffRefusal(kLoginNameEmpty);
    if (info.GroupId <= 0 || info.GroupId == AdminGroupId)
        throw StaffRefusal(kChooseGroup);
    const QString stored = PasswordHash::Hash(info.LoginPass.value_or(QString()));

    DbTransaction tx(m_db, Operation{QStringLiteral("新增用户"), QStringLiteral("LoginUser"), -1,
                                     QStringLiteral("登录名: %1").arg(login)});
    QString employeeName;
    {
        DbRows q = Select(kLiveEmployeeName.arg(n(info.EmployeeId)));
        if (!q.next())
            throw StaffRefusal(kNoSuchEmployee);
        employeeName = q.value(0).toString();
    }
    // An employee may have only one user.
    if (FindEmployeeSysUser(info.EmployeeId) != -1)
        throw StaffRefusal(kEmployeeHasLogin);
    {
        DbRows q = Select(kAssignableGroup.arg(n(info.GroupId), n(AdminGroupMarker)));
        if (!q.next())
            throw StaffRefusal(kChooseGroup);
    }
    if (LoginNameExists(login))
        throw StaffRefusal(kEmployeeLoginUsed);
    // SysUser is inserted first because LoginUser.UserId needs its new Id.
    const qint64 sysUserId = InsertRowReturningId(
        QStringLiteral("SysUser"), {QStringLiteral("UserName"), QStringLiteral("UserIdInGroup"), QStringLiteral("AuthGroupId")},
        {employeeName, info.EmployeeId, info.GroupId});
    const qint64 loginUserId = InsertRowReturningId(
        QStringLiteral("LoginUser"), {QStringLiteral("LoginName"), QStringLiteral("LoginPass"), QStringLiteral("UserId")},
        {login, stored, sysUserId});
    tx.Commit();
    // Bumped only after Commit, so a reader that sees the new version finds the rows.
    usersChanged();
    // The ids come back as qint64 and are narrowed to int for the record.
    info.SysUserId = static_cast<int>(sysUserId);
    info.LoginUserId = static_cast<int>(loginUserId);
    info.LoginName = login;
    info.EmployeeName = employeeName;
}

void SysDao::UpdateEmployeeLogin(const EmployeeAuthInfo &info)
{
    const QString login = info.LoginName.trimmed();
    if (login.isEmpty())
        throw StaffRefusal(kLoginNameEmpty);
    if (info.GroupId <= 0 || info.GroupId == AdminGroupId)
        throw StaffRefusal(kChooseGroup);
    const std::optional<QString> stored = storedForm(info.LoginPass);

    DbTransaction tx(m_db, Operation{QStringLiteral("修改用户"), QStringLiteral("LoginUser"), info.LoginUserId});
    // The detail must be read before writeLogin changes the name.
    tx.SetDetail(loginChanges(info.LoginUserId, login, info.LoginPass.has_value()));
    {
        DbRows q = Select(kAssignableGroup.arg(n(info.GroupId), n(AdminGroupMarker)));
        if (!q.next())
            throw StaffRefusal(kChooseGroup);
    }
    {
        // Administrator logins are changed only through UpdateAdmin.
        DbRows q = Select(kSysUserGroup.arg(n(info.SysUserId)));
        if (q.next() && q.value(0).toInt() == AdminGroupId)
            throw StaffRefusal(kAdminLoginElsewhere);
    }
    // The record's own LoginUserId is ignored, so keeping the same name is not a clash.
    refuseIfTaken(kLoginNameTaken, login, info.LoginUserId, kEmployeeLoginUsed);
    UpdateByKeyId(QStringLiteral("SysUser"), {QStringLiteral("AuthGroupId")}, {info.GroupId}, QStringLiteral("Id"),
                  info.SysUserId);
    // Login names live in one LoginUser table, so employee and administrator names clash with each
    // other.
    writeLogin(info.LoginUserId, login, stored);
    tx.Commit();
    usersChanged();
}

void SysDao::DeleteEmployeeLogin(int sysUserId, int loginUserId)
{
    // Either id may be absent (0 or less); with both absent nothing happens. The administrator
    // check runs only when a SysUser id is given.
    if (sysUserId <= 0 && loginUserId <= 0)
        return;
    DbTransaction tx(m_db, Operation{QStringLiteral("删除用户"), QStringLiteral("LoginUser"), loginUserId});
    if (sysUserId > 0) {
        {
            DbRows q = Select(kSysUserGroup.arg(n(sysUserId)));
            if (q.next() && q.value(0).toInt() == AdminGroupId)
                throw StaffRefusal(kAdminLoginElsewhere);
        }
        DeleteByKeyId(QStringLiteral("SysUser"), QStringLiteral("Id"), sysUserId);
    }
    if (loginUserId > 0)
        DeleteByKeyId(QStringLiteral("LoginUser"), QStringLiteral("Id"), loginUserId);
    tx.Commit();
    usersChanged();
}

QList<AdminInfo> SysDao::LoadAdmins()
{
    QList<AdminInfo> admins;
    DbRows q = Select(kAdmins.arg(n(AdminGroupId)));
    while (q.next()) {
        AdminInfo a;
        a.AdminId = q.value(QStringLiteral("AdminId")).toInt();
        a.UserName = q.value(QStringLiteral("UserName")).toString();
        a.SysUserId = q.value(QStringLiteral("SysUserId")).toInt();
        a.LoginName = q.value(QStringLiteral("LoginName")).toString();
        a.LoginUserId = q.value(QStringLiteral("LoginUserId")).toInt();
        admins << a;
    }
    return admins;
}

void SysDao::AddAdmin(AdminInfo &info)
{
    // Trims both names and refuses empty ones before hashing or opening the transaction.
    const auto [name, login] = adminNames(info);
    const QString stored = PasswordHash::Hash(info.LoginPass.value_or(QString()));

    DbTransaction tx(m_db, Operation{QStringLiteral("新增管理员"), QStringLiteral("AdminUser"), -1,
                                     QStringLiteral("登录名: %1").arg(login)});
    // Both checks run inside the transaction, so no other write can come between a check and the
    // inserts.
    refuseIfTaken(kAdminNameTaken, name, -1, kAdminNameUsed);
    refuseIfTaken(kLoginNameTaken, login, -1, kAdminLoginUsed);
    // Chains AdminUser, then SysUser in the administrators' group with UserIdInGroup set to the
    // new admin Id, then LoginUser pointing at that user.
    const qint64 adminId = InsertRowReturningId(QStringLiteral("AdminUser"), {QStringLiteral("UserName")}, {name});
    const qint64 sysUserId = InsertRowReturningId(
        QStringLiteral("SysUser"), {QStringLiteral("UserName"), QStringLiteral("UserIdInGroup"), QStringLiteral("AuthGroupId")},
        {name, adminId, AdminGroupId});
    const qint64 loginUserId = InsertRowReturningId(
        QStringLiteral("LoginUser"), {QStringLiteral("LoginName"), QStringLiteral("LoginPass"), QStringLiteral("UserId")},
        {login, stored, sysUserId});
    tx.Commit();
    usersChanged();
    info.AdminId = static_cast<int>(adminId);
    info.SysUserId = static_cast<int>(sysUserId);
    info.LoginUserId = static_cast<int>(loginUserId);
    info.UserName = name;
    info.LoginName = login;
}

// Uses the AdminId, SysUserId and LoginUserId carried by the record as given; only the names and
// an optional new password change.
void SysDao::UpdateAdmin(AdminInfo &info)
{
    const auto [name, login] = adminNames(info);
    const std::optional<QString> stored = storedForm(info.LoginPass);

    DbTransaction tx(m_db, Operation{QStringLiteral("修改管理员"), QStringLiteral("AdminUser"), info.AdminId});
    tx.SetDetail(loginChanges(info.LoginUserId, login, info.LoginPass.has_value()));
    refuseIfTaken(kAdminNameTaken, name, info.AdminId, kAdminNameUsed);
    refuseIfTaken(kLoginNameTaken, login, info.LoginUserId, kAdminLoginUsed);
    UpdateByKeyId(QStringLiteral("AdminUser"), {QStringLiteral("UserName")}, {name}, QStringLiteral("Id"), info.AdminId);
    UpdateByKeyId(QStringLiteral("SysUser"), {QStringLiteral("UserName")}, {name}, QStringLiteral("Id"), info.SysUserId);
    writeLogin(info.LoginUserId, login, stored);
    tx.Commit();
    usersChanged();
    info.UserName = name;
    info.LoginName = login;
}

// Logs only the SecretChanged marker and does not bump the users version.
void SysDao::SetLoginPassword(int loginUserId, const QString &password)
{
    storePassword(Operation{QStringLiteral("修改密码"), QStringLiteral("LoginUser"), loginUserId,
                            QStringLiteral("密码: ") + OperationLog::SecretChanged()},
                  password);
}

void SysDao::storePassword(const Operation &op, const QString &password)
{
    // The row to update is taken from the operation's record id, so the log and the write always
    // name the same login.
    const qint64 loginUserId = op.RecordId;
    DbTransaction tx(m_db, op);
    UpdateByKeyId(QStringLiteral("LoginUser"), {QStringLiteral("LoginPass")}, {PasswordHash::Hash(password)},
                  QStringLiteral("Id"), loginUserId);
    tx.Commit();
}

void SysDao::DeleteAdmin(const AdminInfo &info)
{
    // AdminId 1 is refused before the check for 0 or less.
    if (info.AdminId == 1)
        throw StaffRefusal(kBuiltInAdmin);
    if (info.AdminId <= 0)
        return;
    // The rows that belong to the administrator by the rules, whatever ids
    // the record carries: his user is the administrators' group's user with
    // his AdminId, and every login points to that user.
    DbTransaction tx(m_db, Operation{QStringLiteral("删除管理员"), QStringLiteral("AdminUser"), info.AdminId});
    // Order: the admin row, then its logins through the subquery, then its users, so the subquery
    // still finds the users it needs.
    ExecSql(kDeleteAdmin.arg(n(info.AdminId)));
    ExecSql(kDeleteAdminLogins.arg(n(info.AdminId), n(AdminGroupId)));
    ExecSql(kDeleteAdminUser.arg(n(info.AdminId), n(AdminGroupId)));
    tx.Commit();
    usersChanged();
}

namespace {
// Saved is set to mark groups that were loaded from the database.
QList<AuthGroupInfo> readGroups(DbRows &q)
{
    QList<AuthGroupInfo> groups;
    while (q.next()) {
        AuthGroupInfo g;
        g.Id = q.value(QStringLiteral("Id")).toInt();
        g.AuthGroupId = q.value(QStringLiteral("AuthGroupId")).toInt();
        g.AuthGroupName = q.value(QStringLiteral("AuthGroupName")).toString();
        g.AuthString = q.value(QStringLiteral("AuthString")).toString();
        g.Saved = true;
        groups << g;
    }
    return groups;
}
} // namespace

QList<AuthGroupInfo> SysDao::LoadAuthGroups()
{
    DbRows q = Select(kAuthGroups);
    return readGroups(q);
}

QList<AuthGroupInfo> SysDao::LoadAssignableAuthGroups()
{
    // Leaves out groups whose marker equals AdminGroupMarker.
    DbRows q = Select(kAssignableGroups.arg(n(AdminGroupMarker)));
    return readGroups(q);
}

void SysDao::AddAuthGroup(const QString &name, const QString &authString)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        throw StaffRefusal(kGroupNameEmpty);
    DbTransaction tx(m_db, Operation{QStringLiteral("新增权限组"), QStringLiteral("AuthGroup"), -1,
                                     QStringLiteral("名称: %1; 权限: %2").arg(trimmed, authString)});
    // Groups made here get the marker -1, which UpdateAuthGroup and DeleteAuthGroup treat as
    // editable; any other marker means a built-in group.
    refuseIfTaken(kGroupNameTaken, trimmed, -1, kGroupNameUsed);
    InsertRow(QStringLiteral("AuthGroup"),
              {QStringLiteral("AuthGroupName"), QStringLiteral("AuthString"), QStringLiteral("AuthGroupId")},
              {trimmed, authString, -1});
    tx.Commit();
}

int SysDao::GetAuthGroupIdByName(const QString &name)
{
    // The name is not trimmed, unlike in the other checks; an exact match gives the lowest Id, and
    // no match gives -1.
    DbRows q = Select(kGroupIdByName.arg(SqlText::Quote(name)));
    return q.next() ? q.value(0).toInt() : -1;
}

void SysDao::UpdateAuthGroup(int id, const QString &name, const QString &authString)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        throw StaffRefusal(kGroupNameEmpty);
    DbTransaction tx(m_db, Operation{QStringLiteral("修改权限组"), QStringLiteral("AuthGroup"), id});
    {
        // Old values are read first for the log; an unknown id gives no detail, passes the
        // built-in check, and the update then changes no rows.
        DbRows q = Select(kGroupOf.arg(n(id)));
        if (q.next())
            tx.SetDetail(OperationLog::Changes({QStringLiteral("名称"), QStringLiteral("权限")},
                                               {q.value(0).toString(), q.value(1).toString()}, {trimmed, authString}));
    }
    {
        DbRows q = Select(kGroupMarker.arg(n(id)));
        if (q.next() && q.value(0).toInt() != -1)
            throw StaffRefusal(kBuiltInGroupChange);
    }
    refuseIfTaken(kGroupNameTaken, trimmed, id, kGroupNameUsed);
    UpdateByKeyId(QStringLiteral("AuthGroup"), {QStringLiteral("AuthGroupName"), QStringLiteral("AuthString")},
                  {trimmed, authString}, QStringLiteral("Id"), id);
    tx.Commit();
}

bool SysDao::AuthGroupInUse(int id)
{
    // Any user counts, administrators included.
    DbRows q = Select(kGroupUsers.arg(n(id)));
    return q.next();
}

void SysDao::DeleteAuthGroup(int id)
{
    // An id of 0 or less returns quietly without opening a transaction.
    if (id <= 0)
        return;
    DbTransaction tx(m_db, Operation{QStringLiteral("删除权限组"), QStringLiteral("AuthGroup"), id});
    {
        DbRows q = Select(kGroupMarker.arg(n(id)));
        if (q.next() && q.value(0).toInt() != -1)
            throw StaffRefusal(kBuiltInGroupDelete);
    }
    if (AuthGroupInUse(id))
        throw StaffRefusal(kGroupInUse);
    DeleteByKeyId(QStringLiteral("AuthGroup"), QStringLiteral("Id"), id);
    tx.Commit();
}

/*
 * Tests the employee register and employee logins against the staff fixture. It covers adding,
 * changing and soft-deleting employees, and giving, changing and removing their logins. It checks
 * that permission flags are read from the login's auth group at each login. Rule-breaking requests
 * must throw StaffRefusal with a message, and a snapshot of the tables taken before and compared
 * after proves that such refusals write nothing. The last test checks the login list query, which
 * joins every undeleted employee with a login if there is one.
 */
#include "AuthStrings.h"
#include "PasswordHash.h"
#include "StaffFixture.h"

#include <QRegularExpression>

namespace {

class EmployeeTest : public StaffTest
{
};

QString groupAuthString(int groupId)
{
    for (const AuthGroupInfo &g : SysDao().LoadAuthGroups())
        if (g.Id == groupId)
            return g.AuthString;
    return QStringLiteral("<none>");
}

TEST_P(EmployeeTest, TheRegisterKeepsEveryFieldAndHidesTheDeleted)
{
    EmployeeInfo e;
    // The quote, percent sign, backslash and "'--" in the fields, together with the newline in
    // Rem, check that the values survive storage unchanged.
    e.EmployeeName = QStringLiteral("O'Neil 百分%\\");
    e.EMail = QStringLiteral("a@b.cn");
    e.MSN = QStringLiteral("m@b.cn");
    e.QQ = QStringLiteral("12345");
    e.WangWang = QStringLiteral("旺旺'--");
    e.Phone = QStringLiteral("13812345678");
    e.Salary = 1234.56;
    e.Rem = QStringLiteral("line1\nline2");
    // AddEmployee both returns the new id and writes it into e.Id.
    const int id = EmployeeDao().AddEmployee(e);
    EXPECT_EQ(e.Id, id);
    const EmployeeInfo other = employee("小李");

    DbRows q = BaseDao().Select(EmployeeDao::GetEmployeeListSql());
    ASSERT_TRUE(q.next());
    // The raw list query has nine columns: the six text fields, salary at 6, remark at 7 and the
    // id at 8.
    ASSERT_EQ(q.record().count(), 9);
    const QStringList expected = {e.EmployeeName, e.EMail, e.MSN, e.QQ, e.WangWang, e.Phone};
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_EQ(q.value(i).toString(), expected.at(i)) << i;
    EXPECT_EQ(q.value(6).toDouble(), 1234.56);
    EXPECT_EQ(q.value(7).toString(), e.Rem);
    EXPECT_EQ(q.value(8).toInt(), id);
    // Releases the open result before the next DAO calls run.
    q.finish();

    QList<EmployeeInfo> list = EmployeeDao().GetEmployeeList();
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list.at(0).EmployeeName, e.EmployeeName);
    EXPECT_EQ(list.at(0).Salary, 1234.56);
    // The loaded list leaves EMail empty even though the query above returned it.
    EXPECT_TRUE(list.at(0).EMail.isEmpty());

    EmployeeInfo changed = e;
    changed.EmployeeName = QStringLiteral("新名字");
    changed.Salary = 3000;
    changed.Phone.clear();
    EmployeeDao().UpdateEmployee(changed);
    list = EmployeeDao().GetEmployeeList();
    EXPECT_EQ(list.at(0).EmployeeName, QStringLiteral("新名字"));
    EXPECT_EQ(list.at(0).Salary, 3000.0);

    // Deletion is soft: the row stays with DeleteFlg = 1 while the list hides it.
    EmployeeDao().DeleteEmployee(id);
    list = EmployeeDao().GetEmployeeList();
    ASSERT_EQ(list.size(), 1);
    EXPECT_EQ(list.at(0).Id, other.Id);
    EXPECT_EQ(count(QStringLiteral("EmployeeInfo where Id = %1 and DeleteFlg = 1").arg(id)), 1);
}

TEST_P(EmployeeTest, ALoginLogsInWithExactlyItsGroupsFlags)
{
    const EmployeeInfo e = employee("小王");
    EXPECT_EQ(SysDao().FindEmployeeSysUser(e.Id), -1);
    // The blanks around " wang " are trimmed before the name is stored.
    EmployeeAuthInfo wang = employeeLogin(e, " wang ", QStringLiteral("pw"), 2);
    EXPECT_EQ(wang.LoginName, QStringLiteral("wang"));
    EXPECT_EQ(SysDao().FindEmployeeSysUser(e.Id), wang.SysUserId);

    LoginInfo info;
    ASSERT_EQ(login("wang", "pw", &info), SysDao::LoginOk);
    // The login's flags equal its group's auth string as parsed by ShowAuthString.
    EXPECT_EQ(info.Flags, ShowAuthString(groupAuthString(2)));
    EXPECT_FALSE(info.HasPermission(0));
    EXPECT_TRUE(info.HasPermission(2));
    EXPECT_EQ(info.UserName, QStringLiteral("小王"));
    EXPECT_EQ(info.UserIdInGroup, e.Id);
    EXPECT_EQ(info.AuthGroupId, 2);
    EXPECT_EQ(info.UserId, wang.SysUserId);

    // Another group: the flags change at the next login; the password stays.
    wang.GroupId = 3;
    // A reset LoginPass keeps the stored password, whereas an empty QString sets an empty
    // password, as the later test shows.
    wang.LoginPass.reset();
    SysDao().UpdateEmployeeLogin(wang);
    ASSERT_EQ(login("wang", "pw", &info), SysDao::LoginOk);
    EXPECT_EQ(info.Flags, ShowAuthString(groupAuthString(3)));
    EXPECT_FALSE(info.HasPermission(2));

    // A group of the user's own making, changed after the login was given.
    SysDao().AddAuthGroup(QStringLiteral("夜班"), QStringLiteral("10,24"));
    wang.GroupId = SysDao().GetAuthGroupIdByName(QStringLiteral("夜班"));
    wang.LoginPass = QStringLiteral("night");
    SysDao().UpdateEmployeeLogin(wang);
    ASSERT_EQ(login("wang", "night", &info), SysDao::LoginOk);
    EXPECT_EQ(BuildAuthString(info.Flags), QStringLiteral("10,24"));
    SysDao().UpdateAuthGroup(wang.GroupId, QStringLiteral("夜班"), QStringLiteral("2,10"));
    ASSERT_EQ(login("wang", "night", &info), SysDao::LoginOk);
    EXPECT_EQ(BuildAuthString(info.Flags), QStringLiteral("2,10"));
}

TEST_P(EmployeeTest, RenamingAnEmployeeRenamesHisLoginsUser)
{
    const EmployeeInfo e = employee("小王");
    const EmployeeInfo withoutLogin = employee("小李");
    // An empty QString password lets the login succeed with "".
    const EmployeeAuthInfo wang = employeeLogin(e, "wang", QString(), 2);
    EmployeeInfo renamed = e;
    renamed.EmployeeName = QStringLiteral("王'大%\\");
    EmployeeDao().UpdateEmployee(renamed);
    LoginInfo info;
    ASSERT_EQ(login("wang", "", &info), SysDao::LoginOk);
    EXPECT_EQ(info.UserName, renamed.EmployeeName);
    // The administrator with the same number in his own table is not touched.
    EmployeeInfo first = e;
    // Id 1 is also the administrator's number, yet the administrator's user name must stay
    // "Admin".
    first.Id = 1;
    first.EmployeeName = QStringLiteral("冒名");
    EmployeeDao().UpdateEmployee(first);
    ASSERT_EQ(login("Admin", "", &info), SysDao::LoginOk);
    EXPECT_EQ(info.UserName, QStringLiteral("Admin"));
    // An employee without a login only changes his own row.
    const QStringList usersBefore = snapshot().filter(QRegularExpression("^(SysUser|LoginUser)\\|"));
    EmployeeInfo li = withoutLogin;
    li.EmployeeName = QStringLiteral("李四");
    EmployeeDao().UpdateEmployee(li);
    EXPECT_EQ(snapshot().filter(QRegularExpression("^(SysUser|LoginUser)\\|")), usersBefore);
    // The value returned earlier keeps the old name; it is not refreshed by the rename.
    EXPECT_EQ(wang.EmployeeName, QStringLiteral("小王"));
}

TEST_P(EmployeeTest, ADeletedEmployeesLoginNoLongerWorks)
{
    const EmployeeInfo e = employee("小王");
    employeeLogin(e, "wang", QStringLiteral("pw"), 2);
    ASSERT_EQ(login("wang", "pw"), SysDao::LoginOk);
    // Returns true here because a login was removed along with the employee.
    EXPECT_TRUE(EmployeeDao().DeleteEmployeeAndLogin(e.Id));
    EXPECT_EQ(login("wang", "pw"), SysDao::LoginNoSuchUser);
    // The condition AuthGroupId <> 1 leaves out administrator rows that happen to share the
    // employee's number.
    EXPECT_EQ(count(QStringLiteral("SysUser where UserIdInGroup = %1 and AuthGroupId <> 1").arg(e.Id)), 0);
    EXPECT_EQ(count(QStringLiteral("LoginUser where LoginName = 'wang'")), 0);
    EXPECT_TRUE(EmployeeDao().GetEmployeeList().isEmpty());

    // Employee 1 has no login while administrator 1 has: only the flag changes.
    BaseDao().ExecSql("delete from EmployeeInfo");
    BaseDao().InsertRow("EmployeeInfo", {"Id", "EmployeeName", "DeleteFlg"}, {1, "一号", 0});
    ASSERT_EQ(login("Admin", ""), SysDao::LoginOk); // stores the delivered empty password as a hash
    // The snapshot is taken after the login that stores the hash, so that write does not count as
    // a change.
    const QStringList before = snapshot();
    // Returns false because employee 1 has no login; the administrator with the same number must
    // keep his.
    EXPECT_FALSE(EmployeeDao().DeleteEmployeeAndLogin(1));
    EXPECT_EQ(login("Admin", ""), SysDao::LoginOk);
    QStringList after = snapshot();
    EXPECT_EQ(after.filter(QRegularExpression("^(SysUser|LoginUser|AdminUser)\\|")),
              before.filter(QRegularExpression("^(SysUser|LoginUser|AdminUser)\\|")));
    EXPECT_EQ(count(QStringLiteral("EmployeeInfo where Id = 1 and DeleteFlg = 1")), 1);
}

TEST_P(EmployeeTest, ADeletedLoginNoLongerWorksAndTheEmployeeStays)
{
    const EmployeeInfo e = employee("小王");
    const EmployeeAuthInfo wang = employeeLogin(e, "wang", QStringLiteral("pw"), 2);
    SysDao().DeleteEmployeeLogin(wang.SysUserId, wang.LoginUserId);
    EXPECT_EQ(login("wang", "pw"), SysDao::LoginNoSuchUser);
    EXPECT_EQ(EmployeeDao().GetEmployeeList().size(), 1);
    EXPECT_EQ(SysDao().FindEmployeeSysUser(e.Id), -1);
    // The row of an employee without a login carries no ids: nothing goes.
    const QStringList before = snapshot();
    // Both 0 and -1 ids are treated as no login, and the snapshot proves nothing is written.
    SysDao().DeleteEmployeeLogin(0, 0);
    SysDao().DeleteEmployeeLogin(-1, -1);
    EXPECT_EQ(snapshot(), before);
    // An administrator's user cannot be removed from here.
    const AdminInfo boss = admin("老板", "boss", QString());
    EXPECT_THROW(SysDao().DeleteEmployeeLogin(boss.SysUserId, boss.LoginUserId), StaffRefusal);
    EXPECT_THROW(SysDao().DeleteSysUserAndLogins(boss.SysUserId), StaffRefusal);
    EXPECT_EQ(login("boss", ""), SysDao::LoginOk);
}

TEST_P(EmployeeTest, LoginsThatBreakTheRulesAreRefused)
{
    const EmployeeInfo e = employee("小王");
    const EmployeeInfo li = employee("小李");
    const EmployeeInfo gone = employee("走了");
    EmployeeDao().DeleteEmployee(gone.Id);
    employeeLogin(li, "li", QString(), 2);
    admin("老板", "boss", QString());
    const QStringList before = snapshot();
    // Refusal cases: a name that is blank after trimming; group -1, the administrator group 1 or
    // the unknown group 999; a name held by another employee, by an administrator (trimmed) or by
    // the delivered Admin; an employee who already has a login; and a deleted or unknown employee.
    const struct
    {
        int employeeId;
        const char *login;
        int group;
        const char *message;
    } cases[] = {
        {e.Id, "", 2, "登录名不能为空!"},
        {e.Id, "   ", 2, "登录名不能为空!"},
        {e.Id, "wang", -1, "请选择权限组!"},
        {e.Id, "wang", 1, "请选择权限组!"},
        {e.Id, "wang", 999, "请选择权限组!"},
        {e.Id, "li", 2, "此登录名称已经被使用,请重新选择一个登录名!"},
        {e.Id, " boss ", 2, "此登录名称已经被使用,请重新选择一个登录名!"},
        {e.Id, "Admin", 2, "此登录名称已经被使用,请重新选择一个登录名!"},
        {li.Id, "li2", 2, "此客服已经有登录信息!"},
        {gone.Id, "gone", 2, "此客服不存在或已被删除!"},
        {4242, "nobody", 2, "此客服不存在或已被删除!"},
    };
    for (const auto &c : cases) {
        EmployeeAuthInfo info;
        info.EmployeeId = c.employeeId;
        info.LoginName = QString::fromUtf8(c.login);
        info.GroupId = c.group;
        try {
            SysDao().AddEmployeeLogin(info);
            ADD_FAILURE() << c.login << " in " << c.group;
        } catch (const StaffRefusal &r) {
            EXPECT_EQ(r.Message(), QString::fromUtf8(c.message)) << c.login << " in " << c.group;
        }
        // Each refusal must leave every table as it was before the loop.
        EXPECT_EQ(snapshot(), before) << c.login;
    }
}

TEST_P(EmployeeTest, AChangedLoginKeepsItsOwnNameButNotAnothers)
{
    const EmployeeInfo e = employee("小王");
    const EmployeeInfo li = employee("小李");
    EmployeeAuthInfo wang = employeeLogin(e, "wang", QStringLiteral("pw"), 2);
    employeeLogin(li, "li", QString(), 2);
    const QStringList before = snapshot();
    // Renaming to a name already used by another login, or moving to group -1 or 1, is refused.
    for (const char *taken : {"li", "Admin"}) {
        EmployeeAuthInfo changed = wang;
        changed.LoginName = QString::fromUtf8(taken);
        EXPECT_THROW(SysDao().UpdateEmployeeLogin(changed), StaffRefusal) << taken;
    }
    for (int group : {-1, 1}) {
        EmployeeAuthInfo changed = wang;
        changed.GroupId = group;
        EXPECT_THROW(SysDao().UpdateEmployeeLogin(changed), StaffRefusal) << group;
    }
    EXPECT_EQ(snapshot(), before);
    // Wang's own name, once trimmed, is no clash with himself.
    wang.LoginName = QStringLiteral(" wang ");
    wang.LoginPass.reset();
    SysDao().UpdateEmployeeLogin(wang);
    EXPECT_EQ(login("wang", "pw"), SysDao::LoginOk);
    wang.LoginPass = QString();
    SysDao().UpdateEmployeeLogin(wang);
    EXPECT_EQ(login("wang", ""), SysDao::LoginOk);
}

TEST_P(EmployeeTest, TheLoginListShowsEveryEmployeeWithOrWithoutALogin)
{
    const EmployeeInfo e = employee("小王");
    const EmployeeInfo li = employee("小李");
    const EmployeeInfo gone = employee("走了");
    const EmployeeAuthInfo wang = employeeLogin(e, "wang", QStringLiteral("pw"), 4);
    EmployeeDao().DeleteEmployee(gone.Id);
    // Row columns are: employee name, group name, login name, a fourth column that is empty in
    // both rows, group id (-1 without a login), employee id, SysUserId and LoginUserId. SQL NULL
    // is shown as "NULL" so that it stays distinct from an empty string.
    DbRows q = BaseDao().Select(SysDao::GetEmployeeLoginListSql());
    QList<QStringList> rows;
    while (q.next()) {
        ASSERT_EQ(q.record().count(), 8);
        QStringList r;
        for (int i = 0; i < 8; ++i)
            r << (q.value(i).isNull() ? QStringLiteral("NULL") : q.value(i).toString());
        rows << r;
    }
    // The deleted employee is absent, leaving one row with a login and one row without.
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows.at(0), (QStringList{"小王", "综合客服", "wang", "", "4", QString::number(e.Id),
                                        QString::number(wang.SysUserId), QString::number(wang.LoginUserId)}));
    EXPECT_EQ(rows.at(1), (QStringList{"小李", "NULL", "NULL", "", "-1", QString::number(li.Id), "NULL", "NULL"}));
}

LUMORA_STAFF_ENGINES(EmployeeTest);

} // namespace

/*
 * Tests the auth groups: the six delivered ones, user groups that are added, renamed and deleted,
 * and the requests that are refused. The delivered group with Id 1 carries AuthGroupId 71 and is
 * left out of the assignable list. Groups added here get AuthGroupId -1, Ids above 6 and appear
 * last in LoadAuthGroups. Each refusal throws StaffRefusal with a message and leaves the snapshot
 * of the tables unchanged. A group still used by a login can only be deleted once that login is
 * gone.
 */
#include "StaffFixture.h"

#include <functional>

namespace {

class GroupTest : public StaffTest
{
};

TEST_P(GroupTest, TheDeliveredGroupsAndTheAssignableOnes)
{
    const QList<AuthGroupInfo> all = SysDao().LoadAuthGroups();
    ASSERT_EQ(all.size(), 6);
    EXPECT_EQ(all.at(0).Id, 1);
    EXPECT_EQ(all.at(0).AuthGroupId, 71);
    EXPECT_EQ(all.at(0).AuthGroupName, QStringLiteral("管理员"));
    EXPECT_EQ(all.at(1).AuthString, QStringLiteral("2,3,4,5,10,18,19,24,25,28"));
    for (const AuthGroupInfo &g : all)
        EXPECT_TRUE(g.Saved);
    const QList<AuthGroupInfo> assignable = SysDao().LoadAssignableAuthGroups();
    ASSERT_EQ(assignable.size(), 5);
    for (const AuthGroupInfo &g : assignable)
        EXPECT_NE(g.AuthGroupId, 71);
}

TEST_P(GroupTest, AUserGroupIsAddedRenamedAndDeleted)
{
    // The names contain a quote, a percent sign and a backslash, or are padded with blanks. They
    // are stored and found again in trimmed form.
    for (const char *name : {"夜班'%\\", "  周末  "}) {
        SysDao().AddAuthGroup(QString::fromUtf8(name), QStringLiteral("2,10"));
        const int id = SysDao().GetAuthGroupIdByName(QString::fromUtf8(name).trimmed());
        ASSERT_GT(id, 6) << name;
        const AuthGroupInfo g = SysDao().LoadAuthGroups().last();
        EXPECT_EQ(g.Id, id);
        EXPECT_EQ(g.AuthGroupId, -1);
        EXPECT_EQ(g.AuthGroupName, QString::fromUtf8(name).trimmed());
        EXPECT_EQ(g.AuthString, QStringLiteral("2,10"));
    }
    // Lookup is exact: "夜班" does not match the stored "夜班'%\\", so the percent sign acts as no
    // wildcard.
    EXPECT_EQ(SysDao().GetAuthGroupIdByName(QStringLiteral("夜班")), -1);
    const int night = SysDao().GetAuthGroupIdByName(QStringLiteral("夜班'%\\"));
    // An empty auth string is accepted when a group is renamed.
    SysDao().UpdateAuthGroup(night, QStringLiteral("晚班"), QString());
    EXPECT_EQ(SysDao().GetAuthGroupIdByName(QStringLiteral("晚班")), night);
    // Keeping its own name is no clash.
    SysDao().UpdateAuthGroup(night, QStringLiteral("晚班"), QStringLiteral("1"));
    // Index 6 is the first group added after the six delivered ones, which is the renamed group.
    EXPECT_EQ(SysDao().LoadAuthGroups().at(6).AuthString, QStringLiteral("1"));
    SysDao().DeleteAuthGroup(night);
    EXPECT_EQ(SysDao().GetAuthGroupIdByName(QStringLiteral("晚班")), -1);
    // A group never stored has no Id: nothing is deleted.
    const QStringList before = snapshot();
    // -1 stands for a group that was never stored, and the snapshot proves nothing is deleted.
    SysDao().DeleteAuthGroup(-1);
    EXPECT_EQ(snapshot(), before);
}

TEST_P(GroupTest, RefusalsLeaveTheGroupsAsTheyWere)
{
    SysDao().AddAuthGroup(QStringLiteral("夜班"), QStringLiteral("2"));
    SysDao().AddAuthGroup(QStringLiteral("周末"), QStringLiteral("3"));
    const int night = SysDao().GetAuthGroupIdByName(QStringLiteral("夜班"));
    const EmployeeInfo e = employee("小王");
    employeeLogin(e, "wang", QString(), night);
    const QStringList before = snapshot();
    // Cases: a name that is blank after trimming; " 周末 ", which clashes with a stored name once
    // trimmed; a delivered group's name, used for adding or renaming; an empty name on rename;
    // changing or deleting the delivered groups with Ids 2 and 3, even when the name is kept; and
    // deleting a group that a login still uses.
    const struct
    {
        const char *what;
        std::function<void()> run;
        const char *message;
    } cases[] = {
        {"add empty", [] { SysDao().AddAuthGroup(QStringLiteral("  "), QString()); }, "名称不能为空!"},
        {"add taken", [] { SysDao().AddAuthGroup(QStringLiteral(" 周末 "), QString()); }, "此权限组名称已经存在!"},
        {"add built-in's name", [] { SysDao().AddAuthGroup(QStringLiteral("销售员"), QString()); },
         "此权限组名称已经存在!"},
        {"rename to another's", [&] { SysDao().UpdateAuthGroup(night, QStringLiteral("周末"), QString()); },
         "此权限组名称已经存在!"},
        {"rename to a built-in's", [&] { SysDao().UpdateAuthGroup(night, QStringLiteral("管理员"), QString()); },
         "此权限组名称已经存在!"},
        {"rename empty", [&] { SysDao().UpdateAuthGroup(night, QString(), QString()); }, "名称不能为空!"},
        {"change built-in", [] { SysDao().UpdateAuthGroup(2, QStringLiteral("销售员"), QStringLiteral("0")); },
         "系统权限组不能被修改!"},
        {"delete built-in", [] { SysDao().DeleteAuthGroup(3); }, "系统权限组不能被删除!"},
        {"delete in use", [&] { SysDao().DeleteAuthGroup(night); }, "此权限组还有用户在使用,不能删除!"},
    };
    for (const auto &c : cases) {
        try {
            c.run();
            ADD_FAILURE() << c.what;
        } catch (const StaffRefusal &r) {
            EXPECT_EQ(r.Message(), QString::fromUtf8(c.message)) << c.what;
        }
        // Each refusal must leave every table as it was before the loop.
        EXPECT_EQ(snapshot(), before) << c.what;
    }
    EXPECT_TRUE(SysDao().AuthGroupInUse(night));
    EXPECT_FALSE(SysDao().AuthGroupInUse(SysDao().GetAuthGroupIdByName(QStringLiteral("周末"))));
    // Once nobody belongs to it, it goes.
    EmployeeDao().DeleteEmployeeAndLogin(e.Id);
    EXPECT_FALSE(SysDao().AuthGroupInUse(night));
    SysDao().DeleteAuthGroup(night);
    EXPECT_EQ(SysDao().GetAuthGroupIdByName(QStringLiteral("夜班")), -1);
}

LUMORA_STAFF_ENGINES(GroupTest);

} // namespace

/*
 * Checks that each staff operation writing several rows is all-or-nothing. A statement hook
 * installed on BaseDao throws a DbError at the k-th statement, and after each failed run the staff
 * tables, captured with snapshot, must be unchanged. k grows until the operation gets through, and
 * that run must change something. The operations run in a fixed order and build on one another, so
 * the final login checks see their combined effect.
 */
#include "DbError.h"
#include "StaffFixture.h"

#include <functional>

namespace {

class StaffAtomicityTest : public StaffTest
{
};

// Each operation that writes more than one row is run with a failure
// injected at its first statement, then its second, ... until it gets
// through: every failed run must leave all staff tables exactly as they were.
TEST_P(StaffAtomicityTest, AFailureAtAnyStatementLeavesNothingBehind)
{
    const EmployeeInfo withLogin = employee("小王");
    const EmployeeInfo withoutLogin = employee("小李");
    const EmployeeInfo third = employee("小张");
    const EmployeeAuthInfo wang = employeeLogin(withLogin, "wang", QStringLiteral("pw"), 2);
    const EmployeeAuthInfo zhang = employeeLogin(third, "zhang", QStringLiteral("pw"), 3);
    const AdminInfo boss = admin("老板", "boss", QStringLiteral("pw"));
    // li is a login for the employee who has none; the later change and delete read its ids after
    // AddEmployeeLogin has run on it.
    EmployeeAuthInfo li;
    li.EmployeeId = withoutLogin.Id;
    li.LoginName = QStringLiteral("li");
    li.LoginPass = QStringLiteral("pw");
    li.GroupId = 4;
    // other receives the administrator added by the first operation, so the third operation can
    // delete it.
    AdminInfo other;

    const struct
    {
        const char *name;
        std::function<void()> run;
    } operations[] = {
        {"add administrator",
         [&] {
             AdminInfo a;
             a.UserName = QStringLiteral("经理");
             a.LoginName = QStringLiteral("manager");
             a.LoginPass = QStringLiteral("pw");
             SysDao().AddAdmin(a);
             other = a;
         }},
        {"change administrator",
         [&] {
             AdminInfo a = boss;
             a.UserName = QStringLiteral("大老板");
             a.LoginName = QStringLiteral("bigboss");
             a.LoginPass = QStringLiteral("new");
             SysDao().UpdateAdmin(a);
         }},
        {"delete administrator", [&] { SysDao().DeleteAdmin(other); }},
        {"add employee login", [&] { SysDao().AddEmployeeLogin(li); }},
        {"change employee login",
         [&] {
             EmployeeAuthInfo changed = li;
             changed.GroupId = 5;
             changed.LoginName = QStringLiteral("li2");
             changed.LoginPass = QStringLiteral("new");
             SysDao().UpdateEmployeeLogin(changed);
         }},
        {"delete employee login", [&] { SysDao().DeleteEmployeeLogin(li.SysUserId, li.LoginUserId); }},
        {"rename employee with login",
         [&] {
             EmployeeInfo e = withLogin;
             e.EmployeeName = QStringLiteral("王五");
             EmployeeDao().UpdateEmployee(e);
         }},
        {"delete user and logins", [&] { SysDao().DeleteSysUserAndLogins(zhang.SysUserId); }},
        {"delete employee with login", [&] { EmployeeDao().DeleteEmployeeAndLogin(withLogin.Id); }},
    };
    for (const auto &op : operations) {
        // The snapshot is taken before each operation, so failures are compared with the state the
        // earlier operations left.
        const QStringList before = snapshot();
        int k = 1;
        for (;; ++k) {
            int seen = 0;
            bool failed = false;
            // seen counts the statements of this run only, so run k fails at its k-th statement,
            // and a run with fewer than k statements gets through.
            BaseDao::SetStatementHook([&](const QString &sql) {
                if (++seen == k)
                    throw DbError(QStringLiteral("injected failure"), sql);
            });
            try {
                op.run();
            } catch (const DbError &) {
                failed = true;
            }
            // The hook is removed before snapshot runs, so snapshot's own statements are neither
            // counted nor failed.
            BaseDao::SetStatementHook({});
            if (!failed)
                break;
            EXPECT_EQ(snapshot(), before) << op.name << " failing at statement " << k;
            // Caps the search at 50 runs, so an operation that keeps failing stops the test
            // instead of looping.
            ASSERT_LT(k, 50) << op.name;
        }
        // The last run got through and changed something.
        EXPECT_GT(k, 2) << op.name;
        EXPECT_NE(snapshot(), before) << op.name;
    }
    // Wang's and Zhang's logins were deleted, boss now logs in as bigboss with "new", and two
    // LoginUser rows remain.
    EXPECT_EQ(login("wang", "pw"), SysDao::LoginNoSuchUser);
    EXPECT_EQ(login("zhang", "pw"), SysDao::LoginNoSuchUser);
    EXPECT_EQ(login("bigboss", "new"), SysDao::LoginOk);
    EXPECT_EQ(count(QStringLiteral("LoginUser")), 2);
}

// Instantiates the test over the engines given by LUMORA_STAFF_ENGINES.
LUMORA_STAFF_ENGINES(StaffAtomicityTest);

} // namespace

/*
 * Drives the employee and administrator maintenance windows end to end against each database
 * engine the fixture is parameterized over, with `GetParam` giving the `SqlDialect` engine. Each
 * test arms `whenOpen` with a callback before the click that opens a dialog. The callback fills
 * boxes by object name and presses confirm, and messages and scripted answers pass through
 * `m_seam` and `takeMessages`. Results are then checked in the tables through `rows`, which joins
 * the columns of a row with '|', and through `SysDao::CheckLogin`. The fixture's helpers seed
 * employees and logins and can make `LoginUser` inserts fail. The last test checks the permission
 * and client-installation gates of the main window before a module's dialog opens.
 */
#include "AppPaths.h"
#include "AppSession.h"
#include "EmployeeDao.h"
#include "LoginInfo.h"
#include "ResultGrid.h"
#include "Screenshots.h"
#include "SysDao.h"
#include "TAdminEditFrm.h"
#include "TAdminInfoEditFrm.h"
#include "TEmployeeEditFrm.h"
#include "TEmployeeInfoEditFrm.h"
#include "TMainFrm.h"
#include "WindowTestKit.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

using Engine = SqlDialect::Engine;

// Messages are recorded as "kind:text" with the kind warning, info or question. This warning is
// what a save reports when the database itself rejects the write, as in the failed-add test where
// a trigger aborts the `LoginUser` insert.
const QString kNoWritePermission =
    QStringLiteral("warning:您没有对数据库进行写的权限,所以不能保存修改信息!如果希望获得该权限,请联系管理员!");

// The boxes of the administrator dialog, in order: name, login, password, confirmation.
void fillAdmin(QWidget *d, const QString &name, const QString &login, const QString &password,
               const QString &confirmation)
{
    // All four boxes are set, empty strings included, so each case in a table starts from exactly
    // its own values and inherits nothing from the previous case.
    setText(d, "edtUserName", name);
    setText(d, "edtLoginName", login);
    setText(d, "edtPassword", password);
    setText(d, "edtPasswordConfirm", confirmation);
}

// Static helpers work on the shared test database through the DAOs. `refuseLoginInserts` needs
// `GetParam` to pick the engine's trigger syntax, so it is an instance method.
class StaffPeopleWindowsTest : public EngineSeamTest
{
protected:
    // Reads the model's display text, so the expectations compare formatted values: a salary of
    // 3000 reads "3000" and 1234.5 reads "1234.5". An empty grid yields an empty list.
    static QStringList gridColumn(ResultGrid *grid, int column)
    {
        QStringList out;
        for (int r = 0; r < grid->RowCount(); ++r)
            out << grid->Model()->DisplayText(r, column);
        return out;
    }
    // True only for `LoginOk`; any other result of `CheckLogin`, such as a wrong password or an
    // unknown login, counts as not logging in. The filled `LoginInfo` is discarded.
    static bool logsIn(const QString &login, const QString &password)
    {
        LoginInfo info;
        return SysDao().CheckLogin(login, password, info) == SysDao::LoginOk;
    }

    // Returns the id assigned by `AddEmployee`. Tests use it to soft-delete the employee, to link
    // a login to it, or to query its row.
    static int addEmployee(const QString &name, double salary = 0)
    {
        EmployeeInfo e;
        e.EmployeeName = name;
        e.Salary = salary;
        return EmployeeDao().AddEmployee(e);
    }
    // Gives the employee a login in the group 销售员 (Id 2).
    static void giveLogin(int employeeId, const QString &name, const QString &login, const QString &password)
    {
        // The login is tied to the employee by `EmployeeId`, and the name stored with it is the
        // one the renaming test later expects to follow the employee's new name in `SysUser`.
        EmployeeAuthInfo a;
        a.EmployeeId = employeeId;
        a.EmployeeName = name;
        a.GroupId = 2;
        a.LoginName = login;
        a.LoginPass = password;
        SysDao().AddEmployeeLogin(a);
    }

    // Makes the administrator with this login name the current entry; returns its row.
    static int selectAdmin(TAdminEditFrm &w, const QString &login)
    {
        // The index into `Admins()` is used directly as the list row, so this relies on `Admins()`
        // being in the same order as the list's entries. A missing login adds a non-fatal failure
        // and returns -1.
        for (int row = 0; row < w.Admins().size(); ++row) {
            if (w.Admins().at(row).LoginName == login) {
                w.List()->setCurrentRow(row);
                return row;
            }
        }
        ADD_FAILURE() << "no administrator logs in as " << login.toStdString();
        return -1;
    }

    // Makes every insert into LoginUser fail, as a full disk would.
    void refuseLoginInserts()
    {
        BaseDao setup;
        // Both branches abort the insert before the row is written, so the surrounding add fails
        // as a whole. PostgreSQL needs a separate plpgsql function for the trigger to call,
        // whereas SQLite raises inside the trigger body. The failed-add test drops the trigger
        // with the matching engine-specific syntax.
        if (GetParam() == Engine::SQLite) {
            setup.ExecSql("create trigger refuse_login before insert on LoginUser "
                          "begin select raise(abort, 'disk full'); end");
        } else {
            setup.ExecSql("create or replace function refuse_login() returns trigger language plpgsql as $$ "
                          "begin raise exception 'disk full'; end $$");
            setup.ExecSql("create trigger refuse_login before insert on LoginUser for each row "
                          "execute function refuse_login()");
        }
    }

};

// ---- Employees ---------------------------------------------------------------

TEST_P(StaffPeopleWindowsTest, EmployeeListShowsTheRegisterWithItsToolbar)
{
    // Three employees are added and the middle one is soft-deleted, so the grid must list only 张三
    // and 王五 to show that deleted rows are hidden.
    addEmployee("张三", 3000);
    const int gone = addEmployee("李四");
    addEmployee("王五", 1234.5);
    EmployeeDao().DeleteEmployee(gone);

    TEmployeeEditFrm w;
    w.show();
    EXPECT_EQ(w.windowTitle(), "员工信息维护");
    QStringList columns;
    // Each visible column must be at least as wide as the model's width for it, and the recorded
    // "title:width" pairs pin both the column order and the model widths.
    for (const GridColumn &c : w.Grid()->VisibleColumns()) {
        EXPECT_GE(c.width, w.Grid()->Model()->Width(c.column)) << c.title.toStdString();
        columns << c.title + ":" + QString::number(w.Grid()->Model()->Width(c.column));
    }
    EXPECT_EQ(columns, QStringList({"客服名称:100", "电子邮箱:60", "MSN号:60", "QQ号:60", "旺旺号:60", "手机号:60",
                                    "底薪:60", "备注:150"}));
    EXPECT_EQ(gridColumn(w.Grid(), 0), QStringList({"张三", "王五"}));
    EXPECT_EQ(gridColumn(w.Grid(), 6), QStringList({"3000", "1234.5"}));
    QStringList pictures;
    // Toolbar buttons are recognised by the "tb" prefix of their object names, and their
    // accessible names give the captions in child order.
    for (QAbstractButton *b : w.findChildren<QAbstractButton *>()) {
        if (b->objectName().startsWith("tb"))
            pictures << b->accessibleName();
    }
    EXPECT_EQ(pictures, QStringList({"新增", "修改", "删除", "导出", "退出"}));
    // The grid fits in the window: nothing is cut off at the right or bottom.
    EXPECT_LE(w.Grid()->geometry().right(), w.width());
    EXPECT_LE(w.Grid()->geometry().bottom(), w.height());
    SaveScreenshot(&w, "employee-list");
}

TEST_P(StaffPeopleWindowsTest, EmployeeDialogChecksInOrderAndWritesNothingOnARefusal)
{
    // Refusals are appended to `expected` inside the callback, but the messages are only compared
    // after the click returns, because the callback runs while the dialog is open within that
    // click.
    TEmployeeEditFrm w;
    w.show();
    QStringList expected;
    whenOpen<TEmployeeInfoEditFrm>([&](TEmployeeInfoEditFrm &d) {
        EXPECT_EQ(d.windowTitle(), "增加客服信息");
        EXPECT_EQ(child<QLabel>(&d, "pnlTitle")->text(), "增加客服信息");
        EXPECT_EQ(child<QPushButton>(&d, "btnConfirm")->text(), "确认增加");
        SaveScreenshot(&d, "employee-dialog-add");

        // Typing is filtered: mailbox characters for e-mail and MSN, digits for QQ and phone.
        QTest::keyClicks(child<QLineEdit>(&d, "edtEMail"), "wang wu@(shop).cn");
        // `keyClicks` goes through the boxes' input filters, e.g. "12a34" becomes "1234". The
        // `setText` calls in the steps below bypass those filters, so the confirm-time checks also
        // see values typing could not produce.
        QTest::keyClicks(child<QLineEdit>(&d, "edtQQ"), "12a34");
        QTest::keyClicks(child<QLineEdit>(&d, "edtPhone"), "139-1234-5678");
        EXPECT_EQ(text(&d, "edtEMail"), "wangwu@shop.cn");
        EXPECT_EQ(text(&d, "edtQQ"), "1234");
        EXPECT_EQ(text(&d, "edtPhone"), "13912345678");

        // Each step sets one box; a step with a message is a refusal that leaves the dialog open.
        const struct
        {
            const char *field;
            QString value;
            QString message;
        } steps[] = {
            {"edtName", "", "warning:客服名称不能为空,请重新输入!"},
            {"edtName", "0", "warning:客服名称不能为空,请重新输入!"},
            {"edtName", "  \t ", "warning:客服名称不能为空,请重新输入!"},
            {"edtName", "O'Neil %\\ 王", ""},
            {"edtEMail", "wang@shop", "warning:电子邮件格式有误,请重新输入!"},
            {"edtEMail", "", ""},
            // The mobile number is checked last: a bad MSN is reported first.
            {"edtPhone", "12912345678", ""},
            {"edtMSN", "wang@msn", "warning:MSN格式有误,请重新输入!"},
            {"edtMSN", "   ", "warning:手机号码格式有误,请重新输入!"},
            {"edtPhone", "1391234567", "warning:手机号码格式有误,请重新输入!"},
        };
        // Steps with an empty message only set a box. Trace: name "", "0" and blanks are refused;
        // a valid name lets the e-mail "wang@shop" be refused; with the e-mail cleared and phone
        // 12912345678 set, the MSN "wang@msn" is refused before the phone. With the MSN blanked,
        // that phone is refused, and so is the ten-digit 1391234567.
        for (const auto &s : steps) {
            setText(&d, s.field, s.value);
            if (s.message.isEmpty())
                continue;
            child(&d, "btnConfirm")->click();
            expected << s.message;
            EXPECT_TRUE(d.isVisible()) << s.field;
            // After every refusal no employee row exists, so no check writes partially.
            EXPECT_EQ(rows("select Id from EmployeeInfo"), QStringList()) << s.field;
        }
        EXPECT_EQ(text(&d, "edtPhone"), "1391234567"); // entries stay as typed
        // Phone and MSN are cleared so that only the remaining boxes decide the outcome. A salary
        // of "." is accepted and stored as 0, and the memo keeps its line break.
        setText(&d, "edtPhone", "");
        setText(&d, "edtMSN", "");
        setText(&d, "edtSalary", "."); // not a number
        setText(&d, "memRem", "第一行\n第二行");
        child(&d, "btnConfirm")->click();
        EXPECT_FALSE(d.isVisible());
    });
    child(&w, "tbAdd")->click();
    EXPECT_EQ(takeMessages(), expected);
    // The stored row shows the filtered QQ "1234" kept from typing, empty e-mail, MSN and phone,
    // salary 0 and `DeleteFlg` 0.
    EXPECT_EQ(rows("select EmployeeName, EMail, MSN, QQ, Phone, Salary, Rem, DeleteFlg from EmployeeInfo"),
              QStringList({"O'Neil %\\ 王|||1234||0|第一行\n第二行|0"}));
    EXPECT_EQ(gridColumn(w.Grid(), 0), QStringList({"O'Neil %\\ 王"})); // refreshed after the dialog
}

TEST_P(StaffPeopleWindowsTest, EmployeeDialogRefusesABaseOutOfBoundsAndANameAlreadyTaken)
{
    // 王五 is soft-deleted so that its name can be reused later, while 张三 stays active as the name
    // clash.
    addEmployee("张三", 3000);
    const int gone = addEmployee("王五");
    EmployeeDao().DeleteEmployee(gone);
    TEmployeeEditFrm w;
    w.show();
    QStringList expected;
    whenOpen<TEmployeeInfoEditFrm>([&](TEmployeeInfoEditFrm &d) {
        const struct
        {
            const char *field;
            QString value;
            QString message;
        } steps[] = {
            {"edtName", "张三", "warning:客服名称已经存在,请重新输入!"},
            {"edtName", " 张三 ", "warning:客服名称已经存在,请重新输入!"},
            {"edtName", "李四", ""},
            {"edtSalary", "-5", "warning:底薪不能小于0!"},
            {"edtSalary", "1000000000000", "warning:底薪数值过大,请检查输入!"},
            {"edtSalary", "1000000000", "warning:底薪数值过大,请检查输入!"},
            {"edtSalary", "-0.5", "warning:底薪不能小于0!"},
        };
        // The name " 张三 " is refused like "张三", so names are compared after trimming. Salaries of
        // -5 and -0.5 hit the lower bound, while 1000000000 and 1000000000000 are both too large.
        for (const auto &step : steps) {
            setText(&d, step.field, step.value);
            if (step.message.isEmpty())
                continue;
            child(&d, "btnConfirm")->click();
            expected << step.message;
            EXPECT_TRUE(d.isVisible()) << step.field << " " << step.value.toStdString();
            // Only 张三 stays active after each refusal.
            EXPECT_EQ(rows("select EmployeeName from EmployeeInfo where DeleteFlg = 0"), QStringList({"张三"}));
        }
        // The name of a deleted employee is free again; the bound's edge is not.
        setText(&d, "edtName", "王五");
        // 999999999.99 is accepted, sitting just below the 1000000000 that was refused.
        setText(&d, "edtSalary", "999999999.99");
        child(&d, "btnConfirm")->click();
        EXPECT_FALSE(d.isVisible());
    });
    child(&w, "tbAdd")->click();
    EXPECT_EQ(takeMessages(), expected);
    EXPECT_EQ(rows("select EmployeeName, Salary from EmployeeInfo where DeleteFlg = 0 order by Id"),
              QStringList({"张三|3000", "王五|999999999.99"}));

    // Editing: keeping one's own name is fine, taking another's is not.
    w.Grid()->selectRow(0);
    whenOpen<TEmployeeInfoEditFrm>([&](TEmployeeInfoEditFrm &d) {
        setText(&d, "edtName", "王五");
        child(&d, "btnConfirm")->click();
        EXPECT_TRUE(d.isVisible());
        setText(&d, "edtName", "张三");
        setText(&d, "edtSalary", "3500");
        child(&d, "btnConfirm")->click();
        EXPECT_FALSE(d.isVisible());
    });
    child(&w, "tbEdit")->click();
    // Only the one refusal is reported; a successful edit adds no message.
    EXPECT_EQ(takeMessages(), QStringList({"warning:客服名称已经存在,请重新输入!"}));
    EXPECT_EQ(rows("select EmployeeName, Salary from EmployeeInfo where DeleteFlg = 0 order by Id"),
              QStringList({"张三|3500", "王五|999999999.99"}));
}

TEST_P(StaffPeopleWindowsTest, EmployeeDialogAcceptsValidEntriesAndEditsTheCurrentRow)
{
    addEmployee("张三");
    TEmployeeEditFrm w;
    w.show();
    // A valid e-mail with an empty MSN, a mobile number and a salary with cents.
    whenOpen<TEmployeeInfoEditFrm>([&](TEmployeeInfoEditFrm &d) {
        setText(&d, "edtName", "李四");
        setText(&d, "edtEMail", "lisi@shop.cn");
        setText(&d, "edtWangWang", "李四的旺旺");
        setText(&d, "edtPhone", "18612345678");
        setText(&d, "edtSalary", "1234.56");
        child(&d, "btnConfirm")->click();
        EXPECT_FALSE(d.isVisible());
    });
    child(&w, "tbAdd")->click();
    EXPECT_TRUE(takeMessages().isEmpty());
    // The salary keeps its cents as stored, read back as "1234.56".
    EXPECT_EQ(rows("select Salary from EmployeeInfo where EmployeeName = '李四'"), QStringList({"1234.56"}));

    // A double click edits the current row; every box shows its column.
    w.Grid()->selectRow(1);
    whenOpen<TEmployeeInfoEditFrm>([&](TEmployeeInfoEditFrm &d) {
        EXPECT_EQ(d.windowTitle(), "修改客服信息");
        EXPECT_EQ(child<QPushButton>(&d, "btnConfirm")->text(), "确认修改");
        const std::pair<const char *, QString> shown[] = {
            {"edtName", "李四"},  {"edtEMail", "lisi@shop.cn"}, {"edtMSN", ""},         {"edtQQ", ""},
            {"edtWangWang", "李四的旺旺"}, {"edtPhone", "18612345678"}, {"edtSalary", "1234.56"}, {"memRem", ""},
        };
        // Every box of the edit dialog is loaded from the selected row, including the empty MSN,
        // QQ and memo.
        for (const auto &[field, value] : shown)
            EXPECT_EQ(text(&d, field), value) << field;
        SaveScreenshot(&d, "employee-dialog-edit");
        setText(&d, "edtName", "李四儿");
        setText(&d, "edtSalary", "3000");
        child(&d, "btnConfirm")->click();
        EXPECT_FALSE(d.isVisible());
    });
    // Emitting `doubleClicked` on row 1 opens the edit dialog for that row without simulating a
    // mouse. Row 0 keeps its empty e-mail and salary 0.
    const QModelIndex second = w.Grid()->model()->index(1, 0);
    emit w.Grid()->doubleClicked(second);
    EXPECT_EQ(rows("select EmployeeName, EMail, Salary from EmployeeInfo order by Id"),
              QStringList({"张三||0", "李四儿|lisi@shop.cn|3000"}));

    // Closing the dialog by its close box saves nothing.
    whenOpen<TEmployeeInfoEditFrm>([&](TEmployeeInfoEditFrm &d) { setText(&d, "edtName", "不存"); });
    child(&w, "tbEdit")->click();
    // The callback returns without confirming, and both names are unchanged.
    EXPECT_EQ(rows("select EmployeeName from EmployeeInfo order by Id"), QStringList({"张三", "李四儿"}));
}

TEST_P(StaffPeopleWindowsTest, RenamingAnEmployeeRenamesHisLogin)
{
    // The employee gets a login in a non-administrator group, so `SysUser` holds a row with
    // `UserIdInGroup` equal to the employee's id.
    const int id = addEmployee("小王");
    giveLogin(id, "小王", "xw", "pw");
    TEmployeeEditFrm w;
    w.show();
    whenOpen<TEmployeeInfoEditFrm>([&](TEmployeeInfoEditFrm &d) {
        setText(&d, "edtName", "王小二");
        child(&d, "btnConfirm")->click();
    });
    child(&w, "tbEdit")->click();
    // `AuthGroupId <> 1` excludes administrators, whose group is 1, so only the employee's
    // `SysUser` row is checked. The login keeps its name and password and now reports the new user
    // name.
    EXPECT_EQ(rows(QStringLiteral("select UserName from SysUser where UserIdInGroup = %1 and AuthGroupId <> 1").arg(id)),
              QStringList({"王小二"}));
    LoginInfo info;
    ASSERT_EQ(SysDao().CheckLogin("xw", "pw", info), SysDao::LoginOk);
    EXPECT_EQ(info.UserName, "王小二");
}

TEST_P(StaffPeopleWindowsTest, DeletingEmployeesAsksAndRemovesALoginOnlyAfterTheSecondYes)
{
    const int plain = addEmployee("无登录");
    const int withLogin = addEmployee("有登录");
    giveLogin(withLogin, "有登录", "yd", "secret");
    TEmployeeEditFrm w;
    w.show();
    // Answers are queued before the click and consumed in order by the questions the delete asks.
    // An employee with a login gets two questions, and one without gets only the first.
    const auto deleteRow = [&](int row, QList<bool> answers) {
        w.Grid()->selectRow(row);
        m_seam->answers = answers;
        child(&w, "tbDelete")->click();
    };
    const QString first = "question:确认删除此供客服信息吗？";
    const QString second = "question:此客服已分配系统使用权限,确认删除此客服并删除此客服权限和登录信息吗？";
    const QString flags = "select Id, DeleteFlg from EmployeeInfo order by Id";
    const QString logins = "select count(*) from LoginUser";

    deleteRow(0, {false});
    EXPECT_EQ(takeMessages(), QStringList({first}));
    // Yes then No: both questions are asked, but nothing is deleted and the login still works.
    deleteRow(1, {true, false}); // No to the second question deletes nothing
    EXPECT_EQ(takeMessages(), QStringList({first, second}));
    EXPECT_EQ(m_seam->titles.mid(m_seam->titles.size() - 2), QStringList({"确认删除", "确认删除"}));
    EXPECT_EQ(rows(flags), QStringList({QString("%1|0").arg(plain), QString("%1|0").arg(withLogin)}));
    // Two logins exist: the administrator's and yd.
    EXPECT_EQ(rows(logins), QStringList({"2"}));
    EXPECT_TRUE(logsIn("yd", "secret"));

    // Row 0 is the employee without a login, so a single Yes soft-deletes it and leaves the login
    // count at 2.
    deleteRow(0, {true}); // no login: one question
    EXPECT_EQ(takeMessages(), QStringList({first}));
    EXPECT_EQ(rows(logins), QStringList({"2"}));
    EXPECT_EQ(gridColumn(w.Grid(), 0), QStringList({"有登录"}));

    // The remaining employee is now row 0. Two Yes answers soft-delete it and remove its
    // `LoginUser` and `SysUser` rows, leaving only the administrator's login.
    deleteRow(0, {true, true});
    EXPECT_EQ(takeMessages(), QStringList({first, second}));
    EXPECT_EQ(rows(flags), QStringList({QString("%1|1").arg(plain), QString("%1|1").arg(withLogin)}));
    EXPECT_EQ(rows(logins), QStringList({"1"})); // Admin's
    EXPECT_EQ(rows(QStringLiteral("select count(*) from SysUser where AuthGroupId <> 1")), QStringList({"0"}));
    EXPECT_FALSE(logsIn("yd", "secret"));
    EXPECT_EQ(w.Grid()->RowCount(), 0);

    // On an empty list edit and delete do nothing.
    child(&w, "tbDelete")->click();
    child(&w, "tbEdit")->click();
    EXPECT_TRUE(takeMessages().isEmpty());
}

TEST_P(StaffPeopleWindowsTest, DeletingTheFirstEmployeeLeavesTheAdministratorsLogin)
{
    // Employee 1 and administrator 1 share the number; the employee has no login.
    const int id = addEmployee("一号");
    // No row is selected explicitly; the only employee is the one deleted. The administrator, who
    // shares the id, must still log in with the empty password.
    TEmployeeEditFrm w;
    w.show();
    m_seam->answers = {true};
    child(&w, "tbDelete")->click();
    EXPECT_EQ(takeMessages(), QStringList({"question:确认删除此供客服信息吗？"}));
    EXPECT_EQ(rows(QStringLiteral("select DeleteFlg from EmployeeInfo where Id = %1").arg(id)), QStringList({"1"}));
    EXPECT_TRUE(logsIn("Admin", ""));
}

// ---- Administrators ----------------------------------------------------------

TEST_P(StaffPeopleWindowsTest, AdministratorDialogRefusesEmptyNamesAndUnequalPasswords)
{
    TAdminEditFrm w;
    w.show();
    EXPECT_EQ(w.windowTitle(), "管理员维护");
    // A fresh database has exactly one administrator, "Admin", and the list starts with it
    // selected.
    ASSERT_EQ(w.List()->count(), 1);
    ASSERT_NE(w.List()->currentItem(), nullptr);
    EXPECT_EQ(w.List()->currentItem()->text(), "Admin");
    SaveScreenshot(&w, "admin-list");

    whenOpen<TAdminInfoEditFrm>([&](TAdminInfoEditFrm &d) {
        EXPECT_EQ(d.windowTitle(), "管理员信息编辑");
        EXPECT_EQ(child<QLineEdit>(&d, "edtPassword")->echoMode(), QLineEdit::Password);
        EXPECT_EQ(child<QLineEdit>(&d, "edtPasswordConfirm")->echoMode(), QLineEdit::Password);
        SaveScreenshot(&d, "admin-dialog");
        const struct
        {
            QString name, login, password, confirmation, message;
        } cases[] = {
            {"", "boss", "pw", "pw", "warning:管理员名称不能为空!"},
            {"   ", "boss", "pw", "pw", "warning:管理员名称不能为空!"},
            {"0", "boss", "pw", "pw", "warning:管理员名称不能为空!"},
            {"老板", "", "pw", "pw", "warning:系统登录名称不能为空!"},
            {"老板", " 0 ", "pw", "pw", "warning:系统登录名称不能为空!"},
            {"老板", "boss", "abc", "abd", "warning:两次输入的密码不一致!"},
            {"老板", "boss", "abc", "", "warning:两次输入的密码不一致!"},
            {"老板", "boss", "abc", "abc ", "warning:两次输入的密码不一致!"},
            {"老板", "boss", "0", "x", "warning:两次输入的密码不一致!"},
            {"老板", "Admin", "", "", "warning:此登录名称已经存在,请换个名称!"},
            {" Admin ", "boss", "", "", "warning:此管理员名称已经存在,请换个名称!"},
        };
        // Each click yields exactly one message and leaves the dialog open with the boxes as
        // typed. The cases show that a name or login of blanks or "0" counts as empty, even " 0 "
        // for the login. Passwords are compared untrimmed, so "abc " differs from "abc". The name
        // " Admin " clashes after trimming.
        for (const auto &c : cases) {
            fillAdmin(&d, c.name, c.login, c.password, c.confirmation);
            child(&d, "btnConfirm")->click();
            EXPECT_EQ(takeMessages(), QStringList({c.message})) << c.name.toStdString() << "/" << c.login.toStdString();
            EXPECT_TRUE(d.isVisible());
            EXPECT_EQ(text(&d, "edtPassword"), c.password); // the boxes stay as typed
        }
        // No refusal wrote an administrator or a login.
        EXPECT_EQ(rows("select count(*) from AdminUser"), QStringList({"1"}));
        EXPECT_EQ(rows("select count(*) from LoginUser"), QStringList({"1"}));
        // "取消" closes without saving.
        fillAdmin(&d, "老板", "boss", "pw", "pw");
        child(&d, "btnCancel")->click();
        EXPECT_FALSE(d.isVisible());
    });
    child(&w, "btnAdd")->click();
    EXPECT_EQ(rows("select count(*) from AdminUser"), QStringList({"1"}));
    // Cancelling leaves the list at its single entry.
    EXPECT_EQ(w.List()->count(), 1);
}

TEST_P(StaffPeopleWindowsTest, AddedAdministratorLogsInWithThePasswordAsTyped)
{
    TAdminEditFrm w;
    w.show();
    const QString password = " p'a%s\\s 密码 ";
    whenOpen<TAdminInfoEditFrm>([&](TAdminInfoEditFrm &d) {
        EXPECT_EQ(text(&d, "edtUserName"), "");
        // Name and login carry surrounding blanks, and the password holds a quote, a percent sign,
        // a backslash and blanks.
        fillAdmin(&d, "  老板 ", " boss ", password, password);
        child(&d, "btnConfirm")->click();
        EXPECT_FALSE(d.isVisible());
    });
    child(&w, "btnAdd")->click();
    EXPECT_EQ(takeMessages(), QStringList({"info:新增管理员成功!"}));
    // Names are stored trimmed, the password never.
    EXPECT_EQ(rows("select UserName from AdminUser order by Id"), QStringList({"Admin", "老板"}));
    // The password works only exactly as typed; its trimmed form is refused.
    EXPECT_TRUE(logsIn("boss", password));
    EXPECT_FALSE(logsIn("boss", password.trimmed()));
    // The list is read again and its last entry selected.
    ASSERT_EQ(w.List()->count(), 2);
    ASSERT_NE(w.List()->currentItem(), nullptr);
    EXPECT_EQ(w.List()->currentItem()->text(), "老板");
    LoginInfo info;
    ASSERT_EQ(SysDao().CheckLogin("boss", password, info), SysDao::LoginOk);
    // Administrators log in with `AuthGroupId` 1 and their stored, trimmed name.
    EXPECT_EQ(info.AuthGroupId, 1);
    EXPECT_EQ(info.UserName, "老板");
}

TEST_P(StaffPeopleWindowsTest, EditingAnAdministratorKeepsOrChangesThePassword)
{
    TAdminEditFrm w;
    w.show();
    whenOpen<TAdminInfoEditFrm>([&](TAdminInfoEditFrm &d) {
        fillAdmin(&d, "老板", "boss", "old", "old");
        child(&d, "btnConfirm")->click();
    });
    child(&w, "btnAdd")->click();
    whenOpen<TAdminInfoEditFrm>([&](TAdminInfoEditFrm &d) {
        fillAdmin(&d, "财务", "cash", "", "");
        child(&d, "btnConfirm")->click();
    });
    child(&w, "btnAdd")->click();
    takeMessages();
    // Admin, 老板 and 财务 give three entries.
    ASSERT_EQ(w.List()->count(), 3);

    struct Step
    {
        const char *what;
        QString name, login, password, confirmation, message;
        QString loginAfter, passwordAfter; // what logs in afterwards
    };
    const Step steps[] = {
        {"keeping its own name and login, boxes empty", "老板", "boss", "", "", "info:修改管理员信息成功!", "boss", "old"},
        {"another administrator's name", "财务", "boss", "", "", "warning:此管理员名称已经存在,请换个名称!", "boss", "old"},
        {"another login's name", "老板", "cash", "", "", "warning:此登录名称已经存在,请换个名称!", "boss", "old"},
        {"renamed, boxes empty: password unchanged", "大老板", "boss2", "", "", "info:修改管理员信息成功!", "boss2", "old"},
        {"a new password typed twice", "大老板", "boss2", " new ", " new ", "info:修改管理员信息成功!", "boss2", " new "},
        {"\"0\" in both boxes: the empty password", "大老板", "boss2", "0", "0", "info:修改管理员信息成功!", "boss2", ""},
    };
    // `login` tracks the login that works after each step, so the next step selects the same
    // administrator even after it is renamed to boss2. `row` is captured by reference for the name
    // check inside the callback.
    QString login = "boss";
    int row = -1;
    for (const Step &s : steps) {
        row = selectAdmin(w, login);
        whenOpen<TAdminInfoEditFrm>([&](TAdminInfoEditFrm &d) {
            // The boxes show the names; the passwords are never shown.
            EXPECT_EQ(text(&d, "edtPassword"), "") << s.what;
            EXPECT_EQ(text(&d, "edtPasswordConfirm"), "") << s.what;
            // `value(row)` yields a default entry if `selectAdmin` failed, so the comparison fails
            // instead of reading out of range.
            EXPECT_EQ(text(&d, "edtUserName"), w.Admins().value(row).UserName) << s.what;
            fillAdmin(&d, s.name, s.login, s.password, s.confirmation);
            child(&d, "btnConfirm")->click();
            // The dialog stays open exactly when the step's message is a warning.
            EXPECT_EQ(d.isVisible(), s.message.startsWith("warning")) << s.what;
        });
        child(&w, "btnEdit")->click();
        EXPECT_EQ(takeMessages(), QStringList({s.message})) << s.what;
        // After each step, including refusals, the expected login and password work: "old"
        // survives empty boxes, " new " is kept with its blanks, and "0" in both boxes leaves the
        // empty password.
        EXPECT_TRUE(logsIn(s.loginAfter, s.passwordAfter)) << s.what;
        login = s.loginAfter;
    }
    EXPECT_FALSE(logsIn("boss2", "old"));
    EXPECT_FALSE(logsIn("boss", "old"));
    // The entry shows the new name at once.
    ASSERT_GE(row, 0);
    EXPECT_EQ(w.List()->item(row)->text(), "大老板");
    // `SysUser` rows of group 1 carry the renamed 大老板 in its original position by id.
    EXPECT_EQ(rows("select UserName from SysUser where AuthGroupId = 1 order by Id"),
              QStringList({"Admin", "大老板", "财务"}));
}

TEST_P(StaffPeopleWindowsTest, TheBuiltInAdministratorIsNotDeletedAndOthersAre)
{
    TAdminEditFrm w;
    w.show();
    whenOpen<TAdminInfoEditFrm>([&](TAdminInfoEditFrm &d) {
        fillAdmin(&d, "老板", "boss", "pw", "pw");
        child(&d, "btnConfirm")->click();
    });
    child(&w, "btnAdd")->click();
    takeMessages();

    // The built-in "Admin" is refused before any question. The queued Yes is cleared afterwards so
    // it cannot answer a later question.
    selectAdmin(w, "Admin");
    m_seam->answers = {true};
    child(&w, "btnDelete")->click();
    EXPECT_EQ(takeMessages(), QStringList({"warning:系统管理员不能被删除!"})); // no question asked
    m_seam->answers.clear();
    EXPECT_TRUE(logsIn("Admin", ""));

    selectAdmin(w, "boss");
    // Answering No asks once under the title 确认删除 and keeps the login.
    m_seam->answers = {false};
    child(&w, "btnDelete")->click();
    EXPECT_EQ(takeMessages(), QStringList({"question:确认删除此管理员吗？"}));
    EXPECT_EQ(m_seam->titles.last(), "确认删除");
    EXPECT_TRUE(logsIn("boss", "pw"));

    m_seam->answers = {true};
    child(&w, "btnDelete")->click();
    // Yes deletes and reports success, removing the administrator from `AdminUser`, `SysUser` and
    // `LoginUser`, so each table is back to one row.
    EXPECT_EQ(takeMessages(), QStringList({"question:确认删除此管理员吗？", "info:删除成功!"}));
    EXPECT_FALSE(logsIn("boss", "pw"));
    EXPECT_EQ(w.List()->count(), 1);
    EXPECT_EQ(rows("select count(*) from AdminUser"), QStringList({"1"}));
    EXPECT_EQ(rows("select count(*) from SysUser"), QStringList({"1"}));
    EXPECT_EQ(rows("select count(*) from LoginUser"), QStringList({"1"}));
}

TEST_P(StaffPeopleWindowsTest, AFailedAddIsReportedAndKeepsTheDialogOpen)
{
    TAdminEditFrm w;
    w.show();
    // The trigger is created after the window has loaded its list, so only the save through the
    // dialog meets it.
    refuseLoginInserts();
    whenOpen<TAdminInfoEditFrm>([&](TAdminInfoEditFrm &d) {
        fillAdmin(&d, "老板", "boss", "pw", "pw");
        child(&d, "btnConfirm")->click();
        EXPECT_TRUE(d.isVisible());
        // The failure is reported as the write-permission warning, and the dialog keeps what was
        // typed.
        EXPECT_EQ(takeMessages(), QStringList({kNoWritePermission}));
        EXPECT_EQ(text(&d, "edtUserName"), "老板");
        // Nothing of the three rows is left behind.
        EXPECT_EQ(rows("select count(*) from AdminUser"), QStringList({"1"}));
        EXPECT_EQ(rows("select count(*) from SysUser"), QStringList({"1"}));

        // Once the store takes it, the same entry is added.
        BaseDao().ExecSql(GetParam() == Engine::SQLite ? QStringLiteral("drop trigger refuse_login")
                                                       : QStringLiteral("drop trigger refuse_login on LoginUser"));
        // Confirming again with the same boxes now succeeds, since the dialog kept its entries.
        child(&d, "btnConfirm")->click();
        EXPECT_FALSE(d.isVisible());
        EXPECT_EQ(takeMessages(), QStringList({"info:新增管理员成功!"}));
    });
    child(&w, "btnAdd")->click();
    EXPECT_TRUE(logsIn("boss", "pw"));
    EXPECT_EQ(w.List()->count(), 2);
}

// ---- The main window ---------------------------------------------------------

TEST_P(StaffPeopleWindowsTest, TheMainWindowOpensEmployeesAndAdministratorsAfterItsChecks)
{
    // A temporary home directory keeps the main window's files away from the real one.
    QTemporaryDir home;
    ASSERT_TRUE(AppPaths::SetHome(home.path()));
    LoginInfo login;
    login.UserName = QStringLiteral("小王");
    CommonInfo::GetInstance().SetLoginInfo(&login);
    TMainFrm main;
    QStringList opened;
    // The modal runner records "objectName:title" instead of running the dialog, so an opened
    // module shows up in `opened` without blocking.
    main.SetModalRunner([&](QDialog *d) { opened << d->objectName() + ":" + d->windowTitle(); });
    AppSession::RegisterWindows(&main);

    const struct
    {
        int module, function, flag;
        bool client;
        QString opened, message;
    } cases[] = {
        {7, 0, 22, false, "TEmployeeEditFrm:员工信息维护", ""},
        {7, 0, 27, false, "", "warning:您所在的用户组没有权限访问该模块!"},
        {7, 0, 22, true, "TEmployeeEditFrm:员工信息维护", ""},
        {9, 0, 27, false, "TAdminEditFrm:管理员维护", ""},
        {9, 0, 22, false, "", "warning:您所在的用户组没有权限访问该模块!"},
        {9, 0, 27, true, "", "warning:客户端不能操作此模块!"},
    };
    for (const auto &c : cases) {
        // Flags are reset and exactly one flag is set per case. Module 7 opens with flag 22, even
        // on a client installation; module 9 opens only with flag 27 and is refused on a client
        // installation even then.
        login.Flags = {};
        login.Flags[size_t(c.flag)] = true;
        CommonInfo::GetInstance().IsClientInstallation = c.client;
        opened.clear();
        main.OpenModuleFunction(c.module, c.function);
        EXPECT_EQ(opened, c.opened.isEmpty() ? QStringList() : QStringList({c.opened}))
            << c.module << "," << c.function << " flag " << c.flag;
        EXPECT_EQ(takeMessages(), c.message.isEmpty() ? QStringList() : QStringList({c.message}))
            << c.module << "," << c.function << " flag " << c.flag;
    }
    // The client flag lives in the shared `CommonInfo` instance, so it is reset for the tests that
    // run after this one.
    CommonInfo::GetInstance().IsClientInstallation = false;
}

LUMORA_ENGINES(StaffPeopleWindowsTest);

} // namespace

// The permission group window and the employee login windows, driven through
// their widgets offscreen, on each engine.

#include "AppPaths.h"
#include "AppSession.h"
#include "AuthStrings.h"
#include "BaseDao.h"
#include "CommonInfo.h"
#include "EmployeeDao.h"
#include "MessageSeam.h"
#include "ResultGrid.h"
#include "Screenshots.h"
#include "SysDao.h"
#include "TAuthEditFrm.h"
#include "TAuthNewFrm.h"
#include "TEmployeeAuthEditFrm.h"
#include "TEmployeeAuthQryFrm.h"
#include "TMainFrm.h"
#include "TestDatabase.h"
#include "WindowTestKit.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QSet>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

QList<int> flagNumbers(const LoginInfo &info)
{
    QList<int> out;
    for (int i = 0; i < LoginInfo::PermissionCount; ++i)
        if (info.Flags[size_t(i)])
            out << i;
    return out;
}

QList<int> numbersOf(const QString &authString)
{
    const AuthFlags flags = ShowAuthString(authString);
    QList<int> out;
    for (int i = 0; i < LoginInfo::PermissionCount; ++i)
        if (flags[size_t(i)])
            out << i;
    return out;
}

class StaffAuthWindowsTest : public EngineSeamTest
{
protected:
    static int count(const QString &table) { return rows("select Id from " + table).size(); }

    static int addEmployee(const QString &name)
    {
        EmployeeInfo e;
        e.EmployeeName = name;
        EmployeeDao dao;
        return dao.AddEmployee(e);
    }
    static int addGroup(const QString &name, const QString &authString)
    {
        SysDao dao;
        dao.AddAuthGroup(name, authString);
        return dao.GetAuthGroupIdByName(name);
    }
    static int login(const QString &name, const QString &password, LoginInfo &info)
    {
        SysDao dao;
        info = LoginInfo{};
        return dao.CheckLogin(name, password, info);
    }

    // "新增自定义权限组" with `name` typed and "确定" clicked.
    static void addGroupThroughDialog(TAuthEditFrm &w, const QString &name)
    {
        // The handler is set up before the click on btnNewGroup, because that click is what opens
        // the dialog it fills in and confirms.
        whenOpen<TAuthNewFrm>([name](TAuthNewFrm &d) {
            d.findChild<QLineEdit *>("edtName")->setText(name);
            d.findChild<QPushButton *>("btnConfirm")->click();
        });
        child<QPushButton>(&w, "btnNewGroup")->click();
    }

    // Reads the state from the chkAuth boxes themselves rather than from the group data, so it
    // reports what the user sees; the result is ascending, e.g. {2, 4, 10, 18, 19, 24}.
    static QList<int> ticked(TAuthEditFrm &w)
    {
        QList<int> out;
        for (int i = 0; i < LoginInfo::PermissionCount; ++i)
            if (child<QCheckBox>(&w, QStringLiteral("chkAuth%1").arg(i))->isChecked())
                out << i;
        return out;
    }
    // Exactly one entry must carry the text. Because ASSERT_EQ in a void helper returns only from
    // the helper, the calling test goes on after such a failure, with the selection unchanged.
    static void selectGroup(TAuthEditFrm &w, const QString &name)
    {
        auto *list = child<QListWidget>(&w, "lstGroups");
        const auto found = list->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << name.toStdString();
        list->setCurrentItem(found.first());
    }
    // Selecting all and inserting replaces the text the way typing would. setText would change the
    // text without emitting textEdited, so the window would never see the rename.
    static void typeName(TAuthEditFrm &w, const QString &name)
    {
        auto *box = child<QLineEdit>(&w, "edtGroupName");
        box->selectAll();
        box->insert(name); // as typed: textEdited follows
    }

    // The employee login list shown, its row of `employee` current.
    static void selectEmployee(TEmployeeAuthQryFrm &w, const QString &employee)
    {
        // Compares the raw value of column 0, the employee name, and selects the first row that
        // matches. A missing name records a failure but does not stop the test.
        ResultGrid *grid = w.Grid();
        for (int r = 0; r < grid->RowCount(); ++r)
            if (grid->Model()->RawValue(r, 0).toString() == employee) {
                grid->selectRow(r);
                return;
            }
        ADD_FAILURE() << "no row for " << employee.toStdString();
    }

    // The four inputs of the login dialog. `group` must equal a combo entry's text exactly;
    // otherwise findText gives -1 and setCurrentIndex(-1) leaves no entry chosen.
    struct LoginEntry
    {
        QString group; // the text of the group entry to choose
        QString login;
        QString password;
        QString confirm;
    };
    // Opens the login dialog for `employee` from the list window and saves `entry`.
    void saveLogin(TEmployeeAuthQryFrm &w, const QString &employee, const LoginEntry &entry)
    {
        selectEmployee(w, employee);
        // The list window's dialog is driven directly rather than run modally, so Prepare is
        // called by hand to load it from the grid's current row; selectEmployee must therefore
        // come first.
        TEmployeeAuthEditFrm *d = w.Editor();
        d->Prepare(w.Grid());
        auto *group = child<QComboBox>(d, "cmbGroup");
        group->setCurrentIndex(group->findText(entry.group));
        child<QLineEdit>(d, "edtLoginName")->setText(entry.login);
        child<QLineEdit>(d, "edtPassword")->setText(entry.password);
        child<QLineEdit>(d, "edtConfirmPassword")->setText(entry.confirm);
        child<QPushButton>(d, "btnSave")->click();
        // Reloads the grid so that later selectEmployee calls and CurrentValue reads see the saved
        // group and login name.
        w.RefreshList();
    }

};

// ---- The permission group window -------------------------------------------

TEST_P(StaffAuthWindowsTest, GroupWindowOpensOnTheFirstGroupInViewModeWithItsLabels)
{
    TAuthEditFrm w;
    w.show();
    EXPECT_EQ(w.windowTitle(), "系统权限组管理");
    auto *list = child<QListWidget>(&w, "lstGroups");
    QStringList names;
    for (int i = 0; i < list->count(); ++i)
        names << list->item(i)->text();
    EXPECT_EQ(names, QStringList({"管理员", "销售员", "采购员", "综合客服", "售前客服", "售后客服"}));
    // The first group, 管理员, is current and the window starts in view mode, so the name box and
    // every permission box are disabled.
    EXPECT_EQ(list->currentRow(), 0);
    EXPECT_EQ(child<QLineEdit>(&w, "edtGroupName")->text(), "管理员");
    EXPECT_EQ(ticked(w).size(), 31);
    EXPECT_FALSE(w.IsEditMode());
    EXPECT_FALSE(child<QLineEdit>(&w, "edtGroupName")->isEnabled());
    for (int i = 0; i < LoginInfo::PermissionCount; ++i)
        EXPECT_FALSE(child<QCheckBox>(&w, QStringLiteral("chkAuth%1").arg(i))->isEnabled()) << i;

    // Each box is labelled from the 'AuthType' row its table entry names;
    // permission 16 takes row 11, the row the table leaves out.
    const QStringList authRows = rows("select FullName from Codes where Code = 'AuthType' order by Id");
    // One AuthType row per permission, taken in Id order so that a row number below indexes this
    // list.
    ASSERT_EQ(authRows.size(), 31);
    // Pairs of a permission number and the 0-based row of authRows whose text labels it. The
    // mapping is not the identity: permission 3 shows row 26 and permission 11 shows row 30.
    const struct
    {
        int permission;
        int row;
    } cases[] = {{0, 0}, {3, 26}, {11, 30}, {15, 23}, {16, 11}, {26, 21}, {27, 28}, {30, 29}};
    for (const auto &c : cases)
        EXPECT_EQ(child<QLabel>(&w, QStringLiteral("lblAuth%1").arg(c.permission))->text(), authRows.at(c.row))
            << c.permission;
    // Pins label 16 to a fixed text as well, so the check does not depend only on the order of the
    // Codes rows.
    EXPECT_EQ(child<QLabel>(&w, "lblAuth16")->text(), "财务查询");
    QSet<QString> distinct;
    for (int i = 0; i < LoginInfo::PermissionCount; ++i)
        distinct << child<QLabel>(&w, QStringLiteral("lblAuth%1").arg(i))->text();
    // Thirty-one distinct texts show that no AuthType row is used for two boxes.
    EXPECT_EQ(distinct.size(), 31) << "every permission has a label of its own";

    selectGroup(w, "售前客服");
    EXPECT_EQ(ticked(w), QList<int>({2, 4, 10, 18, 19, 24}));
    EXPECT_EQ(child<QLineEdit>(&w, "edtGroupName")->text(), "售前客服");
    SaveScreenshot(&w, "TAuthEditFrm");
}

TEST_P(StaffAuthWindowsTest, TheBoxesShowTheSelectedGroupsAuthString)
{
    // Auth strings stored directly and the boxes they tick. Blanks around numbers, empty items,
    // non-numbers and numbers such as 40 and -1 are skipped, and order is lost: "30,29,1" ticks 1,
    // 29 and 30. The empty string ticks nothing.
    const struct
    {
        const char *authString;
        QList<int> shown;
    } cases[] = {
        {" 3, 5", {3, 5}},
        {"3,,x,40,-1, 5 ,", {3, 5}},
        {"0,2,17", {0, 2, 17}},
        {"", {}},
        {"30,29,1", {1, 29, 30}},
    };
    // Groups named 组0 to 组4, so the second loop finds each case again by its index.
    int n = 0;
    for (const auto &c : cases)
        addGroup(QStringLiteral("组%1").arg(n++), QString::fromLatin1(c.authString));
    TAuthEditFrm w;
    w.show();
    n = 0;
    for (const auto &c : cases) {
        selectGroup(w, QStringLiteral("组%1").arg(n++));
        EXPECT_EQ(ticked(w), c.shown) << c.authString;
    }
    // Selecting groups with malformed strings shows no message at all.
    EXPECT_TRUE(takeMessages().isEmpty());
}

TEST_P(StaffAuthWindowsTest, TickedBoxesOfANewGroupAreStoredByTheSave)
{
    TAuthEditFrm w;
    w.show();
    addGroupThroughDialog(w, "  仓库组 ");
    auto *list = child<QListWidget>(&w, "lstGroups");
    // Six built-in groups plus the new one, which becomes current at row 6.
    ASSERT_EQ(list->count(), 7);
    EXPECT_EQ(list->currentRow(), 6);
    EXPECT_EQ(list->item(6)->text(), "仓库组");
    EXPECT_TRUE(ticked(w).isEmpty());
    EXPECT_FALSE(w.IsEditMode()) << "adding a group keeps the mode";
    // Until tbSave, the new group exists only in the window's Groups() list.
    EXPECT_EQ(count("AuthGroup"), 6) << "nothing is stored before the save";

    child<QPushButton>(&w, "btnEditGroup")->click();
    EXPECT_TRUE(w.IsEditMode());
    EXPECT_TRUE(child<QCheckBox>(&w, "chkAuth2")->isEnabled());
    // In edit mode each click rewrites the group's AuthString at once, in ascending order whatever
    // the click order: 2, 0, 17 gives "0,2,17".
    for (const char *box : {"chkAuth2", "chkAuth0", "chkAuth17"})
        child<QCheckBox>(&w, box)->click();
    EXPECT_EQ(w.Groups().at(6).AuthString, "0,2,17");
    // A click on a label ticks its box too.
    QLabel *label = child<QLabel>(&w, "lblAuth5");
    // Only a button release is sent, at the local point (2, 2) inside the label; that alone
    // toggles box 5.
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(2, 2), label->mapToGlobal(QPointF(2, 2)), Qt::LeftButton,
                      Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(label, &release);
    EXPECT_EQ(w.Groups().at(6).AuthString, "0,2,5,17");
    // Clicking the box unticks 5 again, so the label and the box toggle the same flag.
    child<QCheckBox>(&w, "chkAuth5")->click();
    EXPECT_EQ(w.Groups().at(6).AuthString, "0,2,17");
    SaveScreenshot(&w, "TAuthEditFrm-edit");

    // Writes the new group. The expected row has AuthGroupId -1 for this user-made group.
    child<QAbstractButton>(&w, "tbSave")->click();
    EXPECT_EQ(takeMessages(), QStringList({"info:操作信息已保存!"}));
    EXPECT_EQ(rows("select AuthGroupName, AuthString, AuthGroupId from AuthGroup where Id > 6"),
              QStringList({"仓库组|0,2,17|-1"}));
    // After the save, the window's entry carries the Id the database gave it and is marked Saved.
    EXPECT_EQ(w.Groups().at(6).Id, SysDao().GetAuthGroupIdByName("仓库组"));
    EXPECT_TRUE(w.Groups().at(6).Saved);

    // A second save without a change stores nothing and says nothing.
    child<QAbstractButton>(&w, "tbSave")->click();
    // An unchanged group is not written again, so no confirmation is shown.
    EXPECT_TRUE(takeMessages().isEmpty());

    // Clearing every box stores the empty text.
    for (const char *box : {"chkAuth2", "chkAuth0", "chkAuth17"})
        child<QCheckBox>(&w, box)->click();
    child<QAbstractButton>(&w, "tbSave")->click();
    EXPECT_EQ(rows("select AuthString from AuthGroup where AuthGroupName = '仓库组'"), QStringList({""}));
}

TEST_P(StaffAuthWindowsTest, BuiltInGroupsRefuseChangeAndDeletion)
{
    TAuthEditFrm w;
    w.show();
    const QStringList before = rows("select Id, AuthGroupName, AuthString from AuthGroup order by Id");
    // Two yes answers are queued so that any question would be answered; they stay unused
    // throughout the loop.
    m_seam->answers = {true, true};
    for (const QString &name : {QStringLiteral("管理员"), QStringLiteral("销售员"), QStringLiteral("售后客服")}) {
        selectGroup(w, name);
        child<QPushButton>(&w, "btnEditGroup")->click();
        EXPECT_FALSE(w.IsEditMode()) << name.toStdString();
        EXPECT_FALSE(child<QCheckBox>(&w, "chkAuth0")->isEnabled());
        // Deletion of a built-in group is also refused, so each round gives two warnings and the
        // list keeps its six entries.
        child<QPushButton>(&w, "btnDeleteGroup")->click();
        EXPECT_EQ(takeMessages(), QStringList({"warning:系统权限组不能被修改!", "warning:系统权限组不能被删除!"}))
            << name.toStdString();
    }
    EXPECT_EQ(m_seam->answers.size(), 2) << "no question was asked";
    EXPECT_EQ(child<QListWidget>(&w, "lstGroups")->count(), 6);
    // Closing the window stores unsaved changes; nothing was changed, so the table matches the
    // snapshot taken before.
    w.close();
    EXPECT_EQ(rows("select Id, AuthGroupName, AuthString from AuthGroup order by Id"), before);
}

TEST_P(StaffAuthWindowsTest, TheNewGroupDialogAddsOnlyAConfirmedName)
{
    TAuthEditFrm w;
    w.show();
    auto *list = child<QListWidget>(&w, "lstGroups");

    // A blank name is refused and the dialog stays; closing it then adds nothing.
    bool stayedOpen = false;
    // The checks run inside the handler, while the dialog is still open, so isVisible tells
    // whether the blank name kept it open.
    whenOpen<TAuthNewFrm>([&stayedOpen](TAuthNewFrm &d) {
        EXPECT_EQ(d.windowTitle(), "新增权限组");
        // A name of blanks only is treated as empty.
        d.findChild<QLineEdit *>("edtName")->setText("   ");
        d.findChild<QPushButton *>("btnConfirm")->click();
        stayedOpen = d.isVisible();
    });
    child<QPushButton>(&w, "btnNewGroup")->click();
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(takeMessages(), QStringList({"warning:名称不能为空!"}));
    EXPECT_EQ(list->count(), 6);

    // A name typed and the dialog closed without "确定": nothing is added.
    whenOpen<TAuthNewFrm>([](TAuthNewFrm &d) {
        d.findChild<QLineEdit *>("edtName")->setText("未确认的组");
        SaveScreenshot(&d, "TAuthNewFrm");
        d.close();
    });
    child<QPushButton>(&w, "btnNewGroup")->click();
    EXPECT_EQ(list->count(), 6);

    // The box is empty at the next opening.
    QString shownAtOpening = "<not opened>";
    whenOpen<TAuthNewFrm>([&shownAtOpening](TAuthNewFrm &d) {
        shownAtOpening = d.findChild<QLineEdit *>("edtName")->text();
    });
    child<QPushButton>(&w, "btnNewGroup")->click();
    EXPECT_EQ(shownAtOpening, "");
    EXPECT_EQ(list->count(), 6);
    w.close();
    EXPECT_EQ(count("AuthGroup"), 6);
    EXPECT_TRUE(takeMessages().isEmpty());
}

TEST_P(StaffAuthWindowsTest, ANameThatAnyOtherGroupCarriesIsRefusedByPosition)
{
    // These take list positions 7 and 8 after the six built-in groups; groups added through the
    // dialog take 9 onward. Warnings name a group by this 1-based position.
    addGroup("甲组", "1");
    addGroup("乙组", "2");
    // List: 1..6 built in, 7 甲组, 8 乙组.
    struct Case
    {
        const char *what;
        std::function<void(TAuthEditFrm &)> change;
        QStringList messages;
        QStringList stored; // user groups after the save, by Id
    };
    // Each case runs in a fresh window. A changed group is refused if its trimmed name equals the
    // name of any other group, earlier or later, built-in or user-made. A refused rename leaves
    // the stored name in force, so in case five 乙组 clashes with 甲组. Two new groups of one name are
    // both refused, and a blank name refuses only that group while the others save.
    const QList<Case> cases = {
        {"a new group named like an earlier built-in group",
         [](TAuthEditFrm &w) { addGroupThroughDialog(w, "销售员"); },
         {"warning:第9组权限组名称重复,此组保存失败!"},
         {"甲组|1", "乙组|2"}},
        {"an earlier group renamed to a later group's name",
         [](TAuthEditFrm &w) {
             selectGroup(w, "甲组");
             w.findChild<QPushButton *>("btnEditGroup")->click();
             typeName(w, "乙组");
         },
         {"warning:第7组权限组名称重复,此组保存失败!"},
         {"甲组|1", "乙组|2"}},
        {"a later group renamed to an earlier group's name, with blanks around it",
         [](TAuthEditFrm &w) {
             selectGroup(w, "乙组");
             w.findChild<QPushButton *>("btnEditGroup")->click();
             typeName(w, " 甲组 ");
         },
         {"warning:第8组权限组名称重复,此组保存失败!"},
         {"甲组|1", "乙组|2"}},
        {"a group renamed to blanks, another one changed",
         [](TAuthEditFrm &w) {
             selectGroup(w, "甲组");
             w.findChild<QPushButton *>("btnEditGroup")->click();
             typeName(w, "  ");
             selectGroup(w, "乙组");
             w.findChild<QPushButton *>("btnEditGroup")->click();
             w.findChild<QCheckBox *>("chkAuth3")->click();
         },
         {"warning:第7组权限组名称不能为空,此组保存失败!", "info:操作信息已保存!"},
         {"甲组|1", "乙组|2,3"}},
        {"a group takes the stored name of a group whose rename is refused",
         [](TAuthEditFrm &w) {
             selectGroup(w, "甲组");
             w.findChild<QPushButton *>("btnEditGroup")->click();
             typeName(w, "");
             selectGroup(w, "乙组");
             w.findChild<QPushButton *>("btnEditGroup")->click();
             typeName(w, "甲组");
         },
         {"warning:第7组权限组名称不能为空,此组保存失败!", "warning:第8组权限组名称重复,此组保存失败!"},
         {"甲组|1", "乙组|2"}},
        {"two new groups of the same name",
         [](TAuthEditFrm &w) {
             addGroupThroughDialog(w, "丙组");
             addGroupThroughDialog(w, "丙组");
         },
         {"warning:第9组权限组名称重复,此组保存失败!", "warning:第10组权限组名称重复,此组保存失败!"},
         {"甲组|1", "乙组|2"}},
        {"a rename to a fresh name",
         [](TAuthEditFrm &w) {
             selectGroup(w, "甲组");
             w.findChild<QPushButton *>("btnEditGroup")->click();
             // Quote, percent and backslash are stored verbatim, as the expected row shows.
             typeName(w, "甲组'%\\");
         },
         {"info:操作信息已保存!"},
         {"甲组'%\\|1", "乙组|2"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TAuthEditFrm w;
        w.show();
        c.change(w);
        child<QAbstractButton>(&w, "tbSave")->click();
        EXPECT_EQ(takeMessages(), c.messages);
        EXPECT_EQ(rows("select AuthGroupName, AuthString from AuthGroup where Id > 6 order by Id"), c.stored);
        // Put the two groups back for the next case; the refused ones stay unsaved.
        BaseDao dao;
        dao.ExecSql("delete from AuthGroup where Id > 6 and AuthGroupName not in ('甲组', '乙组')");
        // The doubled quote is how the SQL literal carries the single quote of the renamed group.
        dao.ExecSql("update AuthGroup set AuthGroupName = '甲组', AuthString = '1' where AuthGroupName = '甲组''%\\'");
        dao.ExecSql("update AuthGroup set AuthString = '2' where AuthGroupName = '乙组'");
        // The refused groups stay unsaved in the list, the others are saved.
        for (int i = 0; i < w.Groups().size(); ++i)
            EXPECT_EQ(w.Groups().at(i).Saved, !c.messages.join('|').contains(QStringLiteral("第%1组").arg(i + 1)))
                << i;
    }
}

TEST_P(StaffAuthWindowsTest, AGroupThatUsersBelongToCannotBeDeleted)
{
    // Only 有人组 gets a user; 空组 stays unused.
    const int used = addGroup("有人组", "10");
    addGroup("空组", "11");
    EmployeeAuthInfo info;
    info.EmployeeId = addEmployee("小李");
    info.EmployeeName = "小李";
    info.GroupId = used;
    info.LoginName = "xiaoli";
    info.LoginPass = QStringLiteral("pw");
    // The login is stored through SysDao directly, without the login windows.
    SysDao().AddEmployeeLogin(info);

    TAuthEditFrm w;
    w.show();
    m_seam->answers = {true};
    selectGroup(w, "有人组");
    child<QPushButton>(&w, "btnDeleteGroup")->click();
    EXPECT_EQ(takeMessages(), QStringList({"warning:此权限组中还有用户,不能删除!"}));
    EXPECT_EQ(m_seam->answers.size(), 1) << "the refusal comes before the question";
    EXPECT_EQ(rows("select AuthGroupName from AuthGroup where Id > 6 order by Id"), QStringList({"有人组", "空组"}));

    // An unused group: 否 keeps it, 是 deletes it and selects the first group.
    m_seam->answers = {false};
    selectGroup(w, "空组");
    child<QPushButton>(&w, "btnDeleteGroup")->click();
    EXPECT_EQ(takeMessages(), QStringList({"question:确认删除此权限组吗？"}));
    // The last title recorded belongs to the delete question; with 否 queued, the table keeps all 8
    // groups, 6 built-in and 2 added.
    EXPECT_EQ(m_seam->titles.last(), "确认删除");
    EXPECT_EQ(count("AuthGroup"), 8);
    m_seam->answers = {true};
    // With 是 queued, 空组 is deleted and the window falls back to its first group.
    child<QPushButton>(&w, "btnDeleteGroup")->click();
    EXPECT_EQ(rows("select AuthGroupName from AuthGroup where Id > 6 order by Id"), QStringList({"有人组"}));
    EXPECT_EQ(child<QListWidget>(&w, "lstGroups")->count(), 7);
    EXPECT_EQ(child<QListWidget>(&w, "lstGroups")->currentRow(), 0);
    EXPECT_EQ(child<QLineEdit>(&w, "edtGroupName")->text(), "管理员");

    // A group never stored is simply taken off the list.
    addGroupThroughDialog(w, "草稿组");
    m_seam->answers = {true};
    child<QPushButton>(&w, "btnDeleteGroup")->click();
    EXPECT_EQ(child<QListWidget>(&w, "lstGroups")->count(), 7);
    w.close();
    EXPECT_EQ(count("AuthGroup"), 7);
}

TEST_P(StaffAuthWindowsTest, EveryWayOfClosingStoresTheUnsavedChanges)
{
    // Three ways of closing; each one must store the pending box 12 and show one confirmation.
    const struct
    {
        const char *how;
        std::function<void(TAuthEditFrm &)> close;
    } ways[] = {
        {"退出", [](TAuthEditFrm &w) { w.findChild<QAbstractButton *>("tbClose")->click(); }},
        {"close box", [](TAuthEditFrm &w) { w.close(); }},
        {"Esc", [](TAuthEditFrm &w) { w.reject(); }},
    };
    int n = 0;
    for (const auto &way : ways) {
        SCOPED_TRACE(way.how);
        // A distinct name per round lets each round find its own stored row.
        const QString name = QStringLiteral("关闭时保存%1").arg(n++);
        TAuthEditFrm w;
        w.show();
        addGroupThroughDialog(w, name);
        child<QPushButton>(&w, "btnEditGroup")->click();
        child<QCheckBox>(&w, "chkAuth12")->click();
        way.close(w);
        EXPECT_FALSE(w.isVisible());
        EXPECT_EQ(takeMessages(), QStringList({"info:操作信息已保存!"}));
        EXPECT_EQ(rows("select AuthString from AuthGroup where AuthGroupName = '" + name + "'"),
                  QStringList({"12"}));
    }
}

// ---- The employee login windows --------------------------------------------

TEST_P(StaffAuthWindowsTest, TheLoginListShowsEveryEmployeeWithGroupAndLoginName)
{
    addEmployee("小张");
    addEmployee("小李");
    TEmployeeAuthQryFrm w;
    w.show();
    EXPECT_EQ(w.windowTitle(), "客服权限维护");
    saveLogin(w, "小李", {"销售员", "li", "pw", "pw"});
    EXPECT_EQ(takeMessages(), QStringList({"info:保存成功!"}));

    QStringList titles;
    // Pairs each visible column title with its model width, e.g. "客服名称:100".
    for (const GridColumn &c : w.Grid()->VisibleColumns())
        titles << c.title + ":" + QString::number(w.Grid()->Model()->Width(c.column));
    EXPECT_EQ(titles, QStringList({"客服名称:100", "所属权限组名称:150", "系统登录名称:150"}));
    QStringList shown;
    for (int r = 0; r < w.Grid()->RowCount(); ++r)
        shown << w.Grid()->Model()->DisplayText(r, 0) + "|" + w.Grid()->Model()->DisplayText(r, 1) + "|" +
                     w.Grid()->Model()->DisplayText(r, 2);
    // Sorted, because the grid's row order is not what is being checked.
    shown.sort();
    // An employee without a login shows empty group and login cells.
    EXPECT_EQ(shown, QStringList({"小张||", "小李|销售员|li"}));
    SaveScreenshot(&w, "TEmployeeAuthQryFrm");

    // Deleting on an employee without a login deletes nothing.
    m_seam->answers = {true};
    selectEmployee(w, "小张");
    child<QAbstractButton>(&w, "tbDelete")->click();
    EXPECT_EQ(takeMessages(), QStringList({"question:确认删除此客服使用系统权限吗？"}));
    // The counts stay at two: the row that exists before the test plus 小李's.
    EXPECT_EQ(count("SysUser"), 2);
    EXPECT_EQ(count("LoginUser"), 2);
    // 否 keeps the login.
    selectEmployee(w, "小李");
    child<QAbstractButton>(&w, "tbDelete")->click();
    EXPECT_EQ(count("LoginUser"), 2);
}

TEST_P(StaffAuthWindowsTest, TheLoginDialogChecksInItsOrderAndWritesNothingOnARefusal)
{
    addEmployee("小王");
    TEmployeeAuthQryFrm w;
    w.show();
    // Each case breaks one rule. The login name is checked first: empty, "0" and blanks all count
    // as empty. Next comes a name already in use, compared after trimming, so " Admin " is taken.
    // Passwords must match exactly, so a trailing blank differs. A new login needs a password, and
    // "未分配" is no group. Only the last case shows an order between two checks: the name before the
    // group.
    const struct
    {
        const char *what;
        LoginEntry entry;
        QString message;
    } refusals[] = {
        {"empty login name", {"销售员", "", "pw", "pw"}, "warning:登录名不能为空!"},
        {"login name 0", {"销售员", "0", "pw", "pw"}, "warning:登录名不能为空!"},
        {"blank login name", {"销售员", "   ", "pw", "pw"}, "warning:登录名不能为空!"},
        {"the administrator's login name", {"销售员", "Admin", "pw", "pw"},
         "warning:此登录名称已经被使用,请重新选择一个登录名!"},
        {"the administrator's login name with blanks", {"销售员", " Admin ", "pw", "pw"},
         "warning:此登录名称已经被使用,请重新选择一个登录名!"},
        {"passwords differ", {"销售员", "wang", "pw", "pW"}, "warning:两次输入的密码不一致!"},
        {"passwords differ by a blank", {"销售员", "wang", "pw", "pw "}, "warning:两次输入的密码不一致!"},
        {"confirmation missing", {"销售员", "wang", "pw", ""}, "warning:两次输入的密码不一致!"},
        {"a new login without a password", {"销售员", "wang", "", ""},
         "warning:" + TEmployeeAuthEditFrm::NewLoginNeedsPassword},
        {"group not chosen", {"未分配", "wang", "pw", "pw"}, "warning:请选择权限组!"},
        {"name check comes before the group", {"未分配", "", "", ""}, "warning:登录名不能为空!"},
    };
    for (const auto &r : refusals) {
        saveLogin(w, "小王", r.entry);
        EXPECT_EQ(takeMessages(), QStringList({r.message})) << r.what;
        // Every refusal leaves the tables at the one row each had before.
        EXPECT_EQ(count("SysUser"), 1) << r.what;
        EXPECT_EQ(count("LoginUser"), 1) << r.what;
    }
}

TEST_P(StaffAuthWindowsTest, AFirstSaveCreatesTheLoginAndASecondSaveChangesIt)
{
    const int employee = addEmployee("小王");
    addEmployee("小赵");
    TEmployeeAuthQryFrm w;
    w.show();

    // The dialog opens for an employee without a login on "未分配", boxes empty.
    selectEmployee(w, "小王");
    TEmployeeAuthEditFrm *d = w.Editor();
    d->Prepare(w.Grid());
    EXPECT_EQ(d->windowTitle(), "客服权限信息");
    EXPECT_EQ(child<QLineEdit>(d, "edtEmployeeName")->text(), "小王");
    EXPECT_FALSE(child<QLineEdit>(d, "edtEmployeeName")->isEnabled());
    auto *group = child<QComboBox>(d, "cmbGroup");
    QStringList groups;
    for (int i = 0; i < group->count(); ++i)
        groups << group->itemText(i);
    // The combo starts with 未分配 and leaves 管理员 out of the groups on offer.
    EXPECT_EQ(groups, QStringList({"未分配", "销售员", "采购员", "综合客服", "售前客服", "售后客服"}));
    EXPECT_EQ(group->currentIndex(), 0);
    EXPECT_EQ(child<QLineEdit>(d, "edtPassword")->echoMode(), QLineEdit::Password);
    EXPECT_EQ(child<QLineEdit>(d, "edtConfirmPassword")->echoMode(), QLineEdit::Password);
    SaveScreenshot(d, "TEmployeeAuthEditFrm");

    saveLogin(w, "小王", {"采购员", "  wang  ", "秘密 '%\\", "秘密 '%\\"});
    EXPECT_EQ(takeMessages(), QStringList({"info:保存成功!"}));
    // Finds 小王's SysUser row by the employee Id and leaves out rows with AuthGroupId 1.
    const QStringList sysUsers = rows(QStringLiteral("select Id, UserName, AuthGroupId from SysUser where "
                                                     "UserIdInGroup = %1 and AuthGroupId <> 1").arg(employee));
    ASSERT_EQ(sysUsers.size(), 1);
    const QString sysUserId = sysUsers.first().section('|', 0, 0);
    EXPECT_EQ(sysUsers.first().section('|', 1), "小王|3");
    EXPECT_EQ(rows("select LoginName from LoginUser where UserId = " + sysUserId), QStringList({"wang"}));
    EXPECT_EQ(count("SysUser"), 2);
    EXPECT_EQ(count("LoginUser"), 2);
    LoginInfo info;
    EXPECT_EQ(login("wang", "秘密 '%\\", info), SysDao::LoginOk);

    // Opening again shows the group and the login name; the password boxes stay empty.
    selectEmployee(w, "小王");
    d->Prepare(w.Grid());
    EXPECT_EQ(group->currentText(), "采购员");
    EXPECT_EQ(child<QLineEdit>(d, "edtLoginName")->text(), "wang");
    EXPECT_EQ(child<QLineEdit>(d, "edtPassword")->text(), "");
    EXPECT_EQ(child<QLineEdit>(d, "edtConfirmPassword")->text(), "");

    // Keeping the own login name and leaving the boxes empty keeps the password.
    saveLogin(w, "小王", {"售后客服", "wang", "", ""});
    EXPECT_EQ(takeMessages(), QStringList({"info:保存成功!"}));
    EXPECT_EQ(rows("select AuthGroupId from SysUser where Id = " + sysUserId), QStringList({"6"}));
    EXPECT_EQ(count("SysUser"), 2);
    EXPECT_EQ(count("LoginUser"), 2);
    EXPECT_EQ(login("wang", "秘密 '%\\", info), SysDao::LoginOk);

    // Another employee cannot take that login name.
    saveLogin(w, "小赵", {"销售员", "wang", "x", "x"});
    EXPECT_EQ(takeMessages(), QStringList({"warning:此登录名称已经被使用,请重新选择一个登录名!"}));
    EXPECT_EQ(count("LoginUser"), 2);

    // "0" in both boxes sets the empty password; a new one typed twice replaces it.
    saveLogin(w, "小王", {"售后客服", "wang", "0", "0"});
    EXPECT_EQ(takeMessages(), QStringList({"info:保存成功!"}));
    EXPECT_EQ(login("wang", "", info), SysDao::LoginOk);
    EXPECT_EQ(login("wang", "秘密 '%\\", info), SysDao::LoginWrongPassword);
    // Renaming updates the same LoginUser row: the count stays at 2 and the old name no longer
    // exists.
    saveLogin(w, "小王", {"售后客服", "王五", "新密码", "新密码"});
    EXPECT_EQ(takeMessages(), QStringList({"info:保存成功!"}));
    EXPECT_EQ(login("王五", "新密码", info), SysDao::LoginOk);
    EXPECT_EQ(login("wang", "新密码", info), SysDao::LoginNoSuchUser);
    EXPECT_EQ(count("LoginUser"), 2);
}

// A login made in these windows works at once with exactly its group's
// permissions; changing the group changes them at the next login; taking the
// login away ends it.
TEST_P(StaffAuthWindowsTest, ALoginMadeHereLogsInWithExactlyItsGroupsFlags)
{
    addEmployee("库管小周");
    // A group without the sale permission (2), made in the group window.
    {
        TAuthEditFrm groups;
        groups.show();
        addGroupThroughDialog(groups, "库管组");
        child<QPushButton>(&groups, "btnEditGroup")->click();
        for (const char *box : {"chkAuth10", "chkAuth12", "chkAuth29"})
            child<QCheckBox>(&groups, box)->click();
        groups.close();
        EXPECT_EQ(takeMessages(), QStringList({"info:操作信息已保存!"}));
    }

    TEmployeeAuthQryFrm w;
    w.show();
    selectEmployee(w, "库管小周");
    // Through the list window's 修改 and the modal dialog.
    whenOpen<TEmployeeAuthEditFrm>([](TEmployeeAuthEditFrm &d) {
        auto *group = d.findChild<QComboBox *>("cmbGroup");
        group->setCurrentIndex(group->findText("库管组"));
        d.findChild<QLineEdit *>("edtLoginName")->setText("zhou");
        d.findChild<QLineEdit *>("edtPassword")->setText("Zhou#1");
        d.findChild<QLineEdit *>("edtConfirmPassword")->setText("Zhou#1");
        d.findChild<QPushButton *>("btnSave")->click();
        EXPECT_FALSE(d.isVisible()) << "a save closes the dialog";
    });
    child<QAbstractButton>(&w, "tbEdit")->click();
    EXPECT_EQ(takeMessages(), QStringList({"info:保存成功!"}));

    LoginInfo info;
    ASSERT_EQ(login("zhou", "Zhou#1", info), SysDao::LoginOk);
    // The login carries exactly the three ticked flags and nothing else.
    EXPECT_EQ(flagNumbers(info), QList<int>({10, 12, 29}));
    EXPECT_FALSE(info.HasPermission(2));
    EXPECT_EQ(info.AuthGroupName, "库管组");
    EXPECT_EQ(info.UserName, "库管小周");

    // The list shows the new login at once.
    selectEmployee(w, "库管小周");
    EXPECT_EQ(w.Grid()->CurrentValue(1).toString(), "库管组");
    EXPECT_EQ(w.Grid()->CurrentValue(2).toString(), "zhou");

    saveLogin(w, "库管小周", {"销售员", "zhou", "", ""});
    EXPECT_EQ(takeMessages(), QStringList({"info:保存成功!"}));
    ASSERT_EQ(login("zhou", "Zhou#1", info), SysDao::LoginOk);
    // The expected flags are parsed from group 2's stored AuthString, so the check follows
    // whatever that group holds.
    EXPECT_EQ(flagNumbers(info), numbersOf(rows("select AuthString from AuthGroup where Id = 2").first()));
    EXPECT_TRUE(info.HasPermission(2));

    m_seam->answers = {true};
    selectEmployee(w, "库管小周");
    // With 是 queued, the login is removed: logging in fails, the grid's login cell is empty, and
    // both tables are back to their single row.
    child<QAbstractButton>(&w, "tbDelete")->click();
    EXPECT_EQ(takeMessages(), QStringList({"question:确认删除此客服使用系统权限吗？"}));
    EXPECT_EQ(login("zhou", "Zhou#1", info), SysDao::LoginNoSuchUser);
    selectEmployee(w, "库管小周");
    EXPECT_EQ(w.Grid()->CurrentValue(2).toString(), "");
    EXPECT_EQ(count("SysUser"), 1);
    EXPECT_EQ(count("LoginUser"), 1);
    // The administrator's login is untouched.
    EXPECT_EQ(login("Admin", "", info), SysDao::LoginOk);
}

TEST_P(StaffAuthWindowsTest, TheMainWindowOpensBothWindowsWithTheSettingsPermission)
{
    // Points the application home at a temporary directory for the main window's files.
    QTemporaryDir home;
    ASSERT_TRUE(AppPaths::SetHome(home.path()));
    LoginInfo user;
    user.UserName = "Admin";
    // The main window reads the login through this pointer: setting Flags[27] on the local `user`
    // later changes what it allows. The pointer is cleared at the end, before `user` goes out of
    // scope.
    CommonInfo::GetInstance().SetLoginInfo(&user);
    TMainFrm main;
    QStringList opened;
    // Records the name of each dialog instead of running it modally.
    main.SetModalRunner([&opened](QDialog *d) { opened << d->objectName(); });
    AppSession::RegisterWindows(&main);

    main.OpenModuleFunction(9, 1);
    main.OpenModuleFunction(9, 2);
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(takeMessages(), QStringList(2, "warning:您所在的用户组没有权限访问该模块!"));

    user.Flags[27] = true;
    main.OpenModuleFunction(9, 1);
    main.OpenModuleFunction(9, 2);
    EXPECT_EQ(opened, QStringList({"TEmployeeAuthQryFrm", "TAuthEditFrm"}));
    EXPECT_TRUE(takeMessages().isEmpty());

    // On a client installation only function 1 is refused; the group window still opens.
    CommonInfo::GetInstance().IsClientInstallation = true;
    opened.clear();
    main.OpenModuleFunction(9, 1);
    main.OpenModuleFunction(9, 2);
    EXPECT_EQ(opened, QStringList({"TAuthEditFrm"}));
    EXPECT_EQ(takeMessages(), QStringList({"warning:客户端不能操作此模块!"}));
    CommonInfo::GetInstance().SetLoginInfo(nullptr);
}

LUMORA_ENGINES(StaffAuthWindowsTest);

} // namespace

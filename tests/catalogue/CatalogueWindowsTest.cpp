/*
 * Tests the catalogue windows on each engine: the product tree management screen, its node dialog,
 * the tree panel and the style editing screen. Each test clicks named child widgets, then checks
 * the messages the seam recorded, the stored rows and the master tree. A question is answered by
 * filling m_seam->answers before the click that asks it. A modal node dialog is driven from a
 * zero-delay timer queued just before the click that opens it. Every test starts from the master
 * tree loaded in SetUp.
 */
#include "CatalogueFixture.h"
#include "DbError.h"
#include "PdtStyleDao.h"
#include "Screenshots.h"
#include "TPdtCtrlFrm.h"
#include "TPdtEditFrm.h"
#include "TPdtTreeFrm.h"
#include "TStyleEditFrm.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <functional>

namespace {

// The exact message a save shows when a statement fails with a DbError. Two tests expect it word
// for word.
const QString kNoWritePermission =
    QStringLiteral("warning:您没有对数据库进行写的权限,所以不能保存修改信息!如果希望获得该权限,请联系管理员!");

template <typename T = QAbstractButton>
T *child(QWidget *window, const char *name)
{
    T *w = window->findChild<T *>(QString::fromLatin1(name));
    // EXPECT rather than ASSERT, so the test carries on and the caller gets null. click skips a
    // missing button.
    EXPECT_NE(w, nullptr) << name;
    return w;
}

void click(QWidget *window, const char *name)
{
    if (QAbstractButton *b = child(window, name))
        b->click();
}

class CatalogueWindowsTest : public CatalogueTest
{
protected:
    void SetUp() override
    {
        CatalogueTest::SetUp();
        // A skipped engine has no database, so the master is loaded only for a test that runs.
        if (!IsSkipped())
            ProductTree::LoadMaster();
    }

    // Runs `drive` on the node dialog once the screen has opened it.
    void whenDialogOpens(TPdtCtrlFrm &screen, std::function<void(TPdtEditFrm &)> drive)
    {
        // The timer only fires when an event loop runs, and here that is the loop of the dialog
        // the next click opens. So this must be called before that click. The screen is captured
        // by reference and the driving function by copy.
        QTimer::singleShot(0, &screen, [&screen, drive] {
            TPdtEditFrm *dialog = screen.EditWindow();
            if (!dialog->isVisible()) {
                ADD_FAILURE() << "the node dialog is not open";
                return;
            }
            drive(*dialog);
            // Rejecting a dialog that is still open lets the opening click return, for example
            // after a refused confirm.
            if (dialog->isVisible())
                dialog->reject();
        });
    }

    static void confirmWithName(TPdtEditFrm &dialog, const QString &name)
    {
        child<QLineEdit>(&dialog, "edtName")->setText(name);
        click(&dialog, "btnConfirm");
    }

    static void select(TPdtTreeFrm *panel, const QString &code)
    {
        // "P" is the root's code, and find never compares the root itself, so the root is chosen
        // directly.
        if (code == "P")
            panel->SelectNode(panel->Tree().RootNode());
        else
            panel->SelectNode(find(panel->Tree().RootNode(), code));
    }

    QStringList takeMessages()
    {
        // Returns the messages and clears them, so each check sees only what came after the
        // previous take.
        QStringList m = m_seam->messages;
        m_seam->messages.clear();
        return m;
    }
};

TEST_P(CatalogueWindowsTest, ManagementScreenRefusesWhatItCannotDo)
{
    TPdtCtrlFrm screen;
    screen.show();
    EXPECT_EQ(screen.windowTitle(), "商品树编辑");
    TPdtTreeFrm *panel = screen.TreePanel();

    // With no nodes yet, only a sibling product is refused here. Edit and delete with nothing
    // chosen are checked together below.
    click(&screen, "btnAddSiblingProduct");
    EXPECT_EQ(takeMessages(), QStringList({"warning:您还未建立任何类目或商品，请先在\"所有类别\"节点上建立下级类目或商品!"}));
    click(&screen, "btnEditNode");
    click(&screen, "btnDeleteNode");
    QTreeWidget *view = panel->TreeView();
    // Double-clicking the root item counts as an edit with no node chosen and gives the edit
    // refusal a second time.
    Q_EMIT view->itemDoubleClicked(view->topLevelItem(0), 0);
    EXPECT_EQ(takeMessages(), QStringList({"warning:请先选择您要修改的节点！", "warning:请先选择您要删除的节点！",
                                           "warning:请先选择您要修改的节点！"}));

    whenDialogOpens(screen, [](TPdtEditFrm &d) {
        // The first child under the root is proposed as P01.
        EXPECT_EQ(child<QLineEdit>(&d, "edtCode")->text(), "P01");
        EXPECT_EQ(d.windowTitle(), "类别信息");
        confirmWithName(d, "服装");
    });
    click(&screen, "btnAddChildCategory");
    // The information fields show the new node, so adding also selects it.
    EXPECT_TRUE(screen.Dirty());
    EXPECT_EQ(child<QLineEdit>(&screen, "edtInfoCode")->text(), "P01");
    EXPECT_EQ(child<QLineEdit>(&screen, "edtInfoName")->text(), "服装");

    whenDialogOpens(screen, [](TPdtEditFrm &d) {
        // A child of P01 gets P01 followed by a two-digit number.
        EXPECT_EQ(child<QLineEdit>(&d, "edtCode")->text(), "P0101");
        confirmWithName(d, "衬衫");
    });
    click(&screen, "btnAddChildProduct");
    EXPECT_EQ(panel->SelectedProduct().PdtCode, "P0101");

    // P0101 is a product, so this gives the first refusal below. On the root a sibling category is
    // refused too.
    click(&screen, "btnAddChildCategory");
    select(panel, "P");
    click(&screen, "btnAddSiblingCategory");
    EXPECT_EQ(takeMessages(), QStringList({"warning:此节点为商品节点，不能添加下级项目!",
                                           "warning:您未选择指定节点，或您选择了根节点，此情况下不能建立同级类目!"}));
    // Adding only changes the screen's copy of the tree; nothing reaches the table before a save.
    EXPECT_EQ(scalar("select count(*) from ProductDefine"), "0");
    SaveScreenshot(&screen, "pdt-ctrl");
}

// Minimising any window minimises the whole program: restoring it must keep
// the tree's unsaved changes.
TEST_P(CatalogueWindowsTest, RestoringTheMinimisedScreenKeepsUnsavedChanges)
{
    TPdtCtrlFrm screen;
    screen.show();
    whenDialogOpens(screen, [](TPdtEditFrm &d) { confirmWithName(d, "服装"); });
    click(&screen, "btnAddChildCategory");
    ASSERT_TRUE(screen.Dirty());
    screen.setWindowState(Qt::WindowMinimized);
    // Short waits let the window system handle each state change before the next one.
    QTest::qWait(20);
    screen.setWindowState(Qt::WindowNoState);
    QTest::qWait(20);
    EXPECT_TRUE(screen.Dirty());
    EXPECT_EQ(shape(screen.TreePanel()->Tree().RootNode()), "P01");
}

TEST_P(CatalogueWindowsTest, SavingHandsTheTreeToTheMasterAndOtherPanels)
{
    // The same shared master the screen hands its tree to on save.
    const std::shared_ptr<ProductTree> master = ProductTree::LoadMaster();
    TPdtTreeFrm elsewhere(nullptr, false); // a panel of another screen
    TPdtCtrlFrm screen;
    screen.show();
    whenDialogOpens(screen, [](TPdtEditFrm &d) { confirmWithName(d, "服装"); });
    click(&screen, "btnAddChildCategory");
    whenDialogOpens(screen, [](TPdtEditFrm &d) { confirmWithName(d, "鞋"); });
    click(&screen, "btnAddSiblingCategory");
    // The screen edits its own copy, so the master stays empty until the save.
    EXPECT_EQ(master->RootNode()->ChildCount(), 0); // the screen edits its own copy

    click(&screen, "tbSave");
    EXPECT_EQ(takeMessages(), QStringList({"info:保存成功!"}));
    EXPECT_FALSE(screen.Dirty());
    // Starting from the fresh master of this test, the first save gives version 1 and the highest
    // top-level code number 2 (P02).
    EXPECT_EQ(master->TreeVersion(), 1);
    EXPECT_EQ(shape(master->RootNode()), "P01,P02");
    EXPECT_EQ(master->MaxTopCodeInt(), 2);
    EXPECT_EQ(rows("select PdtCode, Pdt_Name from ProductDefine order by PdtCode"), QStringList({"P01|服装", "P02|鞋"}));

    // Another panel keeps its old view until RefreshFromMaster. After that it shows both
    // categories and selects the root "P".
    EXPECT_EQ(elsewhere.TreeView()->topLevelItem(0)->childCount(), 0);
    elsewhere.RefreshFromMaster();
    EXPECT_EQ(elsewhere.TreeView()->topLevelItem(0)->childCount(), 2);
    EXPECT_EQ(elsewhere.TreeView()->topLevelItem(0)->child(1)->text(0), "鞋");
    EXPECT_EQ(elsewhere.SelectedProduct().PdtCode, "P");

    // A change in the screen after the save leaves the master alone, and a
    // dialog closed without a change afterwards does not forget it.
    select(screen.TreePanel(), "P02");
    // Moving P02 above P01 marks the screen dirty but leaves the saved master as it was.
    click(&screen, "btnMoveUp");
    EXPECT_TRUE(screen.Dirty());
    EXPECT_EQ(shape(master->RootNode()), "P01,P02");
    whenDialogOpens(screen, [](TPdtEditFrm &d) {
        EXPECT_EQ(child<QLineEdit>(&d, "edtName")->text(), "鞋");
        click(&d, "btnCancel");
    });
    click(&screen, "btnEditNode");
    // A cancelled dialog reports not saved, and the earlier move still counts as unsaved.
    EXPECT_FALSE(screen.EditWindow()->Saved());
    EXPECT_TRUE(screen.Dirty());

    // Closing with unsaved changes saves them.
    click(&screen, "tbClose");
    EXPECT_FALSE(screen.isVisible());
    EXPECT_EQ(takeMessages(), QStringList({"info:保存成功!"}));
    EXPECT_EQ(shape(master->RootNode()), "P02,P01");
    // The close saved the new order, and PdtIndex is numbered from 1 in that order.
    EXPECT_EQ(rows("select PdtCode, PdtIndex from ProductDefine order by PdtIndex"), QStringList({"P02|1", "P01|2"}));
}

TEST_P(CatalogueWindowsTest, DeletingAsksAndRefusesStockedNodes)
{
    storeNode("P01", "P", true, 1, 1, "服装");
    storeNode("P0101", "P01", false, 1, 1, "衬衫");
    storeNode("P0102", "P01", false, 2, 2, "裤子");
    addStock("P0101");
    PdtStyleDao styles;
    // AddGroup returns the new group's id, which goes into each StyleInfo's third field.
    styles.ReplaceBindings("P0101", {{"", "尺码", styles.AddGroup("尺码")}, {"", "颜色", styles.AddGroup("颜色")}});
    // The remark holds a comma and a percent sign, and the information panel must show it
    // unchanged.
    BaseDao().ExecSql("update ProductDefine set Rem = '纯棉, 100%' where PdtCode = 'P0101'");
    // The rows were stored beside ProductTree, so the master is reloaded before the screen copies
    // it.
    ProductTree::ReloadMaster();
    TPdtCtrlFrm screen;
    screen.show();
    TPdtTreeFrm *panel = screen.TreePanel();

    // Choosing a node fills the information panel.
    select(panel, "P0101");
    EXPECT_EQ(child<QLineEdit>(&screen, "edtInfoName")->text(), "衬衫");
    EXPECT_EQ(child<QLineEdit>(&screen, "edtInfoCode")->text(), "P0101");
    EXPECT_EQ(child<QLabel>(&screen, "lblInfoKind")->text(), "商品");
    EXPECT_EQ(child<QListWidget>(&screen, "lstInfoStyles")->count(), 2);
    EXPECT_EQ(child<QPlainTextEdit>(&screen, "memInfoRem")->toPlainText(), "纯棉, 100%");
    SaveScreenshot(&screen, "pdt-ctrl-product");

    select(panel, "P01");
    // The first answer declines, so only the question is recorded.
    m_seam->answers = {false};
    click(&screen, "btnDeleteNode");
    EXPECT_EQ(takeMessages(), QStringList({"question:确认删除此类别吗？此操作将删除此类别下所有子节点!"}));
    m_seam->answers = {true};
    click(&screen, "btnDeleteNode");
    // Confirmed, the category is still refused because its child P0101 has a stock row. The tree
    // stays unchanged and the screen stays clean.
    EXPECT_EQ(takeMessages(), QStringList({"question:确认删除此类别吗？此操作将删除此类别下所有子节点!",
                                           "warning:此节点信息已经在库存中使用,不能被删除!"}));
    EXPECT_FALSE(screen.Dirty());

    select(panel, "P0102");
    m_seam->answers = {true};
    click(&screen, "btnDeleteNode");
    EXPECT_EQ(takeMessages(), QStringList({"question:确认删除此商品信息吗？"}));
    EXPECT_TRUE(screen.Dirty());
    // The unstocked product goes from the screen's tree and from the view at once.
    EXPECT_EQ(shape(panel->Tree().RootNode()), "P01[P0101]");
    EXPECT_EQ(panel->TreeView()->topLevelItem(0)->child(0)->childCount(), 1);
    // The table keeps all three rows until the tree is saved.
    EXPECT_EQ(scalar("select count(*) from ProductDefine"), "3");
}

TEST_P(CatalogueWindowsTest, AFailedSaveKeepsTheEditsAndTheMaster)
{
    storeNode("P01", "P", true, 1, 1, "服装");
    ProductTree::ReloadMaster();
    const std::shared_ptr<ProductTree> master = ProductTree::LoadMaster();
    const int version = master->TreeVersion();
    TPdtCtrlFrm screen;
    screen.show();
    whenDialogOpens(screen, [](TPdtEditFrm &d) { confirmWithName(d, "鞋"); });
    select(screen.TreePanel(), "P01");
    click(&screen, "btnAddSiblingCategory");
    // Snapshot of the whole table before the save, to compare after the failure.
    const QStringList before = rows("select * from ProductDefine order by Id");

    // Every insert into ProductDefine now throws a DbError, as when writing is not allowed.
    BaseDao::SetStatementHook([](const QString &sql) {
        if (sql.startsWith("insert into ProductDefine"))
            throw DbError("permission denied", sql);
    });
    click(&screen, "tbSave");
    // The hook is cleared at once so the reads below run normally.
    BaseDao::SetStatementHook({});
    EXPECT_EQ(takeMessages(), QStringList({kNoWritePermission}));
    EXPECT_TRUE(screen.Dirty());
    EXPECT_EQ(master->TreeVersion(), version);
    EXPECT_EQ(shape(master->RootNode()), "P01");
    EXPECT_EQ(shape(screen.TreePanel()->Tree().RootNode()), "P01,P02");
    // The table equals the snapshot, so nothing the save wrote before the failing insert stays.
    EXPECT_EQ(rows("select * from ProductDefine order by Id"), before);
}

// Closing with unsaved edits saves them; when that fails the screen stays
// open with its edits unless the user gives them up.
TEST_P(CatalogueWindowsTest, AFailedSaveOnCloseNeverLosesTheEditsSilently)
{
    storeNode("P01", "P", true, 1, 1, "服装");
    ProductTree::ReloadMaster();
    TPdtCtrlFrm screen;
    screen.show();
    whenDialogOpens(screen, [](TPdtEditFrm &d) { confirmWithName(d, "鞋"); });
    select(screen.TreePanel(), "P01");
    click(&screen, "btnAddSiblingCategory");
    // Every later save fails the same way until the hook is cleared.
    BaseDao::SetStatementHook([](const QString &sql) {
        if (sql.startsWith("insert into ProductDefine"))
            throw DbError("permission denied", sql);
    });

    m_seam->answers = {false};   // stay
    // Closing with edits tries to save first; when that fails it asks whether to give the edits
    // up.
    screen.reject();
    EXPECT_EQ(takeMessages(), QStringList({kNoWritePermission,
                                           "question:商品树的修改没有保存成功,确定放弃这些修改并关闭窗口吗?"}));
    EXPECT_TRUE(screen.isVisible());
    EXPECT_TRUE(screen.Dirty());
    EXPECT_EQ(shape(screen.TreePanel()->Tree().RootNode()), "P01,P02");

    m_seam->answers = {true};    // give the edits up
    // Giving up closes the screen and throws its copy away. Showing it again starts from the
    // stored tree.
    screen.reject();
    BaseDao::SetStatementHook({});
    takeMessages();
    EXPECT_FALSE(screen.isVisible());
    EXPECT_FALSE(screen.Dirty());
    EXPECT_EQ(shape(screen.TreePanel()->Tree().RootNode()), "P01");   // the stored tree again
    screen.show();
    EXPECT_EQ(shape(screen.TreePanel()->Tree().RootNode()), "P01");
    EXPECT_EQ(rows("select PdtCode from ProductDefine"), QStringList({"P01"}));
}

TEST_P(CatalogueWindowsTest, ASaveAfterAnotherComputerSavedIsRefused)
{
    TPdtCtrlFrm screen;
    screen.show();
    whenDialogOpens(screen, [](TPdtEditFrm &d) { confirmWithName(d, "本机"); });
    click(&screen, "btnAddChildCategory");

    // A second connection stands for another computer saving the same tree.
    const QString other = m_db->connectionName() + "-other";
    {
        // The braces end the other tree before ReleaseConnection drops its connection.
        ProductTree elsewhere(m_db->openSecondConnection(other));
        elsewhere.LoadTree();
        // The other computer adds its own top-level category under the same code P01.
        elsewhere.AddChildNode(nullptr, "别处", "别处", "P01", "", true, {});
        ASSERT_EQ(elsewhere.SaveTree(), ProductTree::SaveResult::Saved);
    }
    ReleaseConnection(other);
    // The other save came after this screen copied the tree, so this save is refused with one
    // warning. The table keeps the other computer's row.
    click(&screen, "tbSave");
    const QStringList messages = takeMessages();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith("warning:商品树已经在其他电脑上被修改并保存")) << messages[0].toStdString();
    EXPECT_EQ(rows("select Pdt_Name from ProductDefine"), QStringList({"别处"}));
    // The screen and the master now show what the table holds.
    EXPECT_FALSE(screen.Dirty());
    EXPECT_EQ(screen.TreePanel()->TreeView()->topLevelItem(0)->child(0)->text(0), "别处");
    EXPECT_EQ(ProductTree::LoadMaster()->RootNode()->Child(0)->Info.Pdt_Name, "别处");

    // Closing with edits runs into the same: the window stays, showing the
    // reloaded tree the user was just told to work on.
    whenDialogOpens(screen, [](TPdtEditFrm &d) { confirmWithName(d, "本机二"); });
    click(&screen, "btnAddChildCategory");
    {
        ProductTree elsewhere(m_db->openSecondConnection(other));
        elsewhere.LoadTree();
        elsewhere.AddChildNode(nullptr, "别处二", "别处二", "P02", "", true, {});
        ASSERT_EQ(elsewhere.SaveTree(), ProductTree::SaveResult::Saved);
    }
    ReleaseConnection(other);
    // The save on close is refused the same way, and the screen stays open after the one warning.
    screen.reject();
    ASSERT_EQ(takeMessages().size(), 1);
    EXPECT_TRUE(screen.isVisible());
    // The refusal reloaded the tree, so this close has nothing to save and asks nothing.
    screen.reject();   // nothing left to save
    EXPECT_FALSE(screen.isVisible());
    EXPECT_TRUE(takeMessages().isEmpty());
}

TEST_P(CatalogueWindowsTest, NodeDialogChecksInOrderAndChangesNothingBefore)
{
    storeNode("P01", "P", true, 1, 1, "服装");
    storeNode("P0101", "P01", false, 1, 1, "衬衫");
    ProductTree::ReloadMaster();
    TPdtTreeFrm panel(nullptr, true);
    TPdtEditFrm dialog;
    auto *name = child<QLineEdit>(&dialog, "edtName");
    auto *code = child<QLineEdit>(&dialog, "edtCode");
    auto *autoCode = child<QCheckBox>(&dialog, "chkAutoCode");

    select(&panel, "P01");
    PdtDefineInfo record;
    // The next free code under P01 after P0101 is P0102.
    record.PdtCode = panel.Tree().NewNodeCode(panel.SelectedNode(), true);
    record.SortFlg = false;
    dialog.Prepare(&panel, record, true, true);
    EXPECT_EQ(child<QLabel>(&dialog, "lblHeader")->text(), "新增商品信息");
    EXPECT_EQ(dialog.windowTitle(), "商品信息");
    EXPECT_EQ(child<QLabel>(&dialog, "lblName")->text(), "商品名称");
    EXPECT_EQ(child<QLabel>(&dialog, "lblCode")->text(), "商品编码");
    EXPECT_EQ(child<QPushButton>(&dialog, "btnConfirm")->text(), "确认添加");
    EXPECT_EQ(child<QAbstractButton>(&dialog, "btnConfirmPicture")->accessibleName(), "确认添加");
    EXPECT_EQ(name->text(), "新商品名称");
    EXPECT_EQ(code->text(), "P0102");

    const struct
    {
        QString name, code;
        QString message;
    } refusals[] = {
        {"  ", "P0199", "warning:商品名称不能为空!"},
        {"0", "P0199", "warning:商品名称不能为空!"},
        {"a:b", "", "warning:抱歉,商品名称中不能包含/:*?\"<>|这些字符,因为商品图片目录以商品名称命名!"},
        {"好", " ", "warning:商品编码不能为空!"},
        {"好", "0", "warning:商品编码不能为空!"},
        // The code names the picture folder as the name does: nothing that
        // leads out of it.
        {"好", "P01/../../../逃", "warning:" + TPdtEditFrm::ForbiddenCodeMessage()},
        {"好", "P01\\逃", "warning:" + TPdtEditFrm::ForbiddenCodeMessage()},
        {"好", "..", "warning:" + TPdtEditFrm::ForbiddenCodeMessage()},
        {"好", "P01..", "warning:" + TPdtEditFrm::ForbiddenCodeMessage()},
        {"好", "P:01", "warning:" + TPdtEditFrm::ForbiddenCodeMessage()},
        {"好", "P", "warning:此商品编码已经存在,请输入不同的商品编码!"},   // the root's
        {"好", "P0101", "warning:此商品编码已经存在,请输入不同的商品编码!"},
        {"好", "P01", "warning:此商品编码已经存在,请输入不同的商品编码!"},
    };
    for (const auto &r : refusals) {
        name->setText(r.name);
        code->setText(r.code);
        click(&dialog, "btnConfirm");
        EXPECT_EQ(takeMessages(), QStringList({r.message})) << r.name.toStdString() << " " << r.code.toStdString();
        // A refusal never marks the dialog saved; the check below the loop shows the tree kept its
        // shape.
        EXPECT_FALSE(dialog.Saved());
    }
    EXPECT_EQ(shape(panel.Tree().RootNode()), "P01[P0101]");

    // The untouched default name is accepted.
    name->setText("新商品名称");
    // Spaces around the code are trimmed before the checks, and P0102 is stored.
    code->setText(" P0102 ");
    click(&dialog, "btnConfirm");
    EXPECT_TRUE(dialog.Saved());
    EXPECT_TRUE(m_seam->messages.isEmpty());
    EXPECT_EQ(shape(panel.Tree().RootNode()), "P01[P0101,P0102]");
    EXPECT_EQ(panel.SelectedProduct().Pdt_Name, "新商品名称");

    // A code typed again for a second unsaved node is refused, even when
    // taken over as the proposal.
    select(&panel, "P01");
    // P0102 is now only in the panel's unsaved tree, yet proposing it again is still refused.
    record.PdtCode = "P0102";
    dialog.Prepare(&panel, record, true, true);
    // Ticking auto code disables the code field and keeps the proposed code.
    autoCode->setChecked(true);
    EXPECT_FALSE(code->isEnabled());
    EXPECT_EQ(code->text(), "P0102");
    click(&dialog, "btnConfirm");
    EXPECT_EQ(takeMessages(), QStringList({"warning:此商品编码已经存在,请输入不同的商品编码!"}));
    autoCode->setChecked(false);
    EXPECT_TRUE(code->isEnabled());

    // A category's words.
    record.SortFlg = true;
    record.PdtCode = "P02";
    select(&panel, "P01");
    // With SortFlg set, the same checks use the category words.
    dialog.Prepare(&panel, record, false, true);
    name->setText("");
    click(&dialog, "btnConfirm");
    EXPECT_EQ(takeMessages(), QStringList({"warning:类别名称不能为空!"}));
    name->setText("鞋");
    code->setText("P0101");
    click(&dialog, "btnConfirm");
    EXPECT_EQ(takeMessages(), QStringList({"warning:此类别编码已经存在,请输入不同的类别编码!"}));
    // The dialog changes only the panel's tree; the table still holds the two stored rows.
    EXPECT_EQ(scalar("select count(*) from ProductDefine"), "2");
}

TEST_P(CatalogueWindowsTest, NameKeysThatCannotBeFolderNamesAreRefused)
{
    TPdtTreeFrm panel(nullptr, true);
    TPdtEditFrm dialog;
    PdtDefineInfo record;
    record.PdtCode = "P01";
    record.SortFlg = true;
    dialog.Prepare(&panel, record, true, true);
    dialog.show();
    auto *name = child<QLineEdit>(&dialog, "edtName");
    name->clear();
    name->setFocus();
    // The string holds nine of the forbidden characters. Each one is dropped as it is typed, and
    // each drop records one message.
    QTest::keyClicks(name, "a/b:c*d?e\"f<g>h|i\\j");
    for (const QString &text : {QStringLiteral("（"), QStringLiteral("中"), QStringLiteral("：")}) {
        // Key code 0 with text stands in for input-method text. Full-width "（" and "：" are kept
        // because only the ASCII characters are refused.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, text);
        QApplication::sendEvent(name, &press);
    }
    EXPECT_EQ(name->text(), "abcdefghij（中：");
    const QStringList messages = takeMessages();
    // One message per dropped character, all with the same text.
    EXPECT_EQ(messages.size(), 9);
    for (const QString &m : messages)
        EXPECT_EQ(m, "warning:" + TPdtEditFrm::ForbiddenNameMessage());
}

TEST_P(CatalogueWindowsTest, NodeDialogBindsStyleGroupsOnlyForProducts)
{
    PdtStyleDao styles;
    // Colour is added first, so it is row 0 of the full group list and size is row 1.
    const StyleInfo colour{"", "颜色", styles.AddGroup("颜色")};
    const StyleInfo size{"", "尺码", styles.AddGroup("尺码")};
    storeNode("P01", "P", false, 1, 1, "衬衫");
    styles.ReplaceBindings("P01", {size});
    ProductTree::ReloadMaster();
    TPdtTreeFrm panel(nullptr, true);
    TPdtEditFrm dialog;
    auto *bound = child<QListWidget>(&dialog, "lstBoundStyles");
    auto *all = child<QListWidget>(&dialog, "lstAllStyles");
    auto *binding = child<QWidget>(&dialog, "pnlBinding");

    select(&panel, "P01");
    PdtDefineInfo product = panel.SelectedProduct();
    // A remark of "0" shows as an empty memo.
    product.Rem = "0";
    dialog.Prepare(&panel, product, false, false);
    EXPECT_EQ(child<QLabel>(&dialog, "lblHeader")->text(), "修改商品信息");
    EXPECT_EQ(child<QPushButton>(&dialog, "btnConfirm")->text(), "确认修改");
    EXPECT_EQ(child<QPlainTextEdit>(&dialog, "memRem")->toPlainText(), "");
    EXPECT_FALSE(binding->isHidden());
    const int productHeight = dialog.height();
    ASSERT_EQ(all->count(), 2);
    ASSERT_EQ(bound->count(), 1);
    EXPECT_EQ(bound->item(0)->text(), "尺码");

    // Binding or unbinding with nothing chosen changes nothing and shows no message.
    click(&dialog, "btnBind"); // nothing chosen
    click(&dialog, "btnUnbind");
    EXPECT_EQ(bound->count(), 1);
    all->setCurrentRow(1);
    // Row 1 is size, which is already bound.
    click(&dialog, "btnBind");
    EXPECT_EQ(takeMessages(), QStringList({"warning:该规格已经存在!"}));
    all->setCurrentRow(0);
    click(&dialog, "btnBind");
    EXPECT_EQ(bound->count(), 2);
    bound->setCurrentRow(0);
    // Bound row 0 is size, so colour is left.
    click(&dialog, "btnUnbind");
    ASSERT_EQ(bound->count(), 1);
    EXPECT_EQ(bound->item(0)->text(), "颜色");
    all->setCurrentRow(1);
    // Size is bound again after colour, and the saved list keeps that order.
    click(&dialog, "btnBind");
    SaveScreenshot(&dialog, "pdt-edit-product");

    // Keeping its own code is accepted; the order of binding is kept.
    click(&dialog, "btnConfirm");
    EXPECT_TRUE(dialog.Saved());
    EXPECT_EQ(panel.SelectedProduct().Styles, QList<StyleInfo>({colour, size}));

    // A category hides the binding area, and the window shrinks by it.
    PdtDefineInfo category;
    category.PdtCode = "P02";
    category.SortFlg = true;
    dialog.Prepare(&panel, category, false, true);
    EXPECT_TRUE(binding->isHidden());
    // Hiding the binding area shrinks the dialog; preparing a product again restores the product
    // height.
    EXPECT_LT(dialog.height(), productHeight);
    EXPECT_EQ(dialog.windowTitle(), "类别信息");
    SaveScreenshot(&dialog, "pdt-edit-category");
    dialog.Prepare(&panel, product, false, false);
    EXPECT_FALSE(binding->isHidden());
    EXPECT_EQ(dialog.height(), productHeight);

    // A rebuilt group list reaches the dialog at its next opening.
    styles.AddGroup("材质");
    dialog.Prepare(&panel, product, false, false);
    EXPECT_EQ(all->count(), 2);
    CommonInfo::GetInstance().RebuildStyleGroups();
    dialog.Prepare(&panel, product, false, false);
    EXPECT_EQ(all->count(), 3);
}

TEST_P(CatalogueWindowsTest, StockedProductCodeCannotChange)
{
    storeNode("P01", "P", false, 1, 1, "衬衫");
    storeNode("P02", "P", false, 2, 2, "裤子");
    // A stock row with an empty style is enough to fix P01's code.
    addStock("P01", "");
    ProductTree::ReloadMaster();
    TPdtTreeFrm panel(nullptr, true);
    TPdtEditFrm dialog;
    select(&panel, "P01");
    dialog.Prepare(&panel, panel.SelectedProduct(), false, false);
    child<QLineEdit>(&dialog, "edtCode")->setText("P09");
    // Changing the code of a stocked product is refused, while its name may still change.
    click(&dialog, "btnConfirm");
    EXPECT_EQ(takeMessages(), QStringList({"warning:此商品已经有库存或出入库记录,不能修改商品编码!"}));
    child<QLineEdit>(&dialog, "edtCode")->setText("P01");
    child<QLineEdit>(&dialog, "edtName")->setText("长衬衫");
    click(&dialog, "btnConfirm");
    EXPECT_TRUE(dialog.Saved());
    EXPECT_EQ(panel.SelectedProduct().Pdt_Name, "长衬衫");

    select(&panel, "P02");
    dialog.Prepare(&panel, panel.SelectedProduct(), false, false);
    // The unstocked P02 may change its code, but not to a code already in the tree.
    child<QLineEdit>(&dialog, "edtCode")->setText("P01");
    click(&dialog, "btnConfirm");
    EXPECT_EQ(takeMessages(), QStringList({"warning:此商品编码已经存在,请输入不同的商品编码!"}));
    child<QLineEdit>(&dialog, "edtCode")->setText("P09");
    click(&dialog, "btnConfirm");
    EXPECT_TRUE(dialog.Saved());
    EXPECT_EQ(panel.SelectedProduct().PdtCode, "P09");
}

TEST_P(CatalogueWindowsTest, TreePanelShowsPicturesAndPicksProducts)
{
    storeNode("P01", "P", true, 1, 1, "服装");
    storeNode("P0101", "P01", false, 1, 1, "衬衫");
    ProductTree::ReloadMaster();
    TPdtTreeFrm panel(nullptr, true);
    panel.resize(250, 300);
    QTreeWidget *view = panel.TreeView();
    QTreeWidgetItem *root = view->topLevelItem(0);
    EXPECT_EQ(root->text(0), "所有类别");
    // The root is expanded and selected from the start and counts as a category.
    EXPECT_TRUE(root->isExpanded());
    EXPECT_EQ(panel.SelectedProduct().PdtCode, "P");
    EXPECT_TRUE(panel.SelectedProduct().SortFlg);
    EXPECT_EQ(panel.SelectedProduct().Filter().isCategory, true);

    QTreeWidgetItem *category = root->child(0);
    const QImage closed = category->icon(0).pixmap(16).toImage();
    category->setExpanded(true);
    const QImage open = category->icon(0).pixmap(16).toImage();
    // A category's icon differs between open and closed and returns to the closed one when
    // collapsed.
    EXPECT_NE(closed, open);
    category->setExpanded(false);
    EXPECT_EQ(category->icon(0).pixmap(16).toImage(), closed);

    view->setCurrentItem(category->child(0));
    const PdtDefineInfo product = panel.SelectedProduct();
    EXPECT_EQ(product.PdtCode, "P0101");
    // The filter carries the code, the product kind and the given style pattern unchanged.
    const ProductNodeFilter filter = product.Filter("3:12,5:%");
    EXPECT_EQ(filter.code, "P0101");
    EXPECT_FALSE(filter.isCategory);
    EXPECT_EQ(filter.stylePattern, "3:12,5:%");

    // Edit, move and delete refuse the root.
    view->setCurrentItem(root);
    EXPECT_FALSE(panel.UpdateNode("x", "x", "x", "", {}));
    EXPECT_FALSE(panel.MoveNodeUp());
    EXPECT_FALSE(panel.DeleteSelectedNode());
    // With nothing selected a child cannot be added, and SelectedProduct falls back to the root.
    view->setCurrentItem(nullptr);
    EXPECT_EQ(panel.AddChildNode("x", "x", "X1", "", false, {}), nullptr);
    EXPECT_EQ(panel.SelectedProduct().PdtCode, "P");
}

TEST_P(CatalogueWindowsTest, StyleScreenKeepsNamesUnique)
{
    TStyleEditFrm screen;
    screen.show();
    EXPECT_EQ(screen.windowTitle(), "规格编辑");
    auto *groups = child<QListWidget>(&screen, "lstGroups");
    auto *values = child<QListWidget>(&screen, "lstValues");
    auto *newGroup = child<QLineEdit>(&screen, "edtNewGroup");
    auto *groupName = child<QLineEdit>(&screen, "edtGroupName");
    auto *newValue = child<QLineEdit>(&screen, "edtNewValue");
    auto *valueName = child<QLineEdit>(&screen, "edtValueName");

    // Nothing to act on yet.
    for (const char *name : {"btnRenameGroup", "btnDeleteGroup", "btnAddValue", "btnRenameValue", "btnDeleteValue"})
        click(&screen, name);
    EXPECT_TRUE(takeMessages().isEmpty());

    newGroup->setText("  ");
    click(&screen, "btnAddGroup");
    // The spaces are trimmed, so 颜色 is added once and the next click is refused as a duplicate.
    newGroup->setText(" 颜色 ");
    click(&screen, "btnAddGroup");
    click(&screen, "btnAddGroup");
    newGroup->setText("尺码");
    click(&screen, "btnAddGroup");
    EXPECT_EQ(takeMessages(), QStringList({"warning:规格组名称不能为空!", "warning:此规格组名称已经存在!"}));
    ASSERT_EQ(groups->count(), 2);
    // Adding 尺码 leaves the first group selected.
    EXPECT_EQ(groups->currentRow(), 0);
    EXPECT_EQ(groupName->text(), "颜色");
    // Each added group reaches CommonInfo's style groups at once.
    EXPECT_EQ(CommonInfo::GetInstance().StyleGroups().size(), 2);

    // Keeping the group's own name is refused as an existing name as well.
    click(&screen, "btnRenameGroup"); // its own name
    groupName->setText("尺码");
    click(&screen, "btnRenameGroup");
    groupName->setText("");
    click(&screen, "btnRenameGroup");
    EXPECT_EQ(takeMessages(), QStringList({"warning:此规格组名称已经存在!", "warning:此规格组名称已经存在!",
                                           "warning:规格组名称不能为空!"}));
    groupName->setText("色彩");
    click(&screen, "btnRenameGroup");
    EXPECT_EQ(groups->item(0)->text(), "色彩");
    EXPECT_EQ(CommonInfo::GetInstance().StyleGroups()[0]->StyleName, "色彩");

    newValue->setText("红色");
    click(&screen, "btnAddValue");
    // A value name already in this group is refused, and so is an empty one.
    click(&screen, "btnAddValue");
    newValue->setText("");
    click(&screen, "btnAddValue");
    newValue->setText("蓝色");
    click(&screen, "btnAddValue");
    EXPECT_EQ(takeMessages(), QStringList({"warning:此规格名称已经存在!", "warning:规格名称不能为空!"}));
    ASSERT_EQ(values->count(), 2);
    values->setCurrentRow(1);
    EXPECT_EQ(valueName->text(), "蓝色");
    // As with groups, renaming a value to its unchanged name is refused.
    click(&screen, "btnRenameValue");
    valueName->setText("红色");
    click(&screen, "btnRenameValue");
    EXPECT_EQ(takeMessages(), QStringList({"warning:此规格名称已经存在!", "warning:此规格名称已经存在!"}));
    valueName->setText("深蓝");
    click(&screen, "btnRenameValue");
    EXPECT_EQ(values->item(1)->text(), "深蓝");

    // The same value name in another group is fine.
    groups->setCurrentRow(1);
    EXPECT_EQ(groupName->text(), "尺码");
    // Choosing the other group lists its values, which are none yet, and empties the value name
    // field.
    EXPECT_EQ(values->count(), 0);
    EXPECT_EQ(valueName->text(), "");
    newValue->setText("红色");
    click(&screen, "btnAddValue");
    EXPECT_TRUE(takeMessages().isEmpty());
    EXPECT_EQ(values->count(), 1);
    // The added value becomes the selected one and fills the value name field.
    EXPECT_EQ(valueName->text(), "红色");
    SaveScreenshot(&screen, "style-edit");

    // Opened again, the new-name fields start empty and the name fields show
    // the selected group and value.
    newGroup->setText("x");
    newValue->setText("y");
    // Hiding and showing again clears the new-name fields but keeps the selection's names.
    screen.hide();
    screen.show();
    EXPECT_EQ(newGroup->text(), "");
    EXPECT_EQ(newValue->text(), "");
    EXPECT_EQ(groupName->text(), "尺码");
    EXPECT_EQ(valueName->text(), "红色");
}

TEST_P(CatalogueWindowsTest, StyleScreenReopenedShowsTheNamesOfItsSelection)
{
    PdtStyleDao dao;
    const int colour = dao.AddGroup("颜色");
    dao.AddValue(colour, "红色");
    const int blue = dao.AddValue(colour, "蓝色");
    dao.AddGroup("尺码");
    // A style name stored under the key "group id:value id" for the blue value.
    dao.SaveStyleName(QStringLiteral("%1:%2").arg(colour).arg(blue), "蓝色");
    TStyleEditFrm screen;
    auto *groups = child<QListWidget>(&screen, "lstGroups");
    auto *values = child<QListWidget>(&screen, "lstValues");
    auto *groupName = child<QLineEdit>(&screen, "edtGroupName");
    auto *valueName = child<QLineEdit>(&screen, "edtValueName");
    auto agree = [&](const char *step) {
        ASSERT_NE(groups->currentItem(), nullptr) << step;
        EXPECT_EQ(groupName->text(), groups->currentItem()->text()) << step;
        EXPECT_EQ(valueName->text(), values->currentItem() ? values->currentItem()->text() : QString()) << step;
    };

    screen.show();
    agree("first shown");
    values->setCurrentRow(1);
    // The value name is trimmed, and the rename also updates the style name stored under the same
    // key.
    valueName->setText(" 深蓝 ");
    click(&screen, "btnRenameValue");
    EXPECT_TRUE(takeMessages().isEmpty());
    EXPECT_EQ(values->currentItem()->text(), "深蓝");
    EXPECT_EQ(valueName->text(), "深蓝");
    EXPECT_EQ(dao.StyleName(QStringLiteral("%1:%2").arg(colour).arg(blue)), "深蓝");
    groupName->setText(" 色彩 ");
    click(&screen, "btnRenameGroup");
    EXPECT_EQ(groupName->text(), "色彩");
    agree("after the renames");

    screen.hide();
    screen.show();
    // Reopening keeps the selected group and value rows.
    EXPECT_EQ(groups->currentRow(), 0);
    EXPECT_EQ(values->currentRow(), 1);
    agree("opened again");
    SaveScreenshot(&screen, "style-edit-reopened");

    // An edited name field that was never saved shows the stored name again.
    groups->setCurrentRow(1);
    // Reopening drops this unsaved text and shows the stored name 尺码.
    groupName->setText("未保存");
    screen.hide();
    screen.show();
    EXPECT_EQ(groupName->text(), "尺码");
    agree("unsaved edit");
}

TEST_P(CatalogueWindowsTest, StyleScreenDeletesOnlyWhatIsUnused)
{
    PdtStyleDao dao;
    const int colour = dao.AddGroup("颜色");
    const int red = dao.AddValue(colour, "红色");
    dao.AddValue(colour, "蓝色");
    const int size = dao.AddGroup("尺码");
    dao.AddValue(size, "XL");
    dao.ReplaceBindings("P01", {{"", "尺码", size}});
    // Marks the colour group and its red value as in use, as stock would.
    dao.MarkInUse({colour}, {red});
    TStyleEditFrm screen;
    screen.show();
    auto *groups = child<QListWidget>(&screen, "lstGroups");
    auto *values = child<QListWidget>(&screen, "lstValues");
    ASSERT_EQ(values->count(), 2);

    // Answers in order: decline the first delete, confirm the second (refused for use), confirm
    // the third.
    m_seam->answers = {false, true, true};
    click(&screen, "btnDeleteValue"); // 否
    click(&screen, "btnDeleteValue"); // 红色 is in use
    values->setCurrentRow(1);
    // Blue is unused, so after the confirmation it is deleted and the first row stays selected.
    click(&screen, "btnDeleteValue");
    EXPECT_EQ(takeMessages(), QStringList({"question:确认删除此规格吗？", "question:确认删除此规格吗？",
                                           "warning:此规格已经被使用,不能被删除!", "question:确认删除此规格吗？"}));
    ASSERT_EQ(values->count(), 1);
    EXPECT_EQ(values->currentRow(), 0);

    // Colour is in use, so after the decline the confirmed delete is still refused.
    m_seam->answers = {false, true};
    click(&screen, "btnDeleteGroup");
    click(&screen, "btnDeleteGroup");
    EXPECT_EQ(takeMessages(), QStringList({"question:确认删除此规格组吗？", "question:确认删除此规格组吗？",
                                           "warning:此规格组已经被使用,不能被删除!"}));
    EXPECT_EQ(groups->count(), 2);

    // A group bound to a product but never stocked can go; its binding stays.
    groups->setCurrentRow(1);
    m_seam->answers = {true};
    click(&screen, "btnDeleteGroup");
    EXPECT_EQ(takeMessages(), QStringList({"question:确认删除此规格组吗？"}));
    ASSERT_EQ(groups->count(), 1);
    EXPECT_EQ(groups->currentRow(), 0);
    EXPECT_EQ(values->count(), 1);
    // The deleted group's rows in AllStyle are gone, while its product binding in PdtStyle is
    // kept.
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from AllStyle where StyleId = %1").arg(size)), "0");
    EXPECT_EQ(scalar("select count(*) from PdtStyle"), "1");
    // CommonInfo drops the deleted group at once.
    EXPECT_EQ(CommonInfo::GetInstance().StyleGroups().size(), 1);
}

// Each test above runs once per engine, and a missing engine is skipped.
LUMORA_CATALOGUE_ENGINES(CatalogueWindowsTest);

} // namespace

/*
 * Builds the tree-editing dialog: a tree panel, a read-only information panel for the selected
 * node, eight operation buttons and hints. Each button runs through GuardAction into addNode,
 * editNode, deleteNode or moveNode. These change the panel's copy of the tree and set m_dirty.
 * SaveTree writes the copy through the panel and turns every refusal into a message; on success it
 * hands the copy to the master and records the master's version in the panel. Opening the dialog
 * refreshes from the master and clears m_dirty, and closing while m_dirty is set tries a save
 * before offering to discard.
 */
#include "TPdtCtrlFrm.h"

#include "CataloguePanels.h"
#include "DbError.h"
#include "ErrorGuard.h"
#include "FollowMinimise.h"
#include "MessageSeam.h"
#include "PictureToolbar.h"
#include "ProductTree.h"
#include "TMyButton1.h"
#include "TPdtEditFrm.h"
#include "TPdtTreeFrm.h"

#include <QDebug>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QShowEvent>

namespace {
constexpr int kWidth = 792;
constexpr int kHeight = 566;
constexpr int kTop = 68;

// This is the question asked in done when the save made on closing did not succeed and the edits
// are still held.
const QString kDiscardEdits = QStringLiteral("商品树的修改没有保存成功,确定放弃这些修改并关闭窗口吗?");

void warn(QWidget *parent, const QString &text)
{
    MessageSeam::Current().Warning(parent, text);
}

QLineEdit *readOnlyField(QWidget *parent, const QString &objectName, const QRect &geometry)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(objectName);
    edit->setReadOnly(true);
    edit->setGeometry(geometry);
    return edit;
}
} // namespace

TPdtCtrlFrm::TPdtCtrlFrm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TPdtCtrlFrm"));
    setWindowTitle(QStringLiteral("商品树编辑"));
    setWindowFlag(Qt::WindowMinimizeButtonHint, true);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setFixedSize(kWidth, kHeight);

    m_toolbar = new PictureToolbar(this);
    m_toolbar->setGeometry(0, 0, kWidth, m_toolbar->height());
    QAbstractButton *save = m_toolbar->AddPicture(PictureToolbar::Art::Save, QStringLiteral("保存"),
                                                  QStringLiteral("tbSave"));
    QAbstractButton *close = m_toolbar->AddPicture(PictureToolbar::Art::Close, QStringLiteral("关闭"),
                                                   QStringLiteral("tbClose"));
    // SaveTree's bool result is dropped here because SaveTree has already shown the outcome.
    connect(save, &QAbstractButton::clicked, this, [this] { GuardAction(this, [this] { SaveTree(); }); });
    // reject ends in the overridden done, so closing from the toolbar still saves or asks about
    // unsaved edits.
    connect(close, &QAbstractButton::clicked, this, &QDialog::reject);

    m_panel = new TPdtTreeFrm(this, true);
    // The panel runs from kTop to 6 pixels above the bottom: 566 - 68 - 6 = 492 pixels tall.
    m_panel->setGeometry(6, kTop, 250, kHeight - kTop - 6);

    // The information panel.
    QFrame *info = CataloguePanels::HeaderedFrame(this, QStringLiteral("产品信息"), QRect(264, kTop, 334, 344),
                                                  QStringLiteral("pnlInfo"));
    CataloguePanels::FieldLabel(info, QStringLiteral("商品名称"), QRect(8, 38, 64, 24));
    m_infoName = readOnlyField(info, QStringLiteral("edtInfoName"), QRect(80, 38, 240, 24));
    CataloguePanels::FieldLabel(info, QStringLiteral("商品编号"), QRect(8, 70, 64, 24));
    m_infoCode = readOnlyField(info, QStringLiteral("edtInfoCode"), QRect(80, 70, 240, 24));
    CataloguePanels::FieldLabel(info, QStringLiteral("属性"), QRect(8, 102, 64, 24));
    m_infoKind = new QLabel(info);
    m_infoKind->setObjectName(QStringLiteral("lblInfoKind"));
    m_infoKind->setGeometry(80, 102, 240, 24);
    auto *stylesLabel = new QLabel(QStringLiteral("规格组列表"), info);
    stylesLabel->setGeometry(12, 132, 120, 20);
    m_infoStyles = new QListWidget(info);
    m_infoStyles->setObjectName(QStringLiteral("lstInfoStyles"));
    m_infoStyles->setAccessibleName(QStringLiteral("规格组列表"));
    m_infoStyles->setGeometry(12, 154, 308, 86);
    auto *remLabel = new QLabel(QStringLiteral("附加说明"), info);
    remLabel->setGeometry(12, 246, 120, 20);
    m_infoRem = new QPlainTextEdit(info);
    m_infoRem->setObjectName(QStringLiteral("memInfoRem"));
    m_infoRem->setReadOnly(true);
    m_infoRem->setGeometry(12, 268, 308, 64);

    // The operation buttons.
    QFrame *ops = CataloguePanels::HeaderedFrame(this, QStringLiteral("商品树操作"), QRect(606, kTop, 180, 344),
                                                 QStringLiteral("pnlOperations"));
    // Each entry ties a caption and an object name to an action. The loop below stacks the buttons
    // 37 pixels apart from y = 40, so the eighth button sits at 40 + 7 * 37 = 299, inside the
    // 344-pixel frame.
    const struct
    {
        const char *caption;
        const char *name;
        std::function<void()> action;
    } operations[] = {
        {"新增同级商品", "btnAddSiblingProduct", [this] { addNode(false, false); }},
        {"新增下级商品", "btnAddChildProduct", [this] { addNode(true, false); }},
        {"新增同级类别", "btnAddSiblingCategory", [this] { addNode(false, true); }},
        {"新增下级类别", "btnAddChildCategory", [this] { addNode(true, true); }},
        {"修改选择节点", "btnEditNode", [this] { editNode(); }},
        {"删除选择节点", "btnDeleteNode", [this] { deleteNode(); }},
        {"上移选择节点", "btnMoveUp", [this] { moveNode(true); }},
        {"下移选择节点", "btnMoveDown", [this] { moveNode(false); }},
    };
    int y = 40;
    for (const auto &op : operations) {
        // The action is copied into the button's lambda because the operations array ends with the
        // constructor.
        auto action = op.action;
        auto *button = new TMyButton1(ops, QString::fromUtf8(op.caption), 15, y, 150, 25,
                                      [this, action] { GuardAction(this, action); }, 10);
        button->setObjectName(QString::fromLatin1(op.name));
        y += 37;
    }

    // The hints.
    QFrame *hints = CataloguePanels::HeaderedFrame(this, QStringLiteral("提示"), QRect(264, kTop + 352, 522, 140),
                                                   QStringLiteral("pnlHints"));
    auto *hint1 = new QLabel(QStringLiteral(" 商品信息节点包括商品名称,商品编号和规格组三部分。"
                                            "如果商品包含规格信息可在节点编辑窗内进行绑定。"),
                             hints);
    hint1->setObjectName(QStringLiteral("lblHint1"));
    hint1->setWordWrap(true);
    hint1->setGeometry(12, 36, 498, 48);
    auto *hint2 = new QLabel(QStringLiteral("双击商品树节点可直接进入编辑窗。"), hints);
    hint2->setObjectName(QStringLiteral("lblHint2"));
    hint2->setWordWrap(true);
    hint2->setGeometry(12, 90, 498, 24);

    // One edit window is built here and reused by every add and edit; callers read Saved right
    // after Open returns.
    m_edit = new TPdtEditFrm(this);

    // Any change of selection refills the information panel from the panel's selected product.
    connect(m_panel, &TPdtTreeFrm::NodeSelected, this, [this] { fillInfo(); });
    connect(m_panel, &TPdtTreeFrm::NodeDoubleClicked, this, [this] { GuardAction(this, [this] { editNode(); }); });
}

TPdtCtrlFrm::~TPdtCtrlFrm() = default;

void TPdtCtrlFrm::showEvent(QShowEvent *event)
{
    // Restoring a minimised window shows it again; only opening it starts afresh.
    if (!event->spontaneous()) {
        // The panel is refreshed from the master on each opening, so the dirty flag and the shown
        // fields are reset to match it.
        GuardAction(this, [this] { m_panel->RefreshFromMaster(); });
        m_dirty = false;
        clearInfo();
    }
    QDialog::showEvent(event);
}

void TPdtCtrlFrm::done(int result)
{
    if (m_dirty) {
        // saved starts false, so a save stopped by an exception inside GuardAction counts as not
        // saved.
        bool saved = false;
        GuardAction(this, [&] { saved = SaveTree(); });
        // A failed save keeps the edits: the user may stay and try again, or
        // give them up knowingly; they never vanish behind a closed window.
        // Reloaded after another computer's save: the user was just told to
        // make the changes again, so the window stays.
        if (!saved && !m_dirty)
            return;
        if (!saved) {
            if (!MessageSeam::Current().Question(this, kDiscardEdits, QStringLiteral("确认关闭")))
                return;
            // -1 is a version the master never has, since the master starts at 0 and is only
            // raised. The panel's copy therefore stops counting as matching the master before the
            // refresh replaces the discarded edits.
            m_panel->SetCopiedVersion(-1);
            GuardAction(this, [this] { m_panel->RefreshFromMaster(); });
            m_dirty = false;
            clearInfo();
        }
    }
    QDialog::done(result);
}

void TPdtCtrlFrm::changeEvent(QEvent *event)
{
    FollowMinimise(this, event);
    QDialog::changeEvent(event);
}

void TPdtCtrlFrm::clearInfo()
{
    m_infoName->clear();
    m_infoCode->clear();
    m_infoRem->clear();
}

void TPdtCtrlFrm::fillInfo()
{
    const PdtDefineInfo info = m_panel->SelectedProduct();
    m_infoName->setText(info.Pdt_FullName);
    m_infoCode->setText(info.PdtCode);
    m_infoKind->setText(info.SortFlg ? QStringLiteral("类别") : QStringLiteral("商品"));
    m_infoStyles->clear();
    for (const StyleInfo &s : info.Styles)
        m_infoStyles->addItem(s.StyleName);
    // A remark stored as "0" is shown as no remark.
    m_infoRem->setPlainText(info.Rem == QLatin1String("0") ? QString() : info.Rem);
}

// A sibling needs a non-empty tree and a selected node other than the root. A child defaults to
// the root when nothing is selected and needs a category as its parent. The code is proposed by
// the tree before the edit window opens with the new record, and the node counts as a change only
// when the edit window reports it saved.
void TPdtCtrlFrm::addNode(bool asChild, bool isCategory)
{
    ProductTree &tree = m_panel->Tree();
    ProductTreeNode *selected = m_panel->SelectedNode();
    if (!asChild) {
        // This check comes first, so on an empty tree the user is told to start under 所有类别 even
        // when nothing is selected.
        if (tree.RootNode()->ChildCount() == 0) {
            warn(this, QStringLiteral("您还未建立任何类目或商品，请先在") + QLatin1Char('"')
                     + QStringLiteral("所有类别") + QLatin1Char('"')
                     + QStringLiteral("节点上建立下级类目或商品!"));
            return;
        }
        if (!selected || selected->IsRoot()) {
            warn(this, QStringLiteral("您未选择指定节点，或您选择了根节点，此情况下不能建立同级类目!"));
            return;
        }
    } else {
        if (!selected) {
            selected = tree.RootNode();
            // The panel's selection moves to the root so that it agrees with the node the code is
            // proposed under.
            m_panel->SelectNode(selected);
        }
        if (!selected->Info.SortFlg) {
            warn(this, QStringLiteral("此节点为商品节点，不能添加下级项目!"));
            return;
        }
    }
    PdtDefineInfo record;
    record.PdtCode = tree.NewNodeCode(selected, asChild);
    record.SortFlg = isCategory;
    m_edit->Open(m_panel, record, asChild, true);
    if (m_edit->Saved()) {
        m_dirty = true;
        fillInfo();
    }
}

void TPdtCtrlFrm::editNode()
{
    ProductTreeNode *selected = m_panel->SelectedNode();
    if (!selected || selected->IsRoot()) {
        warn(this, QStringLiteral("请先选择您要修改的节点！"));
        return;
    }
    // The record is handed to the edit window, and the information panel is refilled afterwards
    // whether or not the edit was saved.
    m_edit->Open(m_panel, selected->Info, false, false);
    fillInfo();
    if (m_edit->Saved())
        m_dirty = true;
}

void TPdtCtrlFrm::deleteNode()
{
    ProductTreeNode *selected = m_panel->SelectedNode();
    if (!selected || selected->IsRoot()) {
        warn(this, QStringLiteral("请先选择您要删除的节点！"));
        return;
    }
    const QString question = selected->Info.SortFlg
        ? QStringLiteral("确认删除此类别吗？此操作将删除此类别下所有子节点!")
        : QStringLiteral("确认删除此商品信息吗？");
    // The user confirms before the stock check runs, so a refusal because of stock comes after the
    // confirmation.
    if (!MessageSeam::Current().Question(this, question, QStringLiteral("确认删除")))
        return;
    // For a category, any product in its subtree with stock blocks the deletion.
    if (m_panel->Tree().NodeInStock(selected)) {
        warn(this, QStringLiteral("此节点信息已经在库存中使用,不能被删除!"));
        return;
    }
    m_dirty = true;
    m_panel->DeleteSelectedNode();
}

void TPdtCtrlFrm::moveNode(bool up)
{
    // A move that is refused, such as the first child moved up, changes nothing and leaves m_dirty
    // as it was.
    if (up ? m_panel->MoveNodeUp() : m_panel->MoveNodeDown())
        m_dirty = true;
}

// Turns each outcome of the panel's save into a message. Only Saved returns true. ChangedElsewhere
// also replaces the edited copy with the reloaded master.
bool TPdtCtrlFrm::SaveTree()
{
    ProductTree::SaveResult result;
    try {
        result = m_panel->SaveTree();
    } catch (const DbError &e) {
        // The tree rolls back before throwing DbError, so nothing was written and the edits stay
        // in the panel.
        warn(this, SaveRefusalText(e));
        return false;
    }
    if (result == ProductTree::SaveResult::BadFolderName) {
        warn(this, m_panel->Tree().FolderNameRefusal());
        return false;
    }
    if (result == ProductTree::SaveResult::CodeInUse) {
        warn(this, QStringLiteral("有商品在修改期间已经产生库存或出入库记录,不能修改其编码或删除,本次修改没有保存!"));
        return false;
    }
    if (result == ProductTree::SaveResult::ChangedElsewhere) {
        warn(this, QStringLiteral("商品树已经在其他电脑上被修改并保存,本次修改不能保存!"
                                  "已重新载入最新的商品树,请在此基础上重新修改。"));
        // The master is reloaded from the table and the panel takes it, which drops the edits.
        // Clearing m_dirty is what makes done keep the window open after this refusal.
        ProductTree::ReloadMaster();
        m_panel->RefreshFromMaster();
        m_dirty = false;
        return false;
    }
    // The master takes the saved tree and raises its version. The panel records that version, so
    // its copy counts as matching the master.
    const std::shared_ptr<ProductTree> master = ProductTree::LoadMaster();
    master->TakeSavedCopy(m_panel->Tree());
    m_panel->SetCopiedVersion(master->TreeVersion());
    MessageSeam::Current().Information(this, QStringLiteral("保存成功!"));
    m_dirty = false;
    return true;
}

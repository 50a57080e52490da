/*
 * Adds or changes one node of a tree panel's product tree. Prepare fills the fields from a
 * PdtDefineInfo record, names the dialog after the kind (category when SortFlg is set, product
 * otherwise) and hides the style binding frame for categories. Open then runs it modally. Style
 * groups are copied from the cached list of all groups into the bound list, with each item
 * carrying its id and code in item roles. onConfirm checks the name and code, asks the panel to
 * update the selected node or add a child or sibling, and marks the dialog saved before accepting.
 */
#include "TPdtEditFrm.h"

#include "CataloguePanels.h"
#include "CommonInfo.h"
#include "ErrorGuard.h"
#include "FollowMinimise.h"
#include "InputChecks.h"
#include "MessageSeam.h"
#include "ProductTree.h"
#include "StyleInfo.h"
#include "TMyButton1.h"
#include "TPdtTreeFrm.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {
constexpr int kWidth = 470;
constexpr int kBindingTop = 180;
constexpr int kBindingHeight = 210;
// The buttons sit 10 pixels below the binding frame: 180 + 210 + 10 = 400.
constexpr int kButtonsTop = kBindingTop + kBindingHeight + 10;
constexpr int kButtonHeight = 30;

// Each style group item keeps its id and code in these roles and its name as the item text, so
// groupOf can rebuild all three from the item alone.
constexpr int kIdRole = Qt::UserRole;
constexpr int kCodeRole = Qt::UserRole + 1;

QListWidgetItem *groupItem(const StyleInfo &s)
{
    auto *item = new QListWidgetItem(s.StyleName);
    item->setData(kIdRole, s.Id);
    item->setData(kCodeRole, s.StyleCode);
    return item;
}

// Only Id, StyleCode and StyleName come back; any other StyleInfo field keeps its default value.
StyleInfo groupOf(const QListWidgetItem *item)
{
    StyleInfo s;
    s.Id = item->data(kIdRole).toInt();
    s.StyleCode = item->data(kCodeRole).toString();
    s.StyleName = item->text();
    return s;
}

void warn(QWidget *parent, const QString &text)
{
    MessageSeam::Current().Warning(parent, text);
}
} // namespace

TPdtEditFrm::TPdtEditFrm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TPdtEditFrm"));
    setWindowFlag(Qt::WindowMinimizeButtonHint, true);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    m_header = new QLabel(this);
    m_header->setObjectName(QStringLiteral("lblHeader"));
    m_header->setGeometry(0, 0, kWidth, 38);
    m_header->setIndent(14);
    m_header->setStyleSheet(QStringLiteral(
        "background: rgb(34, 82, 151); color: white; font-weight: bold; font-size: 15px;"));

    // The name and code captions start empty because Prepare sets them by kind, for example "商品名称"
    // or "类别名称".
    m_nameLabel = CataloguePanels::FieldLabel(this, QString(), QRect(10, 52, 72, 24));
    m_nameLabel->setObjectName(QStringLiteral("lblName"));
    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("edtName"));
    m_name->setGeometry(90, 52, 220, 24);
    // Without this filter, eventFilter would never see the name field's key presses, and forbidden
    // characters could be typed.
    m_name->installEventFilter(this);

    m_codeLabel = CataloguePanels::FieldLabel(this, QString(), QRect(10, 84, 72, 24));
    m_codeLabel->setObjectName(QStringLiteral("lblCode"));
    m_code = new QLineEdit(this);
    m_code->setObjectName(QStringLiteral("edtCode"));
    m_code->setGeometry(90, 84, 220, 24);
    m_autoCode = new QCheckBox(QStringLiteral("自动生成"), this);
    m_autoCode->setObjectName(QStringLiteral("chkAutoCode"));
    m_autoCode->setGeometry(322, 84, 120, 24);

    CataloguePanels::FieldLabel(this, QStringLiteral("附加说明:"), QRect(10, 116, 72, 24));
    m_rem = new QPlainTextEdit(this);
    m_rem->setObjectName(QStringLiteral("memRem"));
    m_rem->setGeometry(90, 116, 364, 56);

    m_binding = CataloguePanels::HeaderedFrame(this, QStringLiteral("规格绑定"),
                                               QRect(10, kBindingTop, kWidth - 20, kBindingHeight),
                                               QStringLiteral("pnlBinding"));
    auto *boundLabel = new QLabel(QStringLiteral("当前商品包含的规格组"), m_binding);
    boundLabel->setGeometry(10, 32, 170, 20);
    m_bound = new QListWidget(m_binding);
    m_bound->setObjectName(QStringLiteral("lstBoundStyles"));
    m_bound->setAccessibleName(QStringLiteral("当前商品包含的规格组"));
    m_bound->setGeometry(10, 54, 160, 146);
    auto *allLabel = new QLabel(QStringLiteral("所有定义的规格组"), m_binding);
    allLabel->setGeometry(280, 32, 160, 20);
    m_all = new QListWidget(m_binding);
    m_all->setObjectName(QStringLiteral("lstAllStyles"));
    m_all->setAccessibleName(QStringLiteral("所有定义的规格组"));
    m_all->setGeometry(280, 54, 160, 146);
    auto *bind = TMyButton1::Create(m_binding, QStringLiteral("<-绑定到商品"), QStringLiteral("btnBind"),
                                    QRect(177, 84, 96, 28));
    auto *unbind = TMyButton1::Create(m_binding, QStringLiteral("移除绑定->"), QStringLiteral("btnUnbind"),
                                      QRect(177, 128, 96, 28));

    m_confirm = TMyButton1::Create(this, QStringLiteral("确认添加"), QStringLiteral("btnConfirm"),
                                   QRect(250, kButtonsTop, 96, kButtonHeight));
    m_cancel = TMyButton1::Create(this, QStringLiteral("取消返回"), QStringLiteral("btnCancel"),
                                  QRect(358, kButtonsTop, 96, kButtonHeight));

    connect(m_autoCode, &QCheckBox::toggled, this, &TPdtEditFrm::onAutoCode);
    // The bind, unbind and confirm actions run inside GuardAction. Cancel goes straight to reject,
    // which leaves Saved() false.
    connect(bind, &QPushButton::clicked, this, [this] { GuardAction(this, [this] { onBind(); }); });
    connect(unbind, &QPushButton::clicked, this, [this] { GuardAction(this, [this] { onUnbind(); }); });
    connect(m_confirm, &QPushButton::clicked, this, [this] { GuardAction(this, [this] { onConfirm(); }); });
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);

    // Until Prepare runs, the dialog has the product layout with the binding frame shown.
    layoutForKind(true);
}

TPdtEditFrm::~TPdtEditFrm() = default;

const QString &TPdtEditFrm::ForbiddenNameCharacters()
{
    static const QString chars = QStringLiteral("\"*/:<>?\\|");
    return chars;
}

QString TPdtEditFrm::ForbiddenNameMessage()
{
    return QStringLiteral("抱歉,商品名称中不能包含/:*?") + QLatin1Char('"')
        + QStringLiteral("<>|这些字符,因为商品图片目录以商品名称命名!");
}

QString TPdtEditFrm::ForbiddenCodeMessage()
{
    return QStringLiteral("抱歉,编码中不能包含/\\:*?") + QLatin1Char('"')
        + QStringLiteral("<>|这些字符或\"..\",因为商品图片目录以编码命名!");
}

// With a product, the buttons stay at 400 and the dialog is 400 + 30 + 12 = 442 high. With a
// category, the frame's 210 is dropped, so the buttons move to 190 and the height becomes 232.
void TPdtEditFrm::layoutForKind(bool isProduct)
{
    m_binding->setVisible(isProduct);
    const int top = isProduct ? kButtonsTop : kButtonsTop - kBindingHeight;
    CataloguePanels::SetPictureGeometry(m_confirm, QRect(250, top, 96, kButtonHeight));
    CataloguePanels::SetPictureGeometry(m_cancel, QRect(358, top, 96, kButtonHeight));
    setFixedSize(kWidth, top + kButtonHeight + 12);
}

void TPdtEditFrm::refreshAllGroups()
{
    const CommonInfo::StyleGroupList &groups = CommonInfo::GetInstance().StyleGroups();
    // A rebuilt cache holds new records, so comparing the pointers tells
    // whether it was rebuilt since the list was filled.
    if (m_groupsFilled && groups == m_filledGroups)
        return;
    // The list is cleared before it is refilled, so groups left from the previous fill are not
    // listed twice.
    m_all->clear();
    for (const std::shared_ptr<StyleInfo> &s : groups)
        m_all->addItem(groupItem(*s));
    m_filledGroups = groups;
    m_groupsFilled = true;
}

// Every per-record field is reset here, including m_saved, so one dialog object can be prepared
// again for each node.
void TPdtEditFrm::Prepare(TPdtTreeFrm *panel, const PdtDefineInfo &record, bool asChild, bool isNew)
{
    m_panel = panel;
    m_record = record;
    m_asChild = asChild;
    m_isNew = isNew;

    refreshAllGroups();
    // SortFlg marks a category, and only products get the binding frame.
    layoutForKind(!record.SortFlg);
    m_bound->clear();
    // A new node starts with no bound groups, even if the record passed in lists some Styles.
    if (isNew) {
        CataloguePanels::SetPictureCaption(m_confirm, QStringLiteral("确认添加"));
    } else {
        CataloguePanels::SetPictureCaption(m_confirm, QStringLiteral("确认修改"));
        for (const StyleInfo &s : record.Styles)
            m_bound->addItem(groupItem(s));
    }

    m_kind = record.SortFlg ? QStringLiteral("类别") : QStringLiteral("商品");
    m_header->setText((isNew ? QStringLiteral("新增") : QStringLiteral("修改")) + m_kind
                      + QStringLiteral("信息"));
    setWindowTitle(m_kind + QStringLiteral("信息"));
    m_nameLabel->setText(m_kind + QStringLiteral("名称"));
    m_codeLabel->setText(m_kind + QStringLiteral("编码"));
    // The stored value "0" stands for no name, and then the placeholder "新商品名称" or "新类别名称" is
    // kept. Remarks treat "0" the same way.
    m_name->setText(QStringLiteral("新") + m_kind + QStringLiteral("名称"));
    if (record.Pdt_Name != QLatin1String("0"))
        m_name->setText(record.Pdt_Name);
    m_rem->clear();
    if (record.Rem != QLatin1String("0"))
        m_rem->setPlainText(record.Rem);
    m_code->setText(record.PdtCode);
    // The record's code is remembered so the auto-code box can restore it later.
    m_proposedCode = record.PdtCode;
    // Applies the current check state to the freshly set code, replacing the text and locking the
    // field when the box is checked.
    onAutoCode(m_autoCode->isChecked());
    m_saved = false;
}

void TPdtEditFrm::Open(TPdtTreeFrm *panel, const PdtDefineInfo &record, bool asChild, bool isNew)
{
    Prepare(panel, record, asChild, isNew);
    exec();
}

void TPdtEditFrm::onAutoCode(bool checked)
{
    // Unchecking the box leaves whatever code is shown and makes the field editable again.
    if (checked)
        m_code->setText(m_proposedCode);
    m_code->setReadOnly(checked);
    m_code->setEnabled(!checked);
}

void TPdtEditFrm::onBind()
{
    // Bind copies the item rather than moving it, so the group stays in the list of all groups.
    const QListWidgetItem *chosen = m_all->currentItem();
    if (!chosen)
        return;
    const int id = chosen->data(kIdRole).toInt();
    // Duplicates are found by id. Binding a group whose id is already bound gives a warning and
    // adds nothing.
    for (int i = 0; i < m_bound->count(); ++i) {
        if (m_bound->item(i)->data(kIdRole).toInt() == id) {
            warn(this, QStringLiteral("该规格已经存在!"));
            return;
        }
    }
    m_bound->addItem(groupItem(groupOf(chosen)));
}

void TPdtEditFrm::onUnbind()
{
    // Deleting a QListWidgetItem also removes it from its list. If nothing is selected, nothing
    // happens.
    if (QListWidgetItem *chosen = m_bound->currentItem())
        delete chosen;
}

void TPdtEditFrm::onConfirm()
{
    QList<StyleInfo> styles;
    for (int i = 0; i < m_bound->count(); ++i)
        styles << groupOf(m_bound->item(i));

    const QString name = m_name->text().trimmed();
    // A name that is empty after trimming, or is "0", is refused.
    if (name.isEmpty() || name == QLatin1String("0")) {
        warn(this, m_kind + QStringLiteral("名称不能为空!"));
        return;
    }
    // Pasted text never passed the key check.
    if (InputChecks::BreaksFolderName(name)) {
        warn(this, ForbiddenNameMessage());
        return;
    }

    const QString code = m_code->text().trimmed();
    // "0" means no code here as everywhere ("0" asks for every style group).
    if ((!m_autoCode->isChecked() && code.isEmpty()) || code == QLatin1String("0")) {
        warn(this, m_kind + QStringLiteral("编码不能为空!"));
        return;
    }
    // The code, like the name, names the picture folder.
    if (ProductTree::CodeBreaksFolder(code)) {
        warn(this, ForbiddenCodeMessage());
        return;
    }
    ProductTree &tree = m_panel->Tree();
    // A new node has no node of its own, so CodeInUse compares the code against the whole tree. An
    // existing node is passed so that its own code does not count as taken.
    const ProductTreeNode *node = m_isNew ? nullptr : m_panel->SelectedNode();
    // The CodeFixed check applies only when an existing node's code actually changes. Keeping the
    // stored code is always allowed.
    if (node && code != node->StoredCode() && tree.CodeFixed(node)) {
        warn(this, QStringLiteral("此商品已经有库存或出入库记录,不能修改商品编码!"));
        return;
    }
    if (tree.CodeInUse(code, node)) {
        warn(this, QStringLiteral("此") + m_kind + QStringLiteral("编码已经存在,请输入不同的") + m_kind
                 + QStringLiteral("编码!"));
        return;
    }

    const QString rem = m_rem->toPlainText();
    if (!m_isNew)
        m_panel->UpdateNode(name, name, code, rem, styles);
    else if (m_asChild)
        m_panel->AddChildNode(name, name, code, rem, m_record.SortFlg, styles);
    else
        m_panel->AddSiblingNode(name, name, code, rem, m_record.SortFlg, styles);
    // The flag is set before accept, so Saved() is true once exec has returned.
    m_saved = true;
    accept();
}

bool TPdtEditFrm::eventFilter(QObject *watched, QEvent *event)
{
    // Only key presses in the name field are checked. For example, typing ':' shows the warning,
    // and returning true drops the key so the character never reaches the field.
    if (watched == m_name && event->type() == QEvent::KeyPress) {
        const QString typed = static_cast<QKeyEvent *>(event)->text();
        for (const QChar c : typed) {
            if (ForbiddenNameCharacters().contains(c)) {
                warn(this, ForbiddenNameMessage());
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TPdtEditFrm::changeEvent(QEvent *event)
{
    // FollowMinimise sees the event before the base class handles it.
    FollowMinimise(this, event);
    QDialog::changeEvent(event);
}

/*
 * Keeps an editable copy of all permission groups and writes the changed ones back on demand.
 * loadGroups fills m_groups and the list. Selecting a row calls showGroup, which puts that group's
 * flags and name into the boxes. Name edits and box toggles write straight into the selected entry
 * of m_groups and clear its Saved flag, and SaveGroups later stores every entry still unsaved.
 * m_loading suppresses that write-back while code sets the boxes, and every close path passes
 * through done, which saves first.
 */
#include "TAuthEditFrm.h"

#include "ErrorGuard.h"
#include "FollowMinimise.h"
#include "MessageSeam.h"
#include "PanelPieces.h"
#include "PictureToolbar.h"
#include "SysDao.h"
#include "TAuthNewFrm.h"
#include "TMyButton1.h"

#include <QCheckBox>
#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QShowEvent>
#include <QSignalBlocker>

namespace {
constexpr int kGap = 6;
constexpr int kListWidth = 170;
constexpr int kOpsWidth = 200;
constexpr int kBoxLeft = 10;
constexpr int kBoxTop = 10;
constexpr int kBoxWidth = 16;
constexpr int kLabelLeft = 28;

// The panel of the boxes in view mode (an inactive caption's gradient) and
// the name box in view mode (sky blue).
const QColor kViewPanel(215, 228, 242);
const QColor kSkyBlue(166, 202, 240);

const QString kBuiltInChange = QStringLiteral("系统权限组不能被修改!");
const QString kBuiltInDelete = QStringLiteral("系统权限组不能被删除!");
const QString kGroupInUse = QStringLiteral("此权限组中还有用户,不能删除!");
const QString kDiscardEdits =
    QStringLiteral("权限组的修改没有保存成功,确定放弃这些修改并关闭窗口吗?");

// newGroup gives every added group AuthGroupId -1; editGroup and deleteGroup refuse any group
// without it.
bool isUserDefined(const AuthGroupInfo &g)
{
    return g.AuthGroupId == -1;
}

// The background of a panel or box in every state; a disabled box keeps
// its text readable.
void setBackground(QWidget *w, const QColor &colour)
{
    // Both roles are set because the panel paints with Window and the line edit with Base.
    QPalette p = w->palette();
    p.setColor(QPalette::Window, colour);
    p.setColor(QPalette::Base, colour);
    p.setColor(QPalette::Disabled, QPalette::Text, Qt::black);
    w->setPalette(p);
}
} // namespace

TAuthEditFrm::TAuthEditFrm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TAuthEditFrm"));
    setWindowTitle(QStringLiteral("系统权限组管理"));
    setWindowFlag(Qt::WindowMinimizeButtonHint, true);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    auto *toolbar = new PictureToolbar(this);
    QAbstractButton *save =
        toolbar->AddPicture(PictureToolbar::Art::Save, QStringLiteral("保存"), QStringLiteral("tbSave"));
    QAbstractButton *close =
        toolbar->AddPicture(PictureToolbar::Art::Close, QStringLiteral("退出"), QStringLiteral("tbClose"));
    connect(save, &QAbstractButton::clicked, this, [this] { GuardAction(this, [this] { SaveGroups(); }); });
    // Closing saves first (see done).
    connect(close, &QAbstractButton::clicked, this, &QDialog::reject);

    QStringList labels;
    // If the read throws, labels stays empty and the padding below gives every box an empty
    // caption.
    GuardAction(this, [&labels] {
        SysDao dao;
        labels = PermissionLabels(dao.GetCodes(QStringLiteral("AuthType")));
    });
    // Padding to PermissionCount keeps labels.at(i) valid for every box created below.
    while (labels.size() < LoginInfo::PermissionCount)
        labels << QString();

    // The rows of boxes follow the font, so no label is cut.
    const QFontMetrics metrics(font());
    // Example: a font 17 pixels high gives a pitch of 19, so row i starts at 10+19i and row 2 at
    // 48. Any font under 13 pixels high still gets 15.
    const int pitch = qMax(15, metrics.height() + 2);
    int labelWidth = 120;
    for (const QString &label : labels)
        labelWidth = qMax(labelWidth, metrics.horizontalAdvance(label) + 8);
    const int top = toolbar->height() + kGap;
    const int boxesHeight = kBoxTop + LoginInfo::PermissionCount * pitch + kBoxTop;
    // The list panel and the box panel share this height: the header, 2 pixels above and below,
    // and the box area.
    const int panelHeight = PanelPieces::HeaderHeight + 2 + boxesHeight + 2;
    const int boxesWidth = kLabelLeft + labelWidth + 10;

    // 权限组列表
    QFrame *listPanel = PanelPieces::HeaderedFrame(this, QStringLiteral("权限组列表"),
                                                   QRect(kGap, top, kListWidth, panelHeight),
                                                   QStringLiteral("pnlGroups"));
    m_list = new QListWidget(listPanel);
    m_list->setObjectName(QStringLiteral("lstGroups"));
    m_list->setAccessibleName(QStringLiteral("权限组列表"));
    m_list->setGeometry(2, PanelPieces::HeaderHeight + 2, kListWidth - 4,
                        panelHeight - PanelPieces::HeaderHeight - 4);

    // 基本操作
    const int opsLeft = kGap + kListWidth + kGap;
    const int opsHeight = PanelPieces::HeaderHeight + 200;
    QFrame *ops = PanelPieces::HeaderedFrame(this, QStringLiteral("基本操作"),
                                             QRect(opsLeft, top, kOpsWidth, opsHeight),
                                             QStringLiteral("pnlOperations"));
    auto *nameLabel = new QLabel(QStringLiteral("权限组名称:"), ops);
    nameLabel->setGeometry(10, PanelPieces::HeaderHeight + 10, kOpsWidth - 20, 22);
    m_name = new QLineEdit(ops);
    m_name->setObjectName(QStringLiteral("edtGroupName"));
    m_name->setAccessibleName(QStringLiteral("权限组名称"));
    m_name->setGeometry(10, PanelPieces::HeaderHeight + 34, kOpsWidth - 20, 24);
    nameLabel->setBuddy(m_name);
    const struct
    {
        const char *caption;
        const char *name;
        void (TAuthEditFrm::*action)();
    } operations[] = {
        {"新增自定义权限组", "btnNewGroup", &TAuthEditFrm::newGroup},
        {"修改自定义权限组", "btnEditGroup", &TAuthEditFrm::editGroup},
        {"删除自定义权限组", "btnDeleteGroup", &TAuthEditFrm::deleteGroup},
    };
    int y = PanelPieces::HeaderHeight + 76;
    for (const auto &op : operations) {
        QPushButton *button = TMyButton1::Create(ops, QString::fromUtf8(op.caption), QString::fromLatin1(op.name),
                                                 QRect(20, y, kOpsWidth - 40, 30));
        // The member pointer is copied into the lambda because op lives only for this pass of the
        // loop.
        const auto action = op.action;
        connect(button, &QPushButton::clicked, this,
                [this, action] { GuardAction(this, [this, action] { (this->*action)(); }); });
        y += 40;
    }

    // 权限列表
    const int boxesLeft = opsLeft + kOpsWidth + kGap;
    QFrame *boxes = PanelPieces::HeaderedFrame(this, QStringLiteral("权限列表"),
                                               QRect(boxesLeft, top, boxesWidth + 4, panelHeight),
                                               QStringLiteral("pnlAuthList"));
    m_boxPanel = new QWidget(boxes);
    m_boxPanel->setObjectName(QStringLiteral("pnlAuthBoxes"));
    m_boxPanel->setAutoFillBackground(true);
    m_boxPanel->setGeometry(2, PanelPieces::HeaderHeight + 2, boxesWidth, boxesHeight);
    for (int i = 0; i < LoginInfo::PermissionCount; ++i) {
        const int rowTop = kBoxTop + pitch * i;
        auto *box = new QCheckBox(m_boxPanel);
        box->setObjectName(QStringLiteral("chkAuth%1").arg(i));
        box->setAccessibleName(labels.at(i));
        box->setGeometry(kBoxLeft, rowTop, kBoxWidth, pitch);
        auto *label = new QLabel(labels.at(i), m_boxPanel);
        label->setObjectName(QStringLiteral("lblAuth%1").arg(i));
        label->setGeometry(kLabelLeft, rowTop, labelWidth, pitch);
        label->setBuddy(box);
        // A click on the label ticks its box, as on the box itself.
        label->installEventFilter(this);
        // Every toggle, from the user or from code, reaches boxToggled; code that sets boxes
        // raises m_loading first so the change is not taken as an edit.
        connect(box, &QCheckBox::toggled, this, [this] { GuardAction(this, [this] { boxToggled(); }); });
        m_boxes << box;
        m_labels << label;
    }

    toolbar->setGeometry(0, 0, boxesLeft + boxesWidth + 4 + kGap, toolbar->height());
    setFixedSize(toolbar->width(), top + panelHeight + kGap);

    // The naming dialog is created once and reused; it clears itself each time it opens.
    m_newFrm = new TAuthNewFrm(this);

    // Code that moves the selection blocks this signal and calls showGroup itself, so this handler
    // only sees the user's choices.
    connect(m_list, &QListWidget::currentRowChanged, this,
            [this](int row) { GuardAction(this, [this, row] { showGroup(row); }); });
    // textEdited fires only on typing, not on setText, so code can fill the name box without
    // marking a group changed.
    connect(m_name, &QLineEdit::textEdited, this,
            [this](const QString &text) { GuardAction(this, [this, text] { nameEdited(text); }); });

    GuardAction(this, [this] { loadGroups(); });
}

int TAuthEditFrm::SelectedGroup() const
{
    const int row = m_list->currentRow();
    // The list and m_groups are kept in step, so any row returned is a valid index into m_groups;
    // -1 means no selection.
    return row >= 0 && row < m_groups.size() ? row : -1;
}

// A spontaneous show, such as the window system restoring the minimised window, keeps the current
// groups and selection.
void TAuthEditFrm::showEvent(QShowEvent *event)
{
    // Opening the window reads the groups again (another computer may have
    // changed them), unless it still holds changes that could not be stored.
    if (!event->spontaneous() && !hasUnsavedGroups())
        GuardAction(this, [this] { loadGroups(); });
    QDialog::showEvent(event);
}

void TAuthEditFrm::changeEvent(QEvent *event)
{
    FollowMinimise(this, event);
    QDialog::changeEvent(event);
}

bool TAuthEditFrm::eventFilter(QObject *watched, QEvent *event)
{
    // A left release on the label of an enabled box clicks that box, which toggles it and so
    // reaches boxToggled, and the event is consumed. In view mode the boxes are disabled, so label
    // clicks fall through and change nothing.
    if (event->type() == QEvent::MouseButtonRelease) {
        const int i = m_labels.indexOf(static_cast<QLabel *>(watched));
        if (i >= 0 && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton && m_boxes.at(i)->isEnabled()) {
            m_boxes.at(i)->click();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// accept, reject, Esc and the close box all end here. When GuardAction reports the save as failed,
// the user chooses between staying, which returns before QDialog::done, and leaving, which reloads
// the groups and drops the unsaved entries. A save that only refuses some groups by name still
// counts as done, so the window closes with them unsaved, and the next show keeps them.
void TAuthEditFrm::done(int result)
{
    if (hasUnsavedGroups()) {
        const bool ok = GuardAction(this, [this] { SaveGroups(); });
        // A failed store keeps the changes: the user may stay and try again,
        // or give them up knowingly.
        if (!ok) {
            if (!MessageSeam::Current().Question(this, kDiscardEdits, QStringLiteral("确认关闭")))
                return;
            GuardAction(this, [this] { loadGroups(); });
        }
    }
    QDialog::done(result);
}

bool TAuthEditFrm::hasUnsavedGroups() const
{
    for (const AuthGroupInfo &g : m_groups)
        if (!g.Saved)
            return true;
    return false;
}

void TAuthEditFrm::loadGroups()
{
    SysDao dao;
    // The groups are read in full before anything changes, so a failed read leaves m_groups and
    // the list as they were.
    QList<AuthGroupInfo> groups = dao.LoadAuthGroups();
    {
        // With signals blocked, currentRowChanged cannot reach showGroup while m_groups and the
        // list differ in length.
        const QSignalBlocker block(m_list);
        m_groups = std::move(groups);
        m_list->clear();
        for (const AuthGroupInfo &g : m_groups)
            m_list->addItem(g.AuthGroupName);
    }
    selectGroup(0);
}

void TAuthEditFrm::selectGroup(int row)
{
    {
        const QSignalBlocker block(m_list);
        m_list->setCurrentRow(row);
    }
    // Example: on an empty list setCurrentRow(0) leaves no current row, so SelectedGroup gives -1
    // and a default record is shown.
    showGroup(SelectedGroup());
}

void TAuthEditFrm::showGroup(int row)
{
    // Any row out of range, -1 included, shows a default-constructed group.
    const AuthGroupInfo group = row >= 0 && row < m_groups.size() ? m_groups.at(row) : AuthGroupInfo{};
    const AuthFlags flags = ShowAuthString(group.AuthString);
    // This keeps the setChecked calls from rewriting the group's AuthString and clearing Saved.
    m_loading = true;
    for (int i = 0; i < m_boxes.size(); ++i)
        m_boxes.at(i)->setChecked(flags.at(i));
    m_loading = false;
    setEditMode(false);
    m_name->setText(group.AuthGroupName);
}

void TAuthEditFrm::setEditMode(bool edit)
{
    m_editMode = edit;
    // Edit mode turns the panel and name box white and enables them; view mode tints and disables
    // them, and the palette keeps their text black.
    setBackground(m_boxPanel, edit ? QColor(Qt::white) : kViewPanel);
    for (QCheckBox *box : std::as_const(m_boxes))
        box->setEnabled(edit);
    setBackground(m_name, edit ? QColor(Qt::white) : kSkyBlue);
    m_name->setEnabled(edit);
}

void TAuthEditFrm::newGroup()
{
    // Empty text means the naming dialog was not confirmed; that dialog itself refuses blank
    // names.
    const QString name = m_newFrm->AskName();
    if (name.isEmpty())
        return;
    AuthGroupInfo group;
    // Id -1 makes SaveGroups add the group instead of updating it, and tells deleteGroup that
    // there is no stored record. Saved false keeps it pending until a save.
    group.Id = -1;
    group.AuthGroupId = -1;
    group.AuthGroupName = name;
    group.Saved = false;
    m_groups << group;
    {
        // The row is selected with signals blocked, so showGroup does not run. The boxes are then
        // cleared under m_loading, leaving the new AuthString as built.
        const QSignalBlocker block(m_list);
        m_list->addItem(name);
        m_list->setCurrentRow(m_list->count() - 1);
    }
    m_loading = true;
    for (QCheckBox *box : std::as_const(m_boxes))
        box->setChecked(false);
    m_loading = false;
    m_name->setText(name);
}

void TAuthEditFrm::editGroup()
{
    const int row = SelectedGroup();
    if (row < 0)
        return;
    // A built-in group never enters edit mode, so its boxes and name stay disabled.
    if (!isUserDefined(m_groups.at(row))) {
        MessageSeam::Current().Warning(this, kBuiltInChange);
        return;
    }
    setEditMode(true);
    m_name->setFocus();
}

void TAuthEditFrm::deleteGroup()
{
    const int row = SelectedGroup();
    if (row < 0)
        return;
    // A copy, because the entry is removed from m_groups further down.
    const AuthGroupInfo group = m_groups.at(row);
    if (!isUserDefined(group)) {
        MessageSeam::Current().Warning(this, kBuiltInDelete);
        return;
    }
    SysDao dao;
    // Only a stored group is checked for users and deleted from the database; a group never saved
    // is just dropped from the list. The check comes before the question, so a group with users is
    // refused without asking.
    if (group.Id != -1 && dao.AuthGroupInUse(group.Id)) {
        MessageSeam::Current().Warning(this, kGroupInUse);
        return;
    }
    if (!MessageSeam::Current().Question(this, QStringLiteral("确认删除此权限组吗？"), QStringLiteral("确认删除")))
        return;
    if (group.Id != -1) {
        try {
            dao.DeleteAuthGroup(group.Id);
        } catch (const StaffRefusal &refusal) {
            MessageSeam::Current().Warning(this, refusal.Message());
            return;
        }
    }
    m_groups.removeAt(row);
    {
        const QSignalBlocker block(m_list);
        // takeItem hands the item back without destroying it, hence the delete.
        delete m_list->takeItem(row);
    }
    selectGroup(0);
}

void TAuthEditFrm::nameEdited(const QString &text)
{
    const int row = SelectedGroup();
    // Typing back the kept name changes nothing and leaves Saved as it was. The text is kept
    // untrimmed until a save, and the list item follows each keystroke.
    if (row < 0 || text == m_groups.at(row).AuthGroupName)
        return;
    m_groups[row].AuthGroupName = text;
    m_groups[row].Saved = false;
    m_list->item(row)->setText(text);
}

void TAuthEditFrm::boxToggled()
{
    const int row = SelectedGroup();
    if (m_loading || row < 0)
        return;
    // The whole AuthString is rebuilt from every box in order, not patched for the single toggle.
    AuthFlags flags{};
    for (int i = 0; i < m_boxes.size(); ++i)
        flags[i] = m_boxes.at(i)->isChecked();
    m_groups[row].AuthString = BuildAuthString(flags);
    m_groups[row].Saved = false;
}

bool TAuthEditFrm::SaveGroups()
{
    SysDao dao;
    bool stored = false;
    // Groups are stored one at a time in list order. A refused group is reported and skipped while
    // the rest are still stored. Groups stored before a DbError stays marked Saved.
    for (int i = 0; i < m_groups.size(); ++i) {
        AuthGroupInfo &group = m_groups[i];
        if (group.Saved)
            continue;
        const QString name = group.AuthGroupName.trimmed();
        // The position is 1-based: the third group of the list is reported as "第3组".
        const QString position = QString::number(i + 1);
        if (name.isEmpty()) {
            MessageSeam::Current().Warning(
                this, QStringLiteral("第") + position + QStringLiteral("组权限组名称不能为空,此组保存失败!"));
            continue;
        }
        // A name is refused when any other group of the list carries it, and
        // when a stored group other than this one still does (a group renamed
        // in the list but not stored yet keeps its old name in the database).
        bool duplicate = false;
        for (int j = 0; j < m_groups.size() && !duplicate; ++j)
            duplicate = j != i && m_groups.at(j).AuthGroupName.trimmed() == name;
        // Example: group 5 is renamed from A to B while group 7, stored as B, is renamed to C in
        // the list. The list check passes, but the database still gives B to 7. If 7 comes first
        // in the list it is stored first and 5 follows in the same pass; if 5 comes first it is
        // refused, and a second save stores it.
        if (!duplicate) {
            const int owner = dao.GetAuthGroupIdByName(name);
            duplicate = owner != -1 && owner != group.Id;
        }
        if (duplicate) {
            MessageSeam::Current().Warning(
                this, QStringLiteral("第") + position + QStringLiteral("组权限组名称重复,此组保存失败!"));
            continue;
        }
        if (group.Id == -1) {
            dao.AddAuthGroup(name, group.AuthString);
            // Looking the new group up by its name gives it its Id, so later saves update it
            // instead of adding it again.
            group.Id = dao.GetAuthGroupIdByName(name);
        } else {
            dao.UpdateAuthGroup(group.Id, name, group.AuthString);
        }
        // The trimmed name replaces the typed one in the record, the list and, for the selected
        // group, the name box. setText there does not emit textEdited, so Saved stays true.
        group.AuthGroupName = name;
        group.Saved = true;
        m_list->item(i)->setText(name);
        if (i == SelectedGroup() && m_name->text() != name)
            m_name->setText(name);
        stored = true;
    }
    // A single notice covers the whole save. It appears only when something was stored, so a save
    // in which every group was refused ends with just the warnings.
    if (stored)
        MessageSeam::Current().Information(this, QStringLiteral("操作信息已保存!"));
    return stored;
}

/*
 * Builds a dialog to edit style groups and the values within each group. The group list is filled
 * from CommonInfo's cached groups and the value list is filled from m_dao for the selected group;
 * each list item keeps its record id in kIdRole. Every add, rename and delete is written through
 * m_dao; group changes then rebuild the CommonInfo cache before the list is refilled. Refills
 * block list signals, so callers must call onGroupChosen, onValueChosen or showSelectedNames
 * afterwards to keep the name fields and the value list in step. Every handler runs through
 * GuardAction.
 */
#include "TStyleEditFrm.h"

#include "CataloguePanels.h"
#include "CommonInfo.h"
#include "ErrorGuard.h"
#include "FollowMinimise.h"
#include "MessageSeam.h"
#include "PdtStyleDao.h"
#include "TMyButton1.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QShowEvent>

namespace {
// Role holding the group or value id in each list item.
constexpr int kIdRole = Qt::UserRole;

void warn(QWidget *parent, const QString &text)
{
    MessageSeam::Current().Warning(parent, text);
}

QLineEdit *nameField(QWidget *parent, const QString &objectName, int top)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(objectName);
    edit->setGeometry(14, top, 150, 28);
    return edit;
}

QListWidget *listIn(QWidget *frame, const QString &objectName, const QString &accessibleName)
{
    auto *list = new QListWidget(frame);
    list->setObjectName(objectName);
    list->setAccessibleName(accessibleName);
    // Fills the frame below its header with an 8-pixel margin, e.g. a 300x248 frame gives a list
    // 284 wide and 248 - HeaderHeight - 16 high.
    list->setGeometry(8, CataloguePanels::HeaderHeight + 8, frame->width() - 16,
                      frame->height() - CataloguePanels::HeaderHeight - 16);
    return list;
}

void selectRow(QListWidget *list, int row)
{
    // An empty list keeps no current row, so the id getters return -1.
    if (list->count() == 0)
        return;
    // Clamps the row, e.g. row 5 in a list of 3 selects row 2 and -1 selects row 0.
    list->setCurrentRow(qBound(0, row, list->count() - 1));
}
} // namespace

TStyleEditFrm::TStyleEditFrm(QWidget *parent) : QDialog(parent), m_dao(std::make_unique<PdtStyleDao>())
{
    setObjectName(QStringLiteral("TStyleEditFrm"));
    setWindowTitle(QStringLiteral("规格编辑"));
    setWindowFlag(Qt::WindowMinimizeButtonHint, true);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setFixedSize(644, 528);

    QFrame *groupsFrame = CataloguePanels::HeaderedFrame(this, QStringLiteral("所有规格组列表"),
                                                         QRect(10, 10, 300, 248), QStringLiteral("pnlGroups"));
    m_groups = listIn(groupsFrame, QStringLiteral("lstGroups"), QStringLiteral("所有规格组列表"));
    QFrame *valuesFrame = CataloguePanels::HeaderedFrame(this, QStringLiteral("各规格组包含的所有规格"),
                                                         QRect(10, 268, 300, 250), QStringLiteral("pnlValues"));
    m_values = listIn(valuesFrame, QStringLiteral("lstValues"), QStringLiteral("各规格组包含的所有规格"));

    QFrame *groupOps = CataloguePanels::HeaderedFrame(this, QStringLiteral("规格组列表基本操作"),
                                                      QRect(320, 10, 314, 248), QStringLiteral("pnlGroupOps"));
    m_newGroup = nameField(groupOps, QStringLiteral("edtNewGroup"), 48);
    auto *addGroup = TMyButton1::Create(groupOps, QStringLiteral("增加新规格组"), QStringLiteral("btnAddGroup"),
                                        QRect(174, 46, 128, 32));
    m_groupName = nameField(groupOps, QStringLiteral("edtGroupName"), 112);
    auto *renameGroup = TMyButton1::Create(groupOps, QStringLiteral("修改此规格组名称"),
                                           QStringLiteral("btnRenameGroup"), QRect(174, 110, 128, 32));
    auto *deleteGroup = TMyButton1::Create(groupOps, QStringLiteral("删除此规格组"), QStringLiteral("btnDeleteGroup"),
                                           QRect(174, 174, 128, 32));

    QFrame *valueOps = CataloguePanels::HeaderedFrame(this, QStringLiteral("规格列表基本操作"),
                                                      QRect(320, 268, 314, 250), QStringLiteral("pnlValueOps"));
    m_newValue = nameField(valueOps, QStringLiteral("edtNewValue"), 48);
    auto *addValue = TMyButton1::Create(valueOps, QStringLiteral("增加新规格"), QStringLiteral("btnAddValue"),
                                        QRect(174, 46, 128, 32));
    m_valueName = nameField(valueOps, QStringLiteral("edtValueName"), 112);
    auto *renameValue = TMyButton1::Create(valueOps, QStringLiteral("修改此规格名称"),
                                           QStringLiteral("btnRenameValue"), QRect(174, 110, 128, 32));
    auto *deleteValue = TMyButton1::Create(valueOps, QStringLiteral("删除此规格"), QStringLiteral("btnDeleteValue"),
                                           QRect(174, 174, 128, 32));

    // Makes a slot that runs the given member function through GuardAction.
    auto guarded = [this](void (TStyleEditFrm::*action)()) {
        return [this, action] { GuardAction(this, [this, action] { (this->*action)(); }); };
    };
    connect(addGroup, &QPushButton::clicked, this, guarded(&TStyleEditFrm::addGroup));
    connect(renameGroup, &QPushButton::clicked, this, guarded(&TStyleEditFrm::renameGroup));
    connect(deleteGroup, &QPushButton::clicked, this, guarded(&TStyleEditFrm::deleteGroup));
    connect(addValue, &QPushButton::clicked, this, guarded(&TStyleEditFrm::addValue));
    connect(renameValue, &QPushButton::clicked, this, guarded(&TStyleEditFrm::renameValue));
    connect(deleteValue, &QPushButton::clicked, this, guarded(&TStyleEditFrm::deleteValue));
    connect(m_groups, &QListWidget::currentRowChanged, this, guarded(&TStyleEditFrm::onGroupChosen));
    connect(m_values, &QListWidget::currentRowChanged, this, guarded(&TStyleEditFrm::onValueChosen));

    GuardAction(this, [this] {
        fillGroups(0);
        // Called by hand because fillGroups blocks the list's signals.
        onGroupChosen();
    });
}

TStyleEditFrm::~TStyleEditFrm() = default;

void TStyleEditFrm::showEvent(QShowEvent *event)
{
    // Restoring a minimised window shows it again; only opening it starts
    // afresh: the new-name fields empty, the name fields showing the names of
    // the selected group and value as they are stored now.
    if (!event->spontaneous()) {
        m_newGroup->clear();
        m_newValue->clear();
        GuardAction(this, [this] {
            const int group = selectedGroupId();
            const int valueRow = m_values->currentRow();
            fillGroups(m_groups->currentRow());
            // The group row is kept by position; the value row is kept only when that position
            // still holds the same group id, otherwise the first value is selected.
            fillValues(selectedGroupId() == group ? valueRow : 0);
            showSelectedNames();
        });
    }
    QDialog::showEvent(event);
}

void TStyleEditFrm::changeEvent(QEvent *event)
{
    // Runs on every change event before the default handling.
    FollowMinimise(this, event);
    QDialog::changeEvent(event);
}

void TStyleEditFrm::fillGroups(int row)
{
    // Blocked so that clearing and refilling do not run onGroupChosen part way through; the caller
    // syncs afterwards.
    const QSignalBlocker block(m_groups);
    m_groups->clear();
    for (const std::shared_ptr<StyleInfo> &s : CommonInfo::GetInstance().StyleGroups()) {
        auto *item = new QListWidgetItem(s->StyleName, m_groups);
        item->setData(kIdRole, s->Id);
    }
    selectRow(m_groups, row);
}

void TStyleEditFrm::fillValues(int row)
{
    const QSignalBlocker block(m_values);
    m_values->clear();
    // With no group selected (-1) the value list stays empty.
    const int groupId = selectedGroupId();
    if (groupId != -1) {
        for (const StyleAttrInfo &v : m_dao->ValuesOfStyle(groupId)) {
            auto *item = new QListWidgetItem(v.ItemName, m_values);
            item->setData(kIdRole, v.Id);
        }
    }
    selectRow(m_values, row);
}

int TStyleEditFrm::selectedGroupId() const
{
    const QListWidgetItem *item = m_groups->currentItem();
    // -1 when no group is current.
    return item ? item->data(kIdRole).toInt() : -1;
}

int TStyleEditFrm::selectedValueId() const
{
    const QListWidgetItem *item = m_values->currentItem();
    return item ? item->data(kIdRole).toInt() : -1;
}

void TStyleEditFrm::onGroupChosen()
{
    const QListWidgetItem *group = m_groups->currentItem();
    m_groupName->setText(group ? group->text() : QString());
    // Choosing a group always starts its value list at the first value.
    fillValues(0);
    onValueChosen();
}

void TStyleEditFrm::onValueChosen()
{
    const QListWidgetItem *value = m_values->currentItem();
    m_valueName->setText(value ? value->text() : QString());
}

// Like onGroupChosen but without refilling the values, so the current value row is kept.
void TStyleEditFrm::showSelectedNames()
{
    const QListWidgetItem *group = m_groups->currentItem();
    m_groupName->setText(group ? group->text() : QString());
    onValueChosen();
}

void TStyleEditFrm::addGroup()
{
    const QString name = m_newGroup->text().trimmed();
    if (name.isEmpty()) {
        warn(this, QStringLiteral("规格组名称不能为空!"));
        return;
    }
    // Names must be unique across groups; the check is made in the database, not the list.
    if (m_dao->GroupIdByName(name) != -1) {
        warn(this, QStringLiteral("此规格组名称已经存在!"));
        return;
    }
    m_dao->AddGroup(name);
    // The new-name field keeps its text after the add.
    refillGroupsKeepingRow();
}

void TStyleEditFrm::renameGroup()
{
    if (m_groups->count() == 0)
        return;
    const QString name = m_groupName->text().trimmed();
    if (name.isEmpty()) {
        warn(this, QStringLiteral("规格组名称不能为空!"));
        return;
    }
    // Any group with this name blocks the rename, the selected group included.
    if (m_dao->GroupIdByName(name) != -1) {
        warn(this, QStringLiteral("此规格组名称已经存在!"));
        return;
    }
    m_dao->RenameGroup(selectedGroupId(), name);
    refillGroupsKeepingRow();
    // Reloads the name field from the refilled list, so it shows the name as stored.
    showSelectedNames();
}

void TStyleEditFrm::refillGroupsKeepingRow()
{
    const int before = selectedGroupId();
    // Must come before fillGroups, which reads the cache.
    CommonInfo::GetInstance().RebuildStyleGroups();
    // The row is kept by position, not by id.
    fillGroups(m_groups->currentRow());
    // The first group added to an empty list becomes the selected one.
    if (selectedGroupId() != before)
        onGroupChosen();
}

void TStyleEditFrm::deleteGroup()
{
    if (m_groups->count() == 0)
        return;
    if (!MessageSeam::Current().Question(this, QStringLiteral("确认删除此规格组吗？"), QStringLiteral("确认删除")))
        return;
    // Read after the question, so the id is that of the group still selected when the user
    // answered.
    const int id = selectedGroupId();
    if (m_dao->GroupInUse(id)) {
        warn(this, QStringLiteral("此规格组已经被使用,不能被删除!"));
        return;
    }
    // The values of the group are removed along with it; then the first group is selected and its
    // values shown.
    m_dao->DeleteGroupWithValues(id);
    CommonInfo::GetInstance().RebuildStyleGroups();
    fillGroups(0);
    onGroupChosen();
}

void TStyleEditFrm::addValue()
{
    // A value needs a selected group; a non-empty group list always has a current row after
    // selectRow.
    if (m_groups->count() == 0)
        return;
    const QString name = m_newValue->text().trimmed();
    if (name.isEmpty()) {
        warn(this, QStringLiteral("规格名称不能为空!"));
        return;
    }
    const int groupId = selectedGroupId();
    // Uniqueness is checked only within the selected group.
    if (m_dao->ValueExists(groupId, name)) {
        warn(this, QStringLiteral("此规格名称已经存在!"));
        return;
    }
    m_dao->AddValue(groupId, name);
    refillValuesKeepingRow();
}

void TStyleEditFrm::renameValue()
{
    // A non-empty value list implies a selected group, so selectedGroupId below is valid.
    if (m_values->count() == 0)
        return;
    const QString name = m_valueName->text().trimmed();
    if (name.isEmpty()) {
        warn(this, QStringLiteral("规格名称不能为空!"));
        return;
    }
    if (m_dao->ValueExists(selectedGroupId(), name)) {
        warn(this, QStringLiteral("此规格名称已经存在!"));
        return;
    }
    m_dao->RenameValue(selectedValueId(), name);
    refillValuesKeepingRow();
    showSelectedNames();
}

void TStyleEditFrm::refillValuesKeepingRow()
{
    const int before = selectedValueId();
    // Values come straight from the database, so no cache is rebuilt here, unlike for groups.
    fillValues(m_values->currentRow());
    if (selectedValueId() != before)
        onValueChosen();
}

void TStyleEditFrm::deleteValue()
{
    if (m_values->count() == 0)
        return;
    if (!MessageSeam::Current().Question(this, QStringLiteral("确认删除此规格吗？"), QStringLiteral("确认删除")))
        return;
    const int id = selectedValueId();
    if (m_dao->ValueInUse(id)) {
        warn(this, QStringLiteral("此规格已经被使用,不能被删除!"));
        return;
    }
    m_dao->DeleteValue(id);
    // After a delete the first value of the group is selected.
    fillValues(0);
    onValueChosen();
}

#pragma once

#include "AuthStrings.h"
#include "StaffInfo.h"

#include <QDialog>
#include <QList>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QWidget;
class TAuthNewFrm;

// The permission group window ("系统权限组管理"): the list of groups
// ("权限组列表"), the group operations ("基本操作": the name box and the
// buttons to add, change and delete a user-defined group) and the 31
// labelled permission boxes ("权限列表").
//
// The window is in view mode (boxes and name box disabled) whenever a group
// is selected, and in edit mode after "修改自定义权限组" on a user-defined
// group. Changes are kept in the list until they are saved: by the 保存
// picture and by every closing of the window (退出, the close box, Esc).
// A save stores each changed group whose name is not empty and is not the
// name of any other group; each refused group is reported by its position
// in the list and stays unsaved.
class TAuthEditFrm : public QDialog
{
    Q_OBJECT
public:
    explicit TAuthEditFrm(QWidget *parent = nullptr);

    // The groups in list order, as the window holds them.
    const QList<AuthGroupInfo> &Groups() const { return m_groups; }
    int SelectedGroup() const;
    bool IsEditMode() const { return m_editMode; }
    TAuthNewFrm *NewGroupDialog() const { return m_newFrm; }

    // Stores the changed groups (see above); true when at least one was
    // stored. Throws DbError.
    bool SaveGroups();

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void done(int result) override;

private:
    void loadGroups();
    void selectGroup(int row);
    void showGroup(int row);
    void setEditMode(bool edit);
    void newGroup();
    void editGroup();
    void deleteGroup();
    void nameEdited(const QString &text);
    void boxToggled();
    bool hasUnsavedGroups() const;

    QList<AuthGroupInfo> m_groups;
    QListWidget *m_list = nullptr;
    QLineEdit *m_name = nullptr;
    QWidget *m_boxPanel = nullptr;
    QList<QCheckBox *> m_boxes;
    QList<QLabel *> m_labels;
    TAuthNewFrm *m_newFrm = nullptr;
    bool m_loading = false;
    bool m_editMode = false;
};

#pragma once

#include <QDialog>
#include <memory>

class PdtStyleDao;
class QLineEdit;
class QListWidget;

// The style screen ("规格编辑"): adds, renames and deletes style groups and
// the values of the selected group. Group names are unique over all groups,
// value names within their group. Groups or values used by stock cannot be
// deleted. After a change of groups the session's cached group list is rebuilt.
class TStyleEditFrm : public QDialog
{
    Q_OBJECT
public:
    explicit TStyleEditFrm(QWidget *parent = nullptr);
    ~TStyleEditFrm() override;

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void fillGroups(int row);
    void fillValues(int row);
    void refillGroupsKeepingRow();
    void refillValuesKeepingRow();
    void onGroupChosen();
    void onValueChosen();
    // Puts the names of the selected group and value into their name fields.
    void showSelectedNames();
    int selectedGroupId() const;
    int selectedValueId() const;
    void addGroup();
    void renameGroup();
    void deleteGroup();
    void addValue();
    void renameValue();
    void deleteValue();

    std::unique_ptr<PdtStyleDao> m_dao;
    QListWidget *m_groups = nullptr;
    QListWidget *m_values = nullptr;
    QLineEdit *m_newGroup = nullptr;
    QLineEdit *m_groupName = nullptr;
    QLineEdit *m_newValue = nullptr;
    QLineEdit *m_valueName = nullptr;
};

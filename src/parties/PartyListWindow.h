#pragma once

#include <QDialog>
#include <QList>
#include <QStringList>

class PartyEditorDialog;
class QComboBox;
class QLineEdit;
class ResultGrid;

// The list window of a party register: a toolbar (新增, 修改, 删除, 导出,
// 邮件单发, 邮件群发, 退出), a filter bar (source, level, name contains,
// "过滤") and the read-only grid of the register's list query. The list is
// refreshed when the window is shown, on "过滤" and after every add, edit or
// delete. Delete asks first and refuses a party that records still name.
// Edit, delete and mail-to-one do nothing on an empty list. The mail entries
// hand the e-mail column of the current row, or of every listed row (empty
// ones included), to the mail window.
class PartyListWindow : public QDialog
{
    Q_OBJECT
public:
    struct Texts
    {
        QString caption;
        QString sourceLabel;
        QString levelLabel;
        QString nameLabel;
        QString levelCode;
        QString deleteQuestion;
        QString deleteRefusal;
        QStringList titles;
        QList<int> widths;
        int emailColumn = 0;
    };

    // Takes ownership of `editor`.
    PartyListWindow(QWidget *parent, const QString &objectName, const Texts &texts, PartyEditorDialog *editor);

    // Runs the list query for the filter bar's current choices.
    void RefreshList();
    ResultGrid *Grid() const { return m_grid; }
    PartyEditorDialog *Editor() const { return m_editor; }

protected:
    virtual QString QuerySql(const QString &nameFilter, int sourceId, int levelId) const = 0;
    virtual bool CanDelete(int id) = 0;
    virtual void DeleteParty(int id) = 0;

    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void addParty();
    void editParty();
    void deleteParty();
    void exportList();
    void mailOne();
    void mailAll();

    Texts m_texts;
    PartyEditorDialog *m_editor;
    ResultGrid *m_grid = nullptr;
    QComboBox *m_source = nullptr;
    QComboBox *m_level = nullptr;
    QLineEdit *m_name = nullptr;
};

#pragma once

#include "GridListWindow.h"

class GridEditorDialog;
class QComboBox;
class QLineEdit;

// The list window of a party register: the register's list window with the
// mail pictures (邮件单发, 邮件群发, before 退出) and a filter bar (source,
// level, name contains, "过滤") that the list follows. Delete refuses a
// party that records still name. Mail-to-one does nothing on an empty list.
// The mail entries hand the e-mail column of the current row, or of every
// listed row (empty ones included), to the mail window.
class PartyListWindow : public GridListWindow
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

    // The grid column of the party's Id.
    static constexpr int KeyColumn = 10;

    // Takes ownership of `editor`.
    PartyListWindow(QWidget *parent, const QString &objectName, const Texts &texts, GridEditorDialog *editor);

protected:
    virtual QString QuerySql(const QString &nameFilter, int sourceId, int levelId) const = 0;
    virtual bool CanDelete(int id) = 0;
    virtual void DeleteParty(int id) = 0;

    QString ListSql() const override;
    bool DeleteRecord(int id) override;

private:
    void mailOne();
    void mailAll();

    Texts m_texts;
    QComboBox *m_source = nullptr;
    QComboBox *m_level = nullptr;
    QLineEdit *m_name = nullptr;
};

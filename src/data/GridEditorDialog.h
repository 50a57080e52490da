#pragma once

#include "InputChecks.h"

#include <QDialog>
#include <QList>
#include <QString>

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QWidget;
class ResultGrid;

// The add/edit dialog of a register's list window: a title panel, one
// captioned row per field (text box, code drop-down list or memo) and a
// confirm button ("确认增加" / "确认修改"). ShowEditor without a grid adds;
// with the list window's grid it edits the grid's current row (row n shows
// grid column n, the record's key is in the key column). Confirm asks the
// register to check and save; a refusal is shown as a warning and the dialog
// stays open with its entries unchanged, a save closes it. Closing the
// dialog otherwise saves nothing.
class GridEditorDialog : public QDialog
{
    Q_OBJECT
public:
    enum class RowKind { Text, Code, Memo };
    struct Row
    {
        QString caption;
        QString objectName;
        RowKind kind = RowKind::Text;
        InputChecks::KeyFilter filter = nullptr; // text rows
        QString code;                            // code rows: the Codes list
    };
    struct Texts
    {
        QString addTitle;
        QString editTitle;
        int keyColumn = 0;
    };

    GridEditorDialog(QWidget *parent, const QString &objectName, const QList<Row> &rows, const Texts &texts);

    // Prepares the dialog for `grid` (nullptr: add) and shows it modally.
    void ShowEditor(ResultGrid *grid);
    // The preparation alone (the code lists are read again each time).
    void Prepare(ResultGrid *grid);

    bool IsAdding() const { return m_id < 0; }

protected:
    // Checks the entries and saves them: returns the message of the first
    // rule broken (nothing saved), or an empty text once saved. `id` is the
    // row edited, -1 when adding. May throw DbError.
    virtual QString CheckAndSave(int id) = 0;

    // The text of row `row` as typed; the Codes Id chosen in a code row (-1
    // when the list is empty).
    QString Text(int row) const;
    int CodeId(int row) const;

    void changeEvent(QEvent *event) override;

private:
    void confirm();

    QList<Row> m_rows;
    Texts m_texts;
    QList<QWidget *> m_controls;
    QLabel *m_title = nullptr;
    QPushButton *m_confirm = nullptr;
    int m_id = -1;
};

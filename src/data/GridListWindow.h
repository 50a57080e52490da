#pragma once

#include <QDialog>
#include <QList>
#include <QStringList>
#include <functional>

class GridEditorDialog;
class PictureToolbar;
class QAbstractButton;
class ResultGrid;

// The list window of a register with its add/edit dialog: a picture toolbar
// (新增, 修改, 删除, 导出 — a window may go without 新增 or 导出 — the window's
// own pictures, 退出), an optional panel
// under it (a filter bar) and the read-only grid of the register's list
// statement, whose hidden key column names the record of each row. The list
// is refreshed when the window is opened and after every add, edit or
// delete. Edit (also a double click) and delete do nothing on an empty list;
// delete asks the window's question (title "确认删除") first and then hands
// the row's key to the register. Export writes the grid to a workbook.
class GridListWindow : public QDialog
{
    Q_OBJECT
public:
    struct Texts
    {
        QString caption;
        QString deleteQuestion;
        QStringList titles;      // of the first columns, left to right
        QList<int> widths;       // pixels, one per title
        QList<int> figureColumns; // shown in the ".##" pattern
        int keyColumn = 0;       // hidden
        QList<int> hiddenColumns; // hidden besides the key column
        bool addPicture = true;    // 新增
        bool exportPicture = true; // 导出
    };

    // Takes ownership of `editor`. A window whose dialog is not a
    // GridEditorDialog passes nullptr and overrides OpenEditor. The derived
    // window adds its own pictures to Toolbar() and then calls FinishLayout
    // once.
    GridListWindow(QWidget *parent, const QString &objectName, const Texts &texts, GridEditorDialog *editor);

    // Runs the list statement again and sets up the columns.
    void RefreshList();
    ResultGrid *Grid() const { return m_grid; }
    GridEditorDialog *Editor() const { return m_editor; }

protected:
    // The list statement (for the filter panel's current choices).
    virtual QString ListSql() const = 0;
    // Deletes the record with key `id` once the user has said yes to the
    // delete question. May ask more or refuse through the message seam;
    // returns true when something was deleted (the list is then refreshed).
    virtual bool DeleteRecord(int id) = 0;
    // Shows the dialog modally for the grid's current row (`grid`) or for a
    // new record (nullptr). By default the GridEditorDialog's ShowEditor.
    virtual void OpenEditor(ResultGrid *grid);

    PictureToolbar *Toolbar() const { return m_toolbar; }
    // Adds 退出 and places the toolbar, the panel (none: nullptr) and a grid
    // `gridWidth` pixels wide in a window `height` pixels high; the window
    // grows where that leaves the grid less than `gridHeight` pixels.
    void FinishLayout(QWidget *panel, int gridWidth, int height, int gridHeight = 400);
    // Connects a click of `button` to `action`, run through GuardAction.
    void OnClick(QAbstractButton *button, std::function<void()> action);
    // True when the grid has a current row.
    bool HasCurrentRow() const;

    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void addRecord();
    void editRecord();
    void deleteRecord();

    Texts m_texts;
    GridEditorDialog *m_editor;
    PictureToolbar *m_toolbar = nullptr;
    ResultGrid *m_grid = nullptr;
};

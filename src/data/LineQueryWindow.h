#pragma once

#include <QDialog>
#include <QList>
#include <QString>
#include <functional>

class PictureToolbar;
class QComboBox;
class QDateEdit;
class ResultGrid;

// A query window over one line of choices (the staff month and year queries,
// the statements):
// a picture toolbar (查询, the window's own pictures, 导出, 退出), a one-line
// query panel (captioned lists or dates, the window's own options and the 查询 button,
// left to right) and the read-only result grid. Both 查询 run Query through
// GuardAction; 导出 writes the grid to a workbook; 退出 closes the window.
// The window follows the main window when it is minimised, and Opened runs
// whenever it is opened (not when it is restored from a minimised state).
class LineQueryWindow : public QDialog
{
    Q_OBJECT
public:
    ResultGrid *Grid() const { return m_grid; }

    // Runs the query of the panel's choices. Throws DbError.
    virtual void Query() = 0;

protected:
    // Sets the window's name and caption and adds the 查询 picture; the
    // derived window then adds its own pictures and panel entries and calls
    // FinishLayout once.
    LineQueryWindow(QWidget *parent, const QString &objectName, const QString &caption);

    PictureToolbar *Toolbar() const { return m_toolbar; }
    QWidget *Panel() const { return m_panel; }
    // A caption and a drop-down list `width` pixels wide, named for tests and
    // assistive tools, at the end of the panel's line.
    QComboBox *AddList(const QString &caption, const QString &objectName, int width);
    // The "查询年份:" and "查询月份:" lists (cmbYear, cmbMonth); the window
    // fills them.
    QComboBox *AddYearList();
    // A caption and a date box (yyyy-MM-dd, with a calendar) at the end of
    // the panel's line.
    QDateEdit *AddDate(const QString &caption, const QString &objectName);
    QComboBox *AddMonthList();
    // A control of the panel's line (a radio button), after what is there.
    void AddToPanel(QWidget *control);
    // Adds 导出, the pictures `rowPictures` adds for the grid's rows (冲销),
    // and 退出 to the toolbar, in that order as on every result screen, and
    // 查询 to the panel, and places the toolbar, the panel and the grid named
    // `gridName` in a window `height` pixels high; the grid is `gridWidth`
    // pixels wide, or wider where the panel's line needs it.
    void FinishLayout(const QString &gridName, int gridWidth, int height,
                      const std::function<void(ResultGrid *grid)> &rowPictures = {});

    // Called when the window is opened. Nothing by default.
    virtual void Opened() {}

    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    PictureToolbar *m_toolbar = nullptr;
    QWidget *m_panel = nullptr;
    QList<QWidget *> m_line;
    ResultGrid *m_grid = nullptr;
};

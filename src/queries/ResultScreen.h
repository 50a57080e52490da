#pragma once

#include "ResultGrid.h"
#include "ReversalAction.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class PictureToolbar;
class QDialog;

// The way every result screen shows a statement in its grid.
namespace ResultScreen {

// A column shown only to users who hold a permission flag (cost or profit
// figures).
struct GatedColumn
{
    int column;
    int permission;
};

// A screen's column table: titles and pixel widths of the first columns,
// the columns hidden besides IsSum (record ids, by name), the amount
// columns (by position) with their pattern: ".##" on query screens, "0.00"
// on statements, and the columns that need a permission flag.
struct Columns
{
    QStringList titles;
    QList<int> widths;
    QStringList hidden;
    QList<int> figures;
    ResultGridModel::Format figureFormat = ResultGridModel::Format::Figure;
    QList<GatedColumn> gated = {};
};

// The column positions first to last, both included.
QList<int> Span(int first, int last);

// Closes the grid's result, opens `sql` on the shared connection and applies
// the column table; a gated column is shown when the logged-in user holds
// its flag now, hidden otherwise. Throws DbError when the statement fails
// (the grid is then closed).
void Show(ResultGrid *grid, const QString &sql, const Columns &columns);

// Adds the pictures 查询 (runs `query` under the error guard), 导出 (asks
// for a file and exports the grid), on screens whose rows are saved entries
// (`reversible` given) 冲销 (takes back the current row's entry), and 退出
// (closes `window`).
void AddStandardPictures(PictureToolbar *toolbar, QDialog *window, ResultGrid *grid,
                         std::function<void()> query, EntryOfRow reversible = {});

} // namespace ResultScreen

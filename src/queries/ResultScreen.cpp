/*
 * Shared plumbing of result screens. Show reloads a grid from a statement and applies a column
 * table. AddStandardPictures wires the toolbar's query, export, optional reversal and close
 * pictures to the window.
 */
#include "ResultScreen.h"

#include "CommonInfo.h"
#include "DBGrid2Excel.h"
#include "ErrorGuard.h"
#include "PictureToolbar.h"
#include "ResultGrid.h"

#include <QAbstractButton>
#include <QDialog>

namespace ResultScreen {

QList<int> Span(int first, int last)
{
    QList<int> columns;
    for (int c = first; c <= last; ++c)
        columns << c;
    return columns;
}

void Show(ResultGrid *grid, const QString &sql, const Columns &columns)
{
    // Closing before opening drops the previous result, so a failing statement leaves an empty
    // grid rather than stale rows.
    grid->Close();
    grid->Open(sql);
    // The column count passed is the number of titles, so titles and widths apply to the leading
    // columns only.
    SetGridColumns(grid, columns.titles, columns.widths, int(columns.titles.size()));
    grid->HideColumn(QStringLiteral("IsSum"));
    for (const QString &name : columns.hidden)
        grid->HideColumn(name);
    grid->SetColumnFormat(columns.figures, columns.figureFormat);
    // The permission is read at every Show, so a change in the user's flags takes effect on the
    // next query.
    for (const GatedColumn &gated : columns.gated)
        grid->SetColumnShown(gated.column, CommonInfo::GetInstance().HasPermission(gated.permission));
}

void AddStandardPictures(PictureToolbar *toolbar, QDialog *window, ResultGrid *grid,
                         std::function<void()> query, EntryOfRow reversible)
{
    QAbstractButton *run = toolbar->AddPicture(PictureToolbar::Art::Query, QStringLiteral("查询"),
                                               QStringLiteral("tbQuery"));
    QAbstractButton *exportPicture = toolbar->AddPicture(PictureToolbar::Art::Export, QStringLiteral("导出"),
                                                         QStringLiteral("tbExport"));
    // The reversal picture sits between export and close, and it is added only when a row-to-entry
    // function is given.
    if (reversible)
        ReversalAction::AddPicture(toolbar, window, grid, std::move(reversible), query);
    QAbstractButton *close = toolbar->AddPicture(PictureToolbar::Art::Close, QStringLiteral("退出"),
                                                 QStringLiteral("tbClose"));
    QObject::connect(run, &QAbstractButton::clicked, window, [window, query] { GuardAction(window, query); });
    QObject::connect(exportPicture, &QAbstractButton::clicked, window,
                     [window, grid] { GuardAction(window, [grid] { ExportGridToExcel(grid); }); });
    QObject::connect(close, &QAbstractButton::clicked, window, &QDialog::reject);
}

} // namespace ResultScreen

#pragma once

#include "ResultScreen.h"

#include <QHeaderView>
#include <QScrollBar>

// The column table of a statement: every column after the first (the month
// or the row's label) is an amount shown with the "0.00" pattern.
inline ResultScreen::Columns StatementColumns(const QStringList &titles, const QList<int> &widths)
{
    ResultScreen::Columns columns{titles, widths, {}, {}};
    for (int c = 1; c < titles.size(); ++c)
        columns.figures << c;
    columns.figureFormat = ResultGridModel::Format::Statement;
    return columns;
}

// Makes `window` tall enough for its grid to hold `rows` rows below the titles
// without a vertical scroll bar, whatever the font's height; never makes it
// shorter. Call it once the grid has its columns.
inline void FitGridRows(QWidget *window, ResultGrid *grid, int rows)
{
    const int frames = 2 * grid->frameWidth();
    int wanted = grid->horizontalHeader()->sizeHint().height() + rows * grid->verticalHeader()->defaultSectionSize() + frames;
    if (grid->horizontalHeader()->length() > grid->width() - frames)
        wanted += grid->horizontalScrollBar()->sizeHint().height();
    if (wanted > grid->height())
        window->resize(window->width(), window->height() + wanted - grid->height());
}

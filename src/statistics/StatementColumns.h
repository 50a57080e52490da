#pragma once

#include "ResultScreen.h"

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

#pragma once

#include <QString>

class ResultGrid;
class QWidget;

// Writes the grid's current result to a new workbook (.xlsx) named
// `fileName`: row 1 (height 20) holds the title of each shown column on a
// solid grey (C0C0C0) fill; each record follows on its own row from row 2
// (height 16), sum rows included; column widths are the grid's pixel widths
// / 7; every cell uses the grid's font name and size. Numbers are written as
// numeric cells, texts always as text (never as formulas). A cell of a ".##"
// or "0.00" column holds the figure the grid shows (rounded to the cent) with
// one number format per column that shows it the same way: ".##" columns
// the general format (at most two decimals without trailing zeros, zero as
// 0), "0.00" columns two decimals. Cells of sum rows have the grid's sum-row fill, black text.
//
// Messages go through the message seam, parented to the grid's window:
// without an open result "没有数据可以导出!" and nothing is written; after
// writing "导出Excel文件成功!". When the file cannot be written an error is
// shown, no success message follows and no partial file is left under
// `fileName` (an existing file of that name is only replaced by a complete
// one). A long result shows a window-modal progress dialog whose cancel
// button stops the export without writing. Returns true when the file was
// written.
bool DBGrid2Excel(ResultGrid *grid, const QString &fileName);

// The export picture of a result screen: asks for a file name through the
// seam's save dialog ("导出到Excel", filter "Excel 工作簿 (*.xlsx)"), does
// nothing when it is cancelled, appends ".xlsx" to a name without extension,
// then runs DBGrid2Excel. Returns true when a file was written.
bool ExportGridToExcel(ResultGrid *grid);

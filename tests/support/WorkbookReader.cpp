/*
 * Reads an .xlsx file by running an embedded openpyxl script in /usr/bin/python3 and parsing the
 * JSON it prints. The JSON holds the first sheet's cells by coordinate (value, type, font, fill,
 * number format), column widths, set row heights, and whether sheet1.xml has a formula element.
 * `WorkbookCell` and `WorkbookColumnWidth` pick values out of that object.
 */
#include "WorkbookReader.h"

#include <QJsonDocument>
#include <QProcess>
#include <cmath>
#include <gtest/gtest.h>

namespace {
const char *const kReader = R"PY(
import json, sys, zipfile, openpyxl
path = sys.argv[1]
wb = openpyxl.load_workbook(path)
ws = wb.worksheets[0]
cells = {}
for row in ws.iter_rows():
    for c in row:
        colour = c.fill.fgColor.rgb if c.fill.fill_type else None
        cells[c.coordinate] = {"value": c.value, "type": c.data_type, "font": c.font.name,
                               "size": c.font.sz, "fill": c.fill.fill_type,
                               "fillColour": colour if isinstance(colour, str) else None,
                               "numberFormat": c.number_format}
widths = {k: v.width for k, v in ws.column_dimensions.items()}
heights = {str(k): v.height for k, v in ws.row_dimensions.items() if v.height is not None}
with zipfile.ZipFile(path) as z:
    xml = z.read("xl/worksheets/sheet1.xml").decode("utf-8")
print(json.dumps({"sheets": len(wb.worksheets), "maxRow": ws.max_row, "maxColumn": ws.max_column,
                  "cells": cells, "widths": widths, "heights": heights,
                  "formulas": "<f>" in xml or "<f " in xml}))
)PY";
} // namespace

QJsonObject ReadWorkbook(const QString &path)
{
    QProcess python;
    // The script is passed with `-c`, and the workbook path becomes `sys.argv[1]`.
    python.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromUtf8(kReader), path});
    // Waits up to 120000 ms. A timeout or a non-zero exit records a test failure and yields an
    // empty object.
    if (!python.waitForFinished(120000) || python.exitCode() != 0) {
        ADD_FAILURE() << "openpyxl could not read " << path.toStdString() << ": "
                      << python.readAllStandardError().toStdString();
        return {};
    }
    return QJsonDocument::fromJson(python.readAllStandardOutput()).object();
}

QJsonObject WorkbookCell(const QJsonObject &book, const QString &name)
{
    // A missing cell gives an empty object, whose "value" is undefined.
    return book["cells"].toObject()[name].toObject();
}

int WorkbookColumnWidth(const QJsonObject &book, const QString &column)
{
    // Widths are floored, e.g. 13.7 gives 13. A column with no recorded width gives 0.
    return int(std::floor(book["widths"].toObject()[column].toDouble()));
}

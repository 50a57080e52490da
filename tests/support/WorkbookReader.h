#pragma once

#include <QJsonObject>
#include <QString>

// A written workbook read back with openpyxl, independently of the writer:
// {"sheets", "maxRow", "maxColumn", "cells": {"A1": {"value", "type", "font",
// "size", "fill", "fillColour", "numberFormat"}, ...}, "widths": {"A": ...},
// "heights": {"1": ...}, "formulas"} of the first sheet. A test failure and
// an empty object when the file cannot be read.
QJsonObject ReadWorkbook(const QString &path);

// The cell named like "B3" (an empty object when the cell holds nothing).
QJsonObject WorkbookCell(const QJsonObject &book, const QString &name);

// The width Excel shows for a column (the file stores it with 5 pixels of
// padding, in 1/256 of a character).
int WorkbookColumnWidth(const QJsonObject &book, const QString &column);

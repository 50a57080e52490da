#pragma once

#include <QString>
#include <QVariant>

// The one formatter of figures shown on screens and the one rounding of money.
//
// Rounding is decimal, half away from zero, applied to the value as the
// program writes it (15 significant digits): 0.125 → 0.13, -0.125 → -0.13,
// and 1.005 or 2.675, typed by a user, round up like their decimal text
// although their binary values lie just below the half cent. A value that
// rounds to zero is +0, never -0. NaN and infinities come back unchanged.
double RoundCents(double value);

// True when the value rounds to zero cents (|x| < 0.005, -0, tiny residues).
bool IsZeroCents(double value);

// The ".##" pattern of entry and query screens: at most two decimals, no
// trailing zeros, no leading zero before the point (0.5 → ".5", -0.25 →
// "-.25"), no group separators; a value that rounds to zero is empty text.
// NaN and infinities give empty text.
QString FormatFigure(double value);

// The figures of result grids, as a spreadsheet's general form shows them
// once rounded to the cent: at most two decimals, no trailing zeros, a digit
// before the point (0.5 → "0.5"), and a value that rounds to zero is "0" (a
// list never leaves a count or an amount blank). NaN and infinities give
// empty text.
QString FormatGridFigure(double value);

// The "0.00" pattern of statements: always two decimals with at least one
// digit before the point; a value that rounds to zero is "0.00", never
// "-0.00". NaN and infinities give empty text.
QString FormatStatement(double value);

// Whether a value read from the books is a number (integers, reals and
// yes/no flags), as opposed to a text, a date or nothing.
bool IsNumberValue(const QVariant &value);

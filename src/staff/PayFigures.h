#pragma once

#include <QString>

// The figures of an employee's monthly pay, in cents.
//
//   commission  by the shop's commission mode (a 'SalaryAddType' code Id):
//               25 per piece, 26 by sales amount, 27 (or any other) none
//   absence     base x (work days - days worked) / work days, 0 while the
//               month's work days are not set (work days <= 0) or when
//               the days worked reach them
//   total       base + commission + bonus - tax - lateness - absence
namespace PayFigures {

constexpr int ByPieceMode = 25;
constexpr int BySalesMode = 26;
constexpr int NoCommissionMode = 27;

// The ShortName the commission rule knows the mode by; empty for a mode
// without commission.
QString ModeShortName(int modeId);

double Commission(int modeId, double amountPerPiece, double ratePercent, double pieces, double sellAmount);
double AbsenceDeduction(double base, int workDays, int daysWorked);
double Total(double base, double commission, double bonus, double tax, double lateness, double absence);

// How the pay tab shows them: the absence deduction with two decimals
// ("300.00"), "0" while work days are not set; other figures in general
// number form ("2640", "12.5").
QString ShowAbsence(double absence, int workDays);
QString ShowFigure(double value);

} // namespace PayFigures

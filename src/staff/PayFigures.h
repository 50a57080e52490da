#pragma once

#include <QDate>
#include <QList>
#include <QPair>
#include <QString>

// The figures of an employee's monthly pay, in cents.
//
//   commission  by the shop's commission mode (a 'SalaryAddType' code Id):
//               25 per piece, 26 by sales amount, 27 (or any other) none
//   absence     base x (work days - days worked) / work days, 0 while the
//               month's work days are not set (work days <= 0); negative
//               when more days are worked than set: the extra days are paid
//               at the same daily rate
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
// ("300.00", "-150.00"), "0" while work days are not set; other figures
// rounded to the cent without trailing zeros and never in exponent form
// ("2640", "12.5", "1078700000000000").
QString ShowAbsence(double absence, int workDays);
QString ShowFigure(double value);

// The question asked before paying an employee who was already paid in the
// month of the pay date ("重复支付：…，确认继续吗？"), naming what was paid.
QString RepeatPayQuestion(const QString &employee, const QDate &day, const QList<QPair<QDate, double>> &paid);

// How the month's attendance was counted, for the pay tab: the days worked
// out of the days recorded, and the days not counted by state.
QString DaysWorkedHint(int daysWorked, const QList<QPair<QString, int>> &notWorked);

} // namespace PayFigures

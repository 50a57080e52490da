#include "PayFigures.h"

#include "NumberFormat.h"
#include "SalesCommission.h"

namespace PayFigures {

QString ModeShortName(int modeId)
{
    switch (modeId) {
    case ByPieceMode:
        return SalesCommission::ByPdtCount;
    case BySalesMode:
        return SalesCommission::BySellAmount;
    default:
        return {};
    }
}

double Commission(int modeId, double amountPerPiece, double ratePercent, double pieces, double sellAmount)
{
    return SalesCommission::Commission(ModeShortName(modeId), amountPerPiece, ratePercent, pieces, sellAmount);
}

double AbsenceDeduction(double base, int workDays, int daysWorked)
{
    // Days worked beyond the month's work days are no absence: nothing is
    // deducted, and the deduction never turns into a hidden bonus.
    if (workDays <= 0 || daysWorked >= workDays)
        return 0;
    return RoundCents((workDays - daysWorked) * base / workDays);
}

double Total(double base, double commission, double bonus, double tax, double lateness, double absence)
{
    return RoundCents(base + commission + bonus - tax - lateness - absence);
}

QString ShowAbsence(double absence, int workDays)
{
    return workDays > 0 ? QString::number(RoundCents(absence), 'f', 2) : QStringLiteral("0");
}

QString ShowFigure(double value)
{
    return QString::number(RoundCents(value), 'g', 15);
}

} // namespace PayFigures

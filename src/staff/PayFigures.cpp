/*
 * Computes an employee's monthly pay figures and formats them, together with the pay tab's
 * messages. The commission maps the mode Id to the ShortName that SalesCommission recognises, so
 * one rule serves both callers. Every money figure passes through RoundCents.
 */
#include "PayFigures.h"

#include "NumberFormat.h"
#include "SalesCommission.h"

#include <QStringList>

namespace PayFigures {

QString ModeShortName(int modeId)
{
    switch (modeId) {
    // Mode 25 maps to ByPdtCount and 26 to BySellAmount; any other Id gives an empty name, which
    // SalesCommission turns into no commission.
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
    // This avoids a division by zero while the month's work days are not set.
    if (workDays <= 0)
        return 0;
    // Base 3000 with 22 work days and 20 worked gives 2 × 3000 / 22 = 272.727…, shown as 272.73;
    // with 23 worked it gives -136.36.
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
    // Fixed notation: a figure put into a box in exponent form ("1.0787e+15")
    // is cut by the box's key filter to a different number.
    QString shown = QString::number(RoundCents(value), 'f', 2);
    if (shown.contains(QLatin1Char('.'))) {
        // Zeros are stripped only after a dot, and then a bare dot, so "2640.00" becomes "2640"
        // and never "264", and "12.50" becomes "12.5".
        while (shown.endsWith(QLatin1Char('0')))
            shown.chop(1);
        if (shown.endsWith(QLatin1Char('.')))
            shown.chop(1);
    }
    return shown;
}

QString RepeatPayQuestion(const QString &employee, const QDate &day, const QList<QPair<QDate, double>> &paid)
{
    QStringList items;
    // Each payment reads "date 支付 amount 元", and the items are joined with "；".
    for (const auto &[date, amount] : paid)
        items << QStringLiteral("%1 支付 %2 元").arg(date.toString(QStringLiteral("yyyy-MM-dd")), ShowFigure(amount));
    return QStringLiteral("重复支付：%1 在 %2年%3月 已领过工资（%4），确认继续吗？")
        .arg(employee)
        .arg(day.year())
        .arg(day.month())
        .arg(items.join(QStringLiteral("；")));
}

QString DaysWorkedHint(int daysWorked, const QList<QPair<QString, int>> &notWorked)
{
    // The days recorded are the days worked plus every not-worked state's days: 20 worked and 请假 2
    // give "考勤 22 天，计入上班天数 20 天；不计：请假 2 天。"
    int recorded = daysWorked;
    QStringList skipped;
    for (const auto &[state, days] : notWorked) {
        recorded += days;
        skipped << QStringLiteral("%1 %2 天").arg(state).arg(days);
    }
    if (skipped.isEmpty())
        return QStringLiteral("考勤 %1 天，全部计入上班天数（请假、旷工、休息不计）。").arg(recorded);
    return QStringLiteral("考勤 %1 天，计入上班天数 %2 天；不计：%3。")
        .arg(recorded)
        .arg(daysWorked)
        .arg(skipped.join(QStringLiteral("、")));
}

} // namespace PayFigures

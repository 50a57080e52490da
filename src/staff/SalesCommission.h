#pragma once

#include <QString>

// The commission a salesperson earns on one month's sales. The shop chooses
// one mode for everybody, recognised by the ShortName of its row of the code
// list 'SalaryAddType':
//   "ByPdtCount"   amount per piece x pieces
//   "BySellAmount" rate (percent) x sales amount x 0.01
//   any other      nothing
// The result is rounded to the cent (half away from zero).
namespace SalesCommission {

inline const QString ByPdtCount = QStringLiteral("ByPdtCount");
inline const QString BySellAmount = QStringLiteral("BySellAmount");

double Commission(const QString &modeShortName, double amountPerPiece, double ratePercent, double pieces,
                  double sellAmount);

} // namespace SalesCommission

/*
 * Picks the commission formula by the mode's ShortName and rounds the result to the cent; any
 * unknown name earns 0.
 */
#include "SalesCommission.h"

#include "NumberFormat.h"

namespace SalesCommission {

double Commission(const QString &modeShortName, double amountPerPiece, double ratePercent, double pieces,
                  double sellAmount)
{
    if (modeShortName == ByPdtCount)
        return RoundCents(amountPerPiece * pieces);
    // For example, a rate of 5 on 1234.56 gives 61.728, rounded to 61.73.
    if (modeShortName == BySellAmount)
        return RoundCents(ratePercent * sellAmount * 0.01);
    return 0;
}

} // namespace SalesCommission

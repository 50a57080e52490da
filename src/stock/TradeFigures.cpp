/*
 * Reads the text of figure fields and computes trade totals and open amounts, each rounded through
 * RoundCents.
 */
#include "TradeFigures.h"

#include "NumberFormat.h"

#include <cmath>

namespace TradeFigures {

std::optional<double> Read(const QString &text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

double ReadOrZero(const QString &text)
{
    return Read(text).value_or(0.0);
}

double Total(TradeKind kind, double price, double count, double extra)
{
    // Example: count 4 at 12.5 with extra 3 gives 53 for a purchase or client return and 47 for a
    // sale or supplier return.
    const bool addsExtra = kind == TradeKind::Purchase || kind == TradeKind::ClientReturn;
    return RoundCents(count * price + (addsExtra ? extra : -extra));
}

double Open(double total, double paid)
{
    return RoundCents(total - paid);
}

} // namespace TradeFigures

/*
 * Sorts settlement types by the party they settle with, and turns typed or numeric money figures
 * into cent-rounded amounts paired with a refusal text. ReadAmount and ReadPart parse text through
 * TradeFigures and pass the figure on to CheckAmount and CheckPart. Those round it and ask
 * FigureBounds for a refusal by sign and size.
 */
#include "MoneyEntry.h"

#include "FigureBounds.h"
#include "NumberFormat.h"
#include "TradeFigures.h"

namespace MoneyEntry {

Party PartyOf(int type)
{
    switch (type) {
    case FromClient:
    case ToClient:
        return Party::Client;
    case FromSupplier:
    case ToSupplier:
        return Party::Supplier;
    default:
        return Party::None;
    }
}

QString MissingParty(Party party)
{
    switch (party) {
    case Party::Client:
        return QStringLiteral("请选择客户名称!没有客户时不能保存与客户的往来款项。");
    case Party::Supplier:
        return QStringLiteral("请选择供应商名称!没有供应商时不能保存与供应商的往来款项。");
    case Party::None:
        break;
    }
    return {};
}

Amount ReadAmount(const QString &text, const QString &caption, const QString &emptyMessage)
{
    return CheckAmount(TradeFigures::Read(text), caption, emptyMessage);
}

Amount CheckAmount(std::optional<double> figure, const QString &caption, const QString &emptyMessage)
{
    // A figure that is not a number, or is zero to the cent, stops here with emptyMessage, before
    // any sign or size check is made.
    if (!figure || IsZeroCents(*figure))
        return {0, emptyMessage};
    const double value = RoundCents(*figure);
    return {value, FigureBounds::TypedRefusal(caption, value, FigureBounds::Sign::Positive)};
}

Amount ReadPart(const QString &text, const QString &caption)
{
    // An empty field counts as 0 here, so only a negative or oversized part is refused.
    return CheckPart(TradeFigures::ReadOrZero(text), caption, FigureBounds::Sign::NotNegative);
}

Amount CheckPart(double figure, const QString &caption, FigureBounds::Sign sign)
{
    const double value = RoundCents(figure);
    return {value, FigureBounds::TypedRefusal(caption, value, sign)};
}

} // namespace MoneyEntry

#pragma once

#include "FigureBounds.h"

#include <QString>
#include <optional>

// The rules of an entry of other income, an expense or an employee's pay.
namespace MoneyEntry {

// The income and expense types with a fixed meaning.
constexpr int FromClient = 42;     // income: money received from a client
constexpr int FromSupplier = 43;   // income: money received from a supplier
constexpr int ToClient = 39;       // expense: money paid to a client
constexpr int ToSupplier = 40;     // expense: money paid to a supplier
constexpr int EmployeePay = 10;    // expense: an employee's pay

// Who a settlement type settles with: 42 and 39 a client, 43 and 40 a
// supplier; other types nobody.
enum class Party { None, Client, Supplier };
Party PartyOf(int type);
// The refusal of a settlement whose party is not chosen (an empty list),
// naming the missing party.
QString MissingParty(Party party);

// A typed amount of money, read and rounded to the cent once. Refused with
// `emptyMessage` when it is empty, a lone "-" or ".", or rounds to 0.00;
// then by its sign (`positive`: greater than 0, else at least 0) and size,
// named after the field's caption.
struct Amount
{
    double value = 0;
    QString refusal; // empty when the amount may be booked
};
Amount ReadAmount(const QString &text, const QString &caption, const QString &emptyMessage);
// The same for a figure already held as a number (nothing: not a number).
Amount CheckAmount(std::optional<double> figure, const QString &caption, const QString &emptyMessage);
// A part of a pay that may be left empty (counting as 0) or be 0: refused
// only when negative or too large.
Amount ReadPart(const QString &text, const QString &caption);
// A part of a pay held as a number, rounded to the cent: refused when its
// sign breaks `sign` or it is too large.
Amount CheckPart(double figure, const QString &caption, FigureBounds::Sign sign);

} // namespace MoneyEntry

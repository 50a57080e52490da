#pragma once

#include <QString>
#include <optional>

// The four trade movements an entry screen books.
enum class TradeKind { Purchase, SupplierReturn, Sale, ClientReturn };

// The arithmetic of the trade entry screens, in the cents the ledger books.
namespace TradeFigures {

// The number a figure field holds (blanks around it ignored); nothing for
// an empty text, a lone "-" or "." or any other text that is not a number.
std::optional<double> Read(const QString &text);
// The same with 0 for nothing.
double ReadOrZero(const QString &text);

// The entry's total rounded to the cent: count × price + extra cost for a
// purchase or a client return, count × price − extra cost for a supplier
// return or a sale.
double Total(TradeKind kind, double price, double count, double extra);

// What remains open of a total after `paid`, rounded to the cent.
double Open(double total, double paid);

} // namespace TradeFigures

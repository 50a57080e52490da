#pragma once

#include <QString>

// The bounds of the figures an entry screen books. A movement's count is
// greater than 0 (a stock adjustment's new count at least 0), a price or a
// unit cost at least 0, other figures (extra cost, amounts paid or received)
// may carry either sign; every typed figure stays below MaxTyped in size and
// every total the screen computes from them below MaxTotal.
namespace FigureBounds {

constexpr double MaxTyped = 1e9;
constexpr double MaxTotal = 1e12;

enum class Sign { Positive, NotNegative, Any };

// The field's name: its caption without the closing colon ("采购价格：" →
// "采购价格").
QString FieldName(const QString &caption);

// The refusal of a typed figure, named after its field ("采购数量必须大于0!",
// "采购价格不能小于0!", "采购价格数值过大,请检查输入!"), or empty text when
// the figure may be booked. The sign is checked before the size.
QString TypedRefusal(const QString &caption, double value, Sign sign);
// The refusal of a computed total, or empty text.
QString TotalRefusal(const QString &caption, double total);

// True when taking `count` out of a stock row holding `stock` leaves it
// below zero (a residue of the stored figure is no shortage).
bool ExceedsStock(double count, double stock);
// The question asked before booking more than the stock row holds, with the
// stock as the screens show it ("0" for none).
QString StockShortQuestion(double stock);

} // namespace FigureBounds

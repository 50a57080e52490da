/*
 * Builds the SQL text for the current-stock list of one product-tree node. Stock rows are
 * left-joined to the catalogue and the style names and filtered by the node. WithSumRow then
 * appends a totals row, and the IsSum ordering sorts that row after the stock rows.
 */
#include "PdtCountQryDao.h"

#include "TextCipher.h"

namespace {
// The select-list head is kept enciphered, like the program's other texts.
const QString kHead = QStringLiteral("380160278183337165184226198210200302371155207207159187138304310152280309317323148324207334321178329211171132252304382346260251366140265285167201167132326196272285172362");
// The left joins keep stock rows whose product or style has no name row; their names come back
// null. %1 is the node's product filter.
const QString kRest = QStringLiteral(
    "c.PdtStyleStringName as PdtStyleStringName, a.PdtCount as PdtCount, a.PdtPrice as PdtPrice, "
    "a.PdtCount * a.PdtPrice as PdtValue, b.Rem as Rem, '0' as IsSum, a.Id as Id, "
    "a.PdtStyleString as PdtStyleString "
    "from ((PdtCount a left join ProductDefine b on a.PdtCode = b.PdtCode) "
    "left join PdtStyleStringMap c on a.PdtStyleString = c.PdtStyleString) where %1");
// %1: the summed count, %2: the summed value.
const QString kSumRow = QStringLiteral(
    "'合计', '', '', %1, case when abs(%1) < 1e-9 then 0 else %2 / %1 end, %2, '', '1' as IsSum, -1, ''");
} // namespace

// The sum row's unit cost is the total value over the total count, e.g. 10 pieces worth 75 give
// 7.5. It is 0 when the count is within 1e-9 of zero, which avoids a division by zero.
QString PdtCountQryDao::CurrentStockQuery(const ProductNodeFilter &node) const
{
    return WithSumRow(TextCipher::DecryptText(kHead) + kRest.arg(QueryClauses::ProductFilter(node)),
                      QStringLiteral("*"),
                      kSumRow.arg(SumOrZero(QStringLiteral("PdtCount")), SumOrZero(QStringLiteral("PdtValue"))),
                      QStringLiteral("IsSum, PdtCode, PdtStyleString"));
}

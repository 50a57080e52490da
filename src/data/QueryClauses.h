#pragma once

#include <QDate>
#include <QString>

// The product node a query is restricted to, as chosen in the product tree.
struct ProductNodeFilter
{
    QString code;          // PdtCode of the node
    bool isCategory = false;
    QString stylePattern;  // LIKE pattern over PdtStyleString, empty for any style

    // The code of the tree's root "所有类别", which no stored node may take.
    static constexpr const char *kWholeCatalogueCode = "P";
    bool IsWholeCatalogue() const { return isCategory && code == QLatin1String(kWholeCatalogueCode); }
};

namespace QueryClauses {

// Restricts rows aliased `a` to the node: for the whole catalogue, nothing
// (every row, products deleted from the tree included); for a category,
// every product of its real subtree (walked over ParentCode, so P10 never
// catches P100); for a product, its code and, when given, its style pattern.
QString ProductFilter(const ProductNodeFilter &node);

// Rows of `column` dated from `begin` to `end`, both days inclusive, as a
// half-open range on the bare column so that its index serves it; followed by
// the product filter of `node`.
QString DateRangeClause(const QDate &begin, const QDate &end, const QString &column,
                        const ProductNodeFilter &node);

// Only the date range, for queries that do not filter by product.
QString DayRange(const QDate &begin, const QDate &end, const QString &column);

} // namespace QueryClauses

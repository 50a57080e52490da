#include "QueryClauses.h"

#include "SqlValue.h"

namespace QueryClauses {

QString ProductFilter(const ProductNodeFilter &node)
{
    // The whole catalogue is every row, also of products no longer in the
    // tree (deleted, or under a node that is gone), so its lists add up to
    // the statements; and no walk of the tree is needed for it.
    if (node.IsWholeCatalogue())
        return QStringLiteral(" 1 = 1");
    const QString code = SqlText::Quote(node.code);
    if (node.isCategory) {
        // UNION (not UNION ALL) also ends the walk on a malformed cyclic tree.
        return QStringLiteral(" a.PdtCode in (with recursive sub(PdtCode, SortFlg) as ("
                              "select PdtCode, SortFlg from ProductDefine where ParentCode = %1"
                              " union select p.PdtCode, p.SortFlg from ProductDefine p"
                              " join sub on p.ParentCode = sub.PdtCode)"
                              " select PdtCode from sub where SortFlg = 0)")
            .arg(code);
    }
    QString clause = QStringLiteral(" a.PdtCode =") + code;
    if (!node.stylePattern.isEmpty())
        clause += QStringLiteral(" and a.PdtStyleString like ") + SqlText::Quote(node.stylePattern);
    return clause;
}

QString DayRange(const QDate &begin, const QDate &end, const QString &column)
{
    return column + QStringLiteral(" >= ") + SqlText::Quote(SqlText::Date(begin))
        + QStringLiteral(" and ") + column + QStringLiteral(" < ")
        + SqlText::Quote(SqlText::Date(end.addDays(1)));
}

QString DateRangeClause(const QDate &begin, const QDate &end, const QString &column,
                        const ProductNodeFilter &node)
{
    return DayRange(begin, end, column) + QStringLiteral(" and ") + ProductFilter(node);
}

} // namespace QueryClauses

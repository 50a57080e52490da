#pragma once

#include "BaseDao.h"
#include "QueryClauses.h"

// The current-stock list of a node of the product tree.
class PdtCountQryDao : public BaseDao
{
public:
    using BaseDao::BaseDao;

    // Columns: code, product name, style name, count, unit cost, value,
    // product remark, IsSum, stock row id (-1 in the sum row), style string
    // (empty in the sum row). The sum row comes last and shows the total
    // count, the weighted average unit cost and the total value.
    QString CurrentStockQuery(const ProductNodeFilter &node) const;
};

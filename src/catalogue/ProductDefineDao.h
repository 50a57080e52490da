#pragma once

#include "BaseDao.h"
#include "PdtDefineInfo.h"

#include <QList>
#include <QStringList>
#include <functional>

// The stored product tree (ProductDefine) and the stock and movement checks
// made on product codes. Every operation throws DbError.
class ProductDefineDao : public BaseDao
{
public:
    using BaseDao::BaseDao;

    // Every stored node in no particular order, without styles
    // (MaxChildCodeInt 0).
    QList<PdtDefineInfo> AllNodes();
    // The same rows handed one by one to `take`, which may move from them.
    void ForEachNode(const std::function<void(PdtDefineInfo &row)> &take);

    // Inside the caller's transaction: replaces every stored node by `nodes`
    // (written in this order; the table gives new Ids).
    void RewriteTree(const QList<PdtDefineInfo> &nodes);

    // True when a stored node other than the one stored under `ownCode` (empty
    // for a node never stored) has the code.
    bool CodeInUse(const QString &code, const QString &ownCode);

    // True when the product (or, for a category, any product of its stored
    // subtree) has a stock row.
    bool NodeInStock(const QString &code, bool isCategory);
    // True when any of the codes has a stock row.
    bool AnyInStock(const QStringList &codes);
    // True when the code has a stock row or any movement record.
    bool HasStockOrMovements(const QString &code);
};

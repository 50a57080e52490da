#pragma once

#include "BaseDao.h"
#include "StatMode.h"

#include <QDate>


// The statements of the running accounts with clients and suppliers.
class FinanceDao : public BaseDao
{
public:
    using BaseDao::BaseDao;

    // The account history of one party: date, product code, product name,
    // style name, kind, amount of the event, part settled at once, change of
    // the open amount, remark, IsSum, then two sort keys (kind, record id).
    // Records in date order, on one day sales or purchases, returns,
    // receipts, payments; the sum row ("合计") last, whose last amount is the
    // client's balance (for a supplier: what the shop still owes it).
    QString GetClientAccountSql(int clientId) const;
    QString GetSupplierAccountSql(int supplierId) const;

    // What was left open by returns to suppliers and sales (receivables) or by
    // returns from clients and purchases (payables) in a period. Per record:
    // date, kind, party, amount, handler, remark; grouped per day, month or
    // year: the key columns, kind, party, amount. Then three sort keys (date,
    // kind, record id) and IsSum; chronological, on one day by kind and then
    // in booking order or by party, the sum row last.
    QString GetReceivableSql(const QDate &begin, const QDate &end, StatMode mode) const;
    QString GetPayableSql(const QDate &begin, const QDate &end, StatMode mode) const;
};

#pragma once

#include "BaseDao.h"
#include "QueryClauses.h"
#include "StatMode.h"

#include <QDate>


// The statements of the running accounts with clients and suppliers, of the
// money received and paid, of the year's money summary, and the record
// queries of the four trade movements.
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
    // kind, record id) and IsSum; chronological: per record on one day by
    // kind and then in booking order, grouped in one day, month or year by
    // kind, type and party; the sum row last.
    QString GetReceivableSql(const QDate &begin, const QDate &end, StatMode mode) const;
    QString GetPayableSql(const QDate &begin, const QDate &end, StatMode mode) const;

    // All money received (income query) or paid (expense query) in a period:
    // other income entries (IncomeAmount > 0), sales and refunds from
    // suppliers as received at once (ActuallyIncome); respectively expense
    // and pay entries (IncomeAmount < 0, shown positive, with the paid
    // employee as object), purchases and refunds to clients as paid at once
    // (ActuallyPay). Columns and hidden sort keys as GetReceivableSql's, so
    // one window serves all four; the sum row last.
    QString GetIncomeQuerySql(const QDate &begin, const QDate &end, StatMode mode) const;
    QString GetExpenseQuerySql(const QDate &begin, const QDate &end, StatMode mode) const;

    // Twelve rows, months 1 to 12 of `year` in order: "1月" ... "12月", money
    // paid, money received, payables and receivables at the month's end (per
    // party its latest account row at or before the month), 0 where nothing
    // is booked.
    QString GetYearSummarySql(int year) const;

    // One row: ShouldIncome, the sum of the parties' positive balances, and
    // ShouldPay, the sum of their negative balances as a positive number, at
    // the end of (year, month): per party its latest account row at or
    // before that month.
    static QString MonthEndBalancesSql(int year, int month);

    // The record queries of the four trade movements. `node` is the product
    // tree node with the chosen style values (TQryFrm::NodeFilter()): a
    // category covers every product below it, a product may be narrowed to
    // style values. Rows dated from `begin` to `end`, both days included;
    // records newest first (by Id, descending), then one sum row with "合计"
    // in the date column, '' in the texts, 0 as unit price and the sums of
    // the amount columns (0 when there is no record). The last two columns
    // are IsSum ('0', or '1' for the sum row) and the record Id (0 in the sum
    // row). The date column is text (yyyy-MM-dd). Party names are '' where
    // the record has no party (-1).
    //
    // Purchases (PdtIncRecord), only of `supplierId` unless it is -1:
    //  0 date, 1 product code, 2 product name, 3 style name, 4 count,
    //  5 unit price, 6 extra cost, 7 total cost (count * price + extra cost),
    //  8 paid at once, 9 payable, 10 supplier, 11 operator, 12 remark,
    //  13 IsSum, 14 Id. Summed: 4, 6, 7, 8, 9.
    QString GetPurchaseQuerySql(const ProductNodeFilter &node, const QDate &begin, const QDate &end,
                                int supplierId) const;
    // Returns to suppliers (SupplierPdtReturn):
    //  0 date, 1 product code, 2 product name, 3 style name, 4 count,
    //  5 unit price, 6 extra cost, 7 profit or loss (the stored Profit),
    //  8 received at once, 9 receivable, 10 supplier, 11 operator,
    //  12 remark, 13 IsSum, 14 Id. Summed: 4, 6, 7, 8, 9.
    QString GetSupplierReturnQuerySql(const ProductNodeFilter &node, const QDate &begin,
                                      const QDate &end) const;
    // Sales (PdtDecRecord), only of `clientId` unless it is -1 (which also
    // lists sales to ordinary clients, ClientId -1):
    //  0 date, 1 product code, 2 product name, 3 style name, 4 count,
    //  5 unit price, 6 total (count * price), 7 extra cost, 8 profit,
    //  9 received at once, 10 receivable, 11 client, 12 client source,
    //  13 operator (salesperson), 14 remark, 15 IsSum, 16 Id.
    //  Summed: 4, 6, 7, 8, 9, 10.
    QString GetSaleQuerySql(const ProductNodeFilter &node, const QDate &begin, const QDate &end,
                            int clientId) const;
    // Returns from clients (ClientPdtReturn):
    //  0 date, 1 product code, 2 product name, 3 style name, 4 count,
    //  5 unit price, 6 total (count * price), 7 extra cost, 8 profit or
    //  loss (PdtProfit), 9 paid at once, 10 payable, 11 client, 12 client
    //  source, 13 operator (salesperson), 14 remark, 15 IsSum, 16 Id.
    //  Summed: 4, 6, 7, 8, 9, 10.
    QString GetClientReturnQuerySql(const ProductNodeFilter &node, const QDate &begin,
                                    const QDate &end) const;
};

#pragma once

#include "BaseDao.h"
#include "StatMode.h"

#include <QDate>


// The statements of the running accounts with clients and suppliers, of the
// money received and paid, and of the year's money summary.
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
};

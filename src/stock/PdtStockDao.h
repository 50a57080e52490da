#pragma once

#include "BaseDao.h"
#include "ReversalClauses.h"
#include "OperationLog.h"

#include <QDate>
#include <QList>

#include <optional>

// The only writer of stock, unit cost, month stock value, running accounts
// and movement records. Every operation runs in one transaction that takes
// the write lock first and leaves nothing behind when any statement fails;
// the failure (DbError) reaches the caller.
//
// Money written to records, balances and month values is rounded to the cent
// (half away from zero); unit costs keep full precision. Group ids are the
// product's bound style groups, value ids the chosen value per group (-1 for
// none); both mark the style in use when a stock row is first created.
class PdtStockDao : public BaseDao
{
public:
    using BaseDao::BaseDao;

    struct Stock
    {
        qint64 Id = -1;     // -1 when the product and style have no stock row
        double Count = 0;
        double Price = 0;   // weighted average unit cost
    };

    // The weighted average cost after adding c1 at p1 with extra cost e to
    // c0 at p0. Without positive stock before (c0 <= 0) an incoming quantity
    // costs what it came in at; when nothing remains the row keeps p0.
    static double AveragePrice(double c0, double p0, double c1, double p1, double e);

    // Every entry dated on or before the period lock is refused unless the
    // user confirmed booking there; this ledger then books anyway and the
    // audit trail says so.
    void SetLockOverride(bool allowed) { m_lockOverride = allowed; }

    Stock ReadStock(const QString &code, const QString &style);

    void SavePurchase(const QString &code, const QString &style, double count, double price, double extraPay,
                      double actuallyPaid, const QString &styleName, int supplierId, int operatorId,
                      const QDate &date, const QString &remark, const QList<int> &groupIds,
                      const QList<int> &valueIds);
    void SaveSupplierReturn(const QString &code, const QString &style, double count, double price,
                            double extraPay, double actuallyReceived, const QString &styleName, int supplierId,
                            int operatorId, const QDate &date, const QString &remark,
                            const QList<int> &groupIds, const QList<int> &valueIds);
    void SaveSale(const QString &code, const QString &style, double count, double price, double extraPay,
                  double actuallyReceived, const QString &styleName, int saleId, const QDate &date,
                  int clientFromType, int clientId, const QString &remark, const QList<int> &groupIds,
                  const QList<int> &valueIds);
    void SaveClientReturn(const QString &code, const QString &style, double count, double price,
                          double extraPay, double actuallyPaid, const QString &styleName, int saleId,
                          const QDate &date, int clientFromType, int clientId, const QString &remark,
                          const QList<int> &groupIds, const QList<int> &valueIds);
    // Booked at the stock row's own unit cost.
    void SaveLoss(const QString &code, const QString &style, double count, const QDate &date, int operatorId,
                  const QString &remark, const QList<int> &groupIds, const QList<int> &valueIds);
    // Stock brought in (count > 0) or transferred out (count < 0) at
    // `unitCost`; without one, at the stock row's own unit cost as it is
    // inside the transaction (what a transfer-out books).
    void SaveStockChange(const QString &code, const QString &style, const QString &styleName, double count,
                         std::optional<double> unitCost, const QDate &date, int operatorId,
                         const QString &remark, const QList<int> &groupIds, const QList<int> &valueIds);
    // Replaces one stock row and recomputes `today`'s month value (months
    // after it move by the change of value). False, with nothing written,
    // when the row is gone or, given `expected` (the row as the caller read
    // it), no longer holds that count and cost: another computer changed it.
    [[nodiscard]] bool AdjustStock(qint64 rowId, const QString &code, const QString &newStyle, const QString &newStyleName,
                     double count, double unitCost, const QList<int> &groupIds, const QList<int> &valueIds,
                     const QDate &today = QDate::currentDate(), std::optional<Stock> expected = std::nullopt);
    void SaveOtherIncome(const QDate &date, int incomeType, double amount, int clientId, int supplierId,
                         int employeeId, int operatorId, const QString &remark);

    // What taking back a saved entry on `date` would do, or why it cannot be
    // taken back exactly (`refusal`). Reads only.
    struct ReversalPreview
    {
        QString refusal;           // empty when the reversal can be booked
        QDate entryDate;           // the entry's own date (invalid when it is gone)
        bool movesStock = false;   // the entry moved stock (not a money entry)
        QString code;
        QString style;
        QString productName;       // the product's and the style's names, as the records show them
        QString styleName;
        double entryCount = 0;     // the pieces the entry moved (a money entry: 0)
        QString partyName;         // the client's or supplier's name when hasParty
        QString remark;            // the entry's remark
        // A money entry: its kind as the code list names it, its amount
        // (income positive, expense negative) and whom it concerns (title
        // "客户", "供应商" or "员工" and the name; empty when nobody).
        QString kindName;
        double amount = 0;
        QString counterpartTitle;
        QString counterpartName;
        double countBefore = 0;
        double countAfter = 0;
        double priceBefore = 0;    // average unit cost
        double priceAfter = 0;
        bool hasParty = false;     // the entry moved a client's or supplier's balance
        int clientId = -1;
        int supplierId = -1;
        double balanceBefore = 0;
        double balanceAfter = 0;
        double monthValueChange = 0; // change of the stock value of `date`'s month
        // Taking the stock back leaves the row below zero (the pieces were
        // sold or sent out, or the row was already short before the entry):
        // booked only once the user agreed, like a sale of more than the
        // stock; the row then keeps its unit cost.
        bool stockShort = false;

        bool CanReverse() const { return refusal.isEmpty(); }
    };
    ReversalPreview PreviewReversal(EntryKind kind, qint64 id, const QDate &date);

    // Books the reversal of a saved entry: a row in the entry's own table
    // with its count and amounts negated, dated `date`, that takes back what
    // the entry did to stock (at the entry's own unit cost), the party's
    // balance and month history and the month stock value, and its link to
    // the entry with `reason` and `operatorId`. Returns the reversal's Id,
    // or -1 with nothing written and `refusal` (when given) set to the
    // reason: the entry is gone, already reversed or a reversal itself, the
    // date lies before the entry's, no reason was given, its stock row is
    // gone, the value left would turn negative, or the reversal would take
    // the stock below zero (stockShort) and `belowZeroConfirmed` is false.
    qint64 Reverse(EntryKind kind, qint64 id, const QDate &date, const QString &reason, int operatorId,
                   QString *refusal = nullptr, bool belowZeroConfirmed = false);

    // Record queries over a period: code, name, style name, count, unit cost,
    // value, operator, remark, IsSum, Id; newest first, the sum row last.
    QString LossQuery(const QDate &begin, const QDate &end) const;
    QString ImportQuery(const QDate &begin, const QDate &end) const;
    QString ExportQuery(const QDate &begin, const QDate &end) const;

    // What an income or expense entry adds to a party's balance: a payment
    // to or from a supplier (types 40, 43) or a client (39, 42); type 0
    // when it concerns no party.
    struct Posting
    {
        int clientId = -1;
        int supplierId = -1;
        double amount = 0;
        int type = 0;   // the account type a new balance row gets
    };
    static Posting MoneyPosting(int incomeType, double amount, int clientId, int supplierId);

private:
    struct ReversalPlan;
    // Reads the entry and works out its reversal on `date`.
    ReversalPlan planReversal(EntryKind kind, qint64 id, const QDate &date);
    // Posts an income or expense entry's amount to its party.
    void postMoneyEntry(const QDate &date, int incomeType, double amount, int clientId, int supplierId);
    // The operation an entry of `kind` on `date` logs, checked against the lock.
    Operation booking(const QString &kind, const QString &table, const QDate &date,
                      const QString &detail = QString()) const;

    bool m_lockOverride = false;

    // Writes the stock row; a new row marks its style groups and values in use.
    void writeStock(const Stock &before, const QString &code, const QString &style, double count, double price,
                    const QList<int> &groupIds, const QList<int> &valueIds);
    // Adds the change of stock value to the movement's month and every later
    // month. The latest month (none after it) is recomputed from all stock
    // when the delta is 0, when it has no row yet, or when `recompute` asks.
    void addMonthStockValue(double delta, int year, int month, bool recompute = false);
    // Adds `amount` to the party's balance and its month history.
    void postAccount(int year, int month, int clientId, int supplierId, double amount, int type);
    void postAccountHistory(int year, int month, int clientId, int supplierId, double delta, int type);
    // `countSign` (" > 0", " < 0" or empty) picks rows by the sign of their
    // kind's count.
    QString recordQuery(EntryKind kind, const QString &dateColumn, const QString &countSign, bool negate,
                        const QDate &begin, const QDate &end) const;
};

/*
 * Books stock movements and money entries. Each Save method opens a DbTransaction carrying an
 * audit Operation, reads the stock row of the product and style, and writes the new count and unit
 * cost. It then shifts the stock value of the movement's month and the months after it, posts any
 * open amount to the party's running balance and month-end history, inserts the movement record
 * and commits. PdtCost holds the value per month, ShouldIncomeAmount the running balances and
 * ShouldIncomeHistory the month-end balances. All three are moved by deltas, so a back-dated entry
 * changes only its own month and the later ones. The file also builds the list queries for losses,
 * imports and exports, each with a sum row.
 */
#include "PdtStockDao.h"

#include "DbTransaction.h"
#include "NumberFormat.h"
#include "PdtStyleDao.h"
#include "QueryClauses.h"
#include "SqlValue.h"
#include "TradeFigures.h"

#include <cmath>
#include <optional>

namespace {
// The ledger's reads take their values as placeholders, so each is prepared
// once per connection and reused by every later operation.
const QString kReadStock = QStringLiteral(
    "select Id, PdtCount, PdtPrice from PdtCount where PdtCode = ? and PdtStyleString = ?");
// The value of the whole stock as it stands. It is read only when the newest month is rewritten
// outright.
const QString kStockValue = QStringLiteral("select sum(PdtCount * PdtPrice) as PdtCost from PdtCount");
const QString kMonthValue = QStringLiteral("select Id, PdtPrice from PdtCost where CostYear = ? and CostMonth = ?");
// (year, year, month)
const QString kLaterMonths = QStringLiteral(
    "select Id, PdtPrice from PdtCost where CostYear > ? or (CostYear = ? and CostMonth > ?)");
// (year, year, month)
const QString kEarlierMonth = QStringLiteral(
    "select PdtPrice from PdtCost where CostYear < ? or (CostYear = ? and CostMonth < ?) "
    "order by CostYear desc, CostMonth desc limit 1");
// One running account per client and supplier pair. Clients use SupplierId -1 and suppliers use
// ClientId -1.
const QString kAccount = QStringLiteral(
    "select Id, ShouldIncomeAmount from ShouldIncomeAmount where ClientId = ? and SupplierId = ?");
const QString kHistoryMonth = QStringLiteral(
    "select Id, ShouldIncomeAmount from ShouldIncomeHistory where ClientId = ? and SupplierId = ? "
    "and ShouldIncomeYear = ? and ShouldIncomeMonth = ?");
// (client, supplier, year, year, month)
const QString kHistoryLater = QStringLiteral(
    "select Id, ShouldIncomeAmount from ShouldIncomeHistory where ClientId = ? and SupplierId = ? "
    "and (ShouldIncomeYear > ? or (ShouldIncomeYear = ? and ShouldIncomeMonth > ?))");
// The nearest earlier month-end of the same party, which becomes the base for a month that has no
// row yet.
const QString kHistoryEarlier = QStringLiteral(
    "select ShouldIncomeAmount from ShouldIncomeHistory where ClientId = ? and SupplierId = ? "
    "and (ShouldIncomeYear < ? or (ShouldIncomeYear = ? and ShouldIncomeMonth < ?)) "
    "order by ShouldIncomeYear desc, ShouldIncomeMonth desc limit 1");
// %1 takes the qint64 row id as a number.
const QString kStockRowById = QStringLiteral("select PdtCount, PdtPrice from PdtCount where Id = %1");
const QString kDeleteStockRow = QStringLiteral("delete from PdtCount where Id = %1");
// %1 is an optional minus before the count and the value, %2 the table, %3 the day range, %4 an
// extra count filter and %5 the remark expression.
const QString kRecordQuery = QStringLiteral(
    "select a.PdtCode as PdtCode, b.Pdt_Name as Pdt_Name, c.PdtStyleStringName as PdtStyleStringName, "
    "%1a.PdtCount as PdtCount, a.PdtPrice as PdtPrice, %1a.PdtCount * a.PdtPrice as PdtValue, "
    "d.UserName as UserName, %5 as Rem, '0' as IsSum, a.Id as Id "
    "from (((%2 a left join ProductDefine b on a.PdtCode = b.PdtCode) "
    "left join PdtStyleStringMap c on a.PdtStyleString = c.PdtStyleString) "
    "left join SysUser d on a.OperatorId = d.Id) where %3%4");
} // namespace

namespace {
// What the audit trail says of a movement: the product, its style, the count
// and the price.
QString movementDetail(const QString &code, const QString &styleName, double count, std::optional<double> price)
{
    // The style name is added only when it is not empty, and numbers keep up to 12 significant
    // digits, e.g. "P0101 红色 数量 3 单价 45.5".
    QString text = code;
    if (!styleName.isEmpty())
        text += QLatin1Char(' ') + styleName;
    text += QStringLiteral(" 数量 ") + QString::number(count, 'g', 12);
    // A loss passes no price, so its detail ends at the count.
    if (price)
        text += QStringLiteral(" 单价 ") + QString::number(*price, 'g', 12);
    return text;
}
} // namespace

// Every Save method and AdjustStock builds its DbTransaction from this. It copies the booked date
// to BookedOn and this DAO's m_lockOverride to LockOverride.
Operation PdtStockDao::booking(const QString &kind, const QString &table, const QDate &date,
                               const QString &detail) const
{
    Operation op{kind, table, -1, detail};
    op.BookedOn = date;
    op.LockOverride = m_lockOverride;
    return op;
}

// Returns the weighted unit cost after adding c1 units at p1 to c0 at p0, with the extra cost e
// spread over the result. For example, 10 at 5 plus 10 at 7 with e = 20 gives (50 + 70 + 20) / 20
// = 7. A row holding nothing or a negative count is ignored: c0 = -2, c1 = 5, p1 = 4, e = 0 gives
// 4.
double PdtStockDao::AveragePrice(double c0, double p0, double c1, double p1, double e)
{
    if (c0 <= 0 && c1 > 0)
        return (c1 * p1 + e) / c1;
    // An outgoing change keeps the cost. For example, c0 = 10 at 5 and c1 = -4 at 5 give (50 - 20)
    // / 6 = 5.
    const double total = c0 + c1;
    // Nothing left: an average of nothing is undefined, so the row keeps the
    // cost it had; goods coming back later (a client return) come back at
    // that cost instead of at 0.
    if (std::fabs(total) < 1e-9)
        return p0;
    return (c0 * p0 + c1 * p1 + e) / total;
}

// Only the first matching row is read. When there is none, the Stock keeps its defaults, and
// writeStock inserts a new row because it updates only when Id >= 0.
PdtStockDao::Stock PdtStockDao::ReadStock(const QString &code, const QString &style)
{
    const QList<QVariantList> rows = SelectBound(kReadStock, {code, style});
    Stock s;
    if (!rows.isEmpty()) {
        s.Id = rows[0][0].toLongLong();
        s.Count = rows[0][1].toDouble();
        s.Price = rows[0][2].toDouble();
    }
    return s;
}

void PdtStockDao::writeStock(const Stock &before, const QString &code, const QString &style, double count,
                             double price, const QList<int> &groupIds, const QList<int> &valueIds)
{
    // An existing row gets only its count and cost, and the style markers are left as they are.
    if (before.Id >= 0) {
        UpdateByKeyId("PdtCount", {"PdtCount", "PdtPrice"}, {count, price}, "Id", before.Id);
        return;
    }
    InsertRow("PdtCount", {"PdtCode", "PdtStyleString", "PdtCount", "PdtPrice"}, {code, style, count, price});
    // Marking style groups and values in use happens only when a new stock row is created.
    // Negative ids are dropped first.
    QList<int> groups;
    QList<int> values;
    for (int id : groupIds)
        if (id >= 0)
            groups << id;
    for (int id : valueIds)
        if (id >= 0)
            values << id;
    PdtStyleDao(m_db).MarkInUse(groups, values);
}

void PdtStockDao::addMonthStockValue(double delta, int year, int month, bool recompute)
{
    // The delta is rounded before use, so every month receives the same cents figure.
    delta = RoundCents(delta);
    const QList<QVariantList> current = SelectBound(kMonthValue, {year, month});
    const bool exists = !current.isEmpty();
    const qint64 id = exists ? current[0][0].toLongLong() : -1;
    const double old = exists ? current[0][1].toDouble() : 0;

    // The later months are collected before any write.
    QList<QPair<qint64, double>> later;
    for (const QVariantList &row : SelectBound(kLaterMonths, {year, year, month}))
        later << qMakePair(row[0].toLongLong(), row[1].toDouble());

    // All stock as it is now is the value of the latest month only; a
    // back-dated movement must leave earlier and later months as they were
    // apart from its own delta.
    if (later.isEmpty() && (recompute || IsZeroCents(delta) || !exists)) {
        // The whole-stock sum includes this movement because every caller writes the stock row
        // before calling here. A nonzero delta on an existing newest month without recompute skips
        // this branch and is added below.
        const QList<QVariantList> sum = SelectBound(kStockValue, {});
        const double total = RoundCents(sum.isEmpty() ? 0 : sum[0][0].toDouble());
        if (exists)
            UpdateByKeyId("PdtCost", {"PdtPrice"}, {total}, "Id", id);
        else
            InsertRow("PdtCost", {"PdtPrice", "CostYear", "CostMonth"}, {total, year, month});
        return;
    }
    // For example, a newest month of June at 1000 and a June sale with a delta of -50 give 950.
    if (exists) {
        if (!IsZeroCents(delta))
            UpdateByKeyId("PdtCost", {"PdtPrice"}, {RoundCents(old + delta)}, "Id", id);
    } else {
        // A back-dated month: it starts from the latest month before it.
        const QList<QVariantList> earlier = SelectBound(kEarlierMonth, {year, year, month});
        // The base is 0 when no earlier month exists. For example, with March at 800 and May at
        // 900, a back-dated April entry of +30 inserts April at 830 and moves May to 930.
        const double base = earlier.isEmpty() ? 0 : earlier[0][0].toDouble();
        InsertRow("PdtCost", {"PdtPrice", "CostYear", "CostMonth"}, {RoundCents(base + delta), year, month});
    }
    // A zero delta leaves the later months as they were.
    if (IsZeroCents(delta))
        return;
    for (const auto &[laterId, value] : later)
        UpdateByKeyId("PdtCost", {"PdtPrice"}, {RoundCents(value + delta)}, "Id", laterId);
}

void PdtStockDao::postAccount(int year, int month, int clientId, int supplierId, double amount, int type)
{
    // The posting is rounded once. Both the running balance and the history get this rounded
    // amount.
    amount = RoundCents(amount);
    const QList<QVariantList> account = SelectBound(kAccount, {clientId, supplierId});
    if (!account.isEmpty()) {
        const qint64 id = account[0][0].toLongLong();
        const double balance = RoundCents(account[0][1].toDouble() + amount);
        UpdateByKeyId("ShouldIncomeAmount", {"ShouldIncomeAmount"}, {balance}, "Id", id);
    } else {
        // ShouldIncomeType is set only when the account row is created. An existing account keeps
        // its type.
        InsertRow("ShouldIncomeAmount", {"ClientId", "SupplierId", "ShouldIncomeAmount", "ShouldIncomeType"},
                  {clientId, supplierId, amount, type});
    }
    postAccountHistory(year, month, clientId, supplierId, amount, type);
}

// For example, with March at 100, May at 150 and no April row, an April posting of +20 inserts
// April at 120 and moves May to 170. Had April existed at 110, it would become 130.
void PdtStockDao::postAccountHistory(int year, int month, int clientId, int supplierId, double delta, int type)
{
    const QList<QVariantList> current = SelectBound(kHistoryMonth, {clientId, supplierId, year, month});
    if (!current.isEmpty()) {
        const qint64 id = current[0][0].toLongLong();
        const double balance = RoundCents(current[0][1].toDouble() + delta);
        UpdateByKeyId("ShouldIncomeHistory", {"ShouldIncomeAmount"}, {balance}, "Id", id);
    } else {
        // The balance at the end of this month: the latest month before it
        // plus this posting (months after it are moved on below).
        const QList<QVariantList> earlier =
            SelectBound(kHistoryEarlier, {clientId, supplierId, year, year, month});
        const double base = earlier.isEmpty() ? 0 : earlier[0][0].toDouble();
        InsertRow("ShouldIncomeHistory",
                  {"ShouldIncomeYear", "ShouldIncomeMonth", "ClientId", "SupplierId", "ShouldIncomeAmount",
                   "ShouldIncomeType"},
                  {year, month, clientId, supplierId, RoundCents(base + delta), type});
    }
    // The strictly-later condition leaves out the month row just written.
    QList<QPair<qint64, double>> later;
    for (const QVariantList &row : SelectBound(kHistoryLater, {clientId, supplierId, year, year, month}))
        later << qMakePair(row[0].toLongLong(), row[1].toDouble());
    for (const auto &[id, value] : later)
        UpdateByKeyId("ShouldIncomeHistory", {"ShouldIncomeAmount"}, {RoundCents(value + delta)}, "Id", id);
}

// The stock row is written before addMonthStockValue, which reads it. For example, 10 at 5 plus 10
// at 7 with an extra 20 become 20 at 7, and the month's value rises by 140 - 50 = 90.
void PdtStockDao::SavePurchase(const QString &code, const QString &style, double count, double price,
                               double extraPay, double actuallyPaid, const QString &styleName, int supplierId,
                               int operatorId, const QDate &date, const QString &remark,
                               const QList<int> &groupIds, const QList<int> &valueIds)
{
    DbTransaction tx(m_db, booking(QStringLiteral("进货"), QStringLiteral("PdtIncRecord"), date, movementDetail(code, styleName, count, price)));
    const Stock s = ReadStock(code, style);
    const double cost = AveragePrice(s.Count, s.Price, count, price, extraPay);
    const double after = s.Count + count;
    writeStock(s, code, style, after, cost, groupIds, valueIds);
    addMonthStockValue(after * cost - s.Count * s.Price, date.year(), date.month());
    const double shouldPay =
        TradeFigures::Open(TradeFigures::Total(TradeKind::Purchase, price, count, extraPay), actuallyPaid);
    // The open amount goes to the supplier negated, with type 40. The record keeps it unsigned,
    // and the self-check negates it back.
    if (!IsZeroCents(shouldPay))
        postAccount(date.year(), date.month(), -1, supplierId, -shouldPay, 40);
    InsertRow("PdtIncRecord",
              {"IncDate", "PdtCode", "PdtStyleString", "IncCount", "IncPrice", "ExtraPay", "ActuallyPay",
               "ShouldPay", "SupplierId", "OperatorId", "Rem"},
              {date, code, style, count, price, RoundCents(extraPay), RoundCents(actuallyPaid), shouldPay,
               supplierId, operatorId, remark});
    // Purchases, sales and stock changes save the given style name. Returns save it only when none
    // exists yet.
    PdtStyleDao(m_db).SaveStyleName(style, styleName);
    tx.Commit();
}

void PdtStockDao::SaveSupplierReturn(const QString &code, const QString &style, double count, double price,
                                     double extraPay, double actuallyReceived, const QString &styleName,
                                     int supplierId, int operatorId, const QDate &date, const QString &remark,
                                     const QList<int> &groupIds, const QList<int> &valueIds)
{
    DbTransaction tx(m_db, booking(QStringLiteral("退货给供应商"), QStringLiteral("SupplierPdtReturn"), date,
                                   movementDetail(code, styleName, count, price)));
    // The stock keeps its unit cost, and the value falls by the returned count at that cost. For
    // example, 4 returned at 6 against a cost of 5 with an extra 1 give a profit of 3.
    const Stock s = ReadStock(code, style);
    const double profit = RoundCents((price - s.Price) * count - extraPay);
    writeStock(s, code, style, s.Count - count, s.Price, groupIds, valueIds);
    addMonthStockValue(-count * s.Price, date.year(), date.month());
    const double shouldIncome = TradeFigures::Open(
        TradeFigures::Total(TradeKind::SupplierReturn, price, count, extraPay), actuallyReceived);
    // The open amount goes to the supplier as it stands, with type 43.
    if (!IsZeroCents(shouldIncome))
        postAccount(date.year(), date.month(), -1, supplierId, shouldIncome, 43);
    InsertRow("SupplierPdtReturn",
              {"ReturnDate", "PdtCode", "PdtStyleString", "ReturnCount", "ReturnPrice", "ExtraPay", "Profit",
               "ActuallyIncome", "ShouldIncome", "SupplierId", "OperatorId", "Rem"},
              {date, code, style, count, price, RoundCents(extraPay), profit, RoundCents(actuallyReceived),
               shouldIncome, supplierId, operatorId, remark});
    // A return keeps an existing display name, but one must exist for its queries.
    PdtStyleDao(m_db).SaveStyleNameIfMissing(style, styleName);
    tx.Commit();
}

void PdtStockDao::SaveSale(const QString &code, const QString &style, double count, double price,
                           double extraPay, double actuallyReceived, const QString &styleName, int saleId,
                           const QDate &date, int clientFromType, int clientId, const QString &remark,
                           const QList<int> &groupIds, const QList<int> &valueIds)
{
    DbTransaction tx(m_db, booking(QStringLiteral("销售"), QStringLiteral("PdtDecRecord"), date, movementDetail(code, styleName, count, price)));
    // The unit cost stays. The profit is (price - cost) × count less the extra charge, e.g. 2 sold
    // at 8 against 5 with an extra 1 give 5.
    const Stock s = ReadStock(code, style);
    const double profit = RoundCents((price - s.Price) * count - extraPay);
    writeStock(s, code, style, s.Count - count, s.Price, groupIds, valueIds);
    addMonthStockValue(-count * s.Price, date.year(), date.month());
    const double shouldIncome =
        TradeFigures::Open(TradeFigures::Total(TradeKind::Sale, price, count, extraPay), actuallyReceived);
    // The open amount goes to the client with SupplierId -1 and type 42.
    if (!IsZeroCents(shouldIncome))
        postAccount(date.year(), date.month(), clientId, -1, shouldIncome, 42);
    InsertRow("PdtDecRecord",
              {"PdtCode", "PdtStyleString", "PdtCount", "PdtPrice", "PdtProfit", "ExtraPay", "ActuallyIncome",
               "ShouldIncome", "DecDate", "SaleId", "ClientId", "ClientFromType", "Rem"},
              {code, style, count, price, profit, RoundCents(extraPay), RoundCents(actuallyReceived), shouldIncome,
               date, saleId, clientId, clientFromType, remark});
    PdtStyleDao(m_db).SaveStyleName(style, styleName);
    tx.Commit();
}

void PdtStockDao::SaveClientReturn(const QString &code, const QString &style, double count, double price,
                                   double extraPay, double actuallyPaid, const QString &styleName, int saleId,
                                   const QDate &date, int clientFromType, int clientId, const QString &remark,
                                   const QList<int> &groupIds, const QList<int> &valueIds)
{
    DbTransaction tx(m_db, booking(QStringLiteral("客户退货"), QStringLiteral("ClientPdtReturn"), date,
                                   movementDetail(code, styleName, count, price)));
    const Stock s = ReadStock(code, style);
    // The profit sign is reversed. For example, 2 pieces refunded at 6 against a cost of 5 with no
    // extra give -2.
    const double profit = RoundCents((s.Price - price) * count - extraPay);
    writeStock(s, code, style, s.Count + count, s.Price, groupIds, valueIds);
    // Returned goods re-enter at the row's current unit cost, not at the refund price.
    addMonthStockValue(count * s.Price, date.year(), date.month());
    const double shouldPay =
        TradeFigures::Open(TradeFigures::Total(TradeKind::ClientReturn, price, count, extraPay), actuallyPaid);
    // The open amount goes to the client negated, with type 39.
    if (!IsZeroCents(shouldPay))
        postAccount(date.year(), date.month(), clientId, -1, -shouldPay, 39);
    InsertRow("ClientPdtReturn",
              {"PdtCode", "PdtStyleString", "PdtCount", "PdtPrice", "PdtProfit", "ExtraPay", "ActuallyPay",
               "ShouldPay", "ReturnDate", "SaleId", "ClientId", "ClientFromType", "Rem"},
              {code, style, count, price, profit, RoundCents(extraPay), RoundCents(actuallyPaid), shouldPay, date,
               saleId, clientId, clientFromType, remark});
    PdtStyleDao(m_db).SaveStyleNameIfMissing(style, styleName);
    tx.Commit();
}

void PdtStockDao::SaveLoss(const QString &code, const QString &style, double count, const QDate &date,
                           int operatorId, const QString &remark, const QList<int> &groupIds,
                           const QList<int> &valueIds)
{
    // The record stores the current unit cost as its price, so the loss is valued at cost.
    DbTransaction tx(m_db, booking(QStringLiteral("报损"), QStringLiteral("PdtLoss"), date, movementDetail(code, QString(), count, std::nullopt)));
    const Stock s = ReadStock(code, style);
    writeStock(s, code, style, s.Count - count, s.Price, groupIds, valueIds);
    addMonthStockValue(-count * s.Price, date.year(), date.month());
    InsertRow("PdtLoss", {"PdtCode", "PdtStyleString", "PdtCount", "PdtPrice", "LossDate", "OperatorId", "Rem"},
              {code, style, count, s.Price, date, operatorId, remark});
    tx.Commit();
}

void PdtStockDao::SaveStockChange(const QString &code, const QString &style, const QString &styleName,
                                  double count, std::optional<double> unitCost, const QDate &date,
                                  int operatorId, const QString &remark, const QList<int> &groupIds,
                                  const QList<int> &valueIds)
{
    // A positive count is logged as 入库 and any other count as 出库.
    DbTransaction tx(m_db, booking(count > 0 ? QStringLiteral("入库") : QStringLiteral("出库"), QStringLiteral("PdtChange"), date,
                                   movementDetail(code, styleName, count, unitCost)));
    const Stock s = ReadStock(code, style);
    // Without a given cost the current cost is used. For example, 10 at 5 less 4 then stay at 5.
    const double price = unitCost.value_or(s.Price);
    const double cost = AveragePrice(s.Count, s.Price, count, price, 0);
    const double after = s.Count + count;
    writeStock(s, code, style, after, cost, groupIds, valueIds);
    addMonthStockValue(after * cost - s.Count * s.Price, date.year(), date.month());
    InsertRow("PdtChange",
              {"PdtCode", "PdtStyleString", "PdtCount", "PdtPrice", "ChangeDate", "OperatorId", "Rem"},
              {code, style, count, price, date, operatorId, remark});
    PdtStyleDao(m_db).SaveStyleName(style, styleName);
    tx.Commit();
}

// Returns false when the row is gone, or when expected is given and the row's count or price
// differs exactly, before any write and without Commit. Otherwise the row is deleted and a new one
// is inserted through a default Stock, so the code and style may change and the style markers are
// set. Passing recompute rewrites the newest month from the whole stock when no later month
// exists.
bool PdtStockDao::AdjustStock(qint64 rowId, const QString &code, const QString &newStyle,
                              const QString &newStyleName, double count, double unitCost,
                              const QList<int> &groupIds, const QList<int> &valueIds, const QDate &today,
                              std::optional<Stock> expected)
{
    DbTransaction tx(m_db, booking(QStringLiteral("库存调整"), QStringLiteral("PdtCount"), today));
    DbRows old = Select(kStockRowById.arg(rowId));
    if (!old.next())
        return false;
    const double oldCount = old.value(0).toDouble();
    const double oldPrice = old.value(1).toDouble();
    // The select is finished before the delete runs on the same connection.
    old.finish();
    if (expected && (oldCount != expected->Count || oldPrice != expected->Price))
        return false;
    const double oldValue = oldCount * oldPrice;
    ExecSql(kDeleteStockRow.arg(rowId));
    writeStock(Stock(), code, newStyle, count, unitCost, groupIds, valueIds);
    addMonthStockValue(count * unitCost - oldValue, today.year(), today.month(), true);
    PdtStyleDao(m_db).SaveStyleName(newStyle, newStyleName);
    tx.Commit();
    return true;
}

void PdtStockDao::SaveOtherIncome(const QDate &date, int incomeType, double amount, int clientId, int supplierId,
                                  int employeeId, int operatorId, const QString &remark)
{
    DbTransaction tx(m_db, booking(QStringLiteral("收支记账"), QStringLiteral("OtherIncome"), date,
                                   QStringLiteral("类别 %1 金额 %2").arg(incomeType).arg(RoundCents(amount), 0, 'f', 2)));
    // The amount is rounded after the detail is formatted, so the record and the posting carry the
    // same cents.
    amount = RoundCents(amount);
    InsertRow("OtherIncome",
              {"IncomeType", "IncomeAmount", "IncomeDate", "ClientId", "SupplierId", "EmployeeId", "OperatorId",
               "Rem"},
              {incomeType, amount, date, clientId, supplierId, employeeId, operatorId, remark});
    postMoneyEntry(date, incomeType, amount, clientId, supplierId);
    tx.Commit();
}

// Types 40 and 43 post to the supplier and 39 and 42 to the client, with the amount negated and
// the type given as 43 or 42. Any other type returns the default Posting.
PdtStockDao::Posting PdtStockDao::MoneyPosting(int incomeType, double amount, int clientId, int supplierId)
{
    if (incomeType == 43 || incomeType == 40)
        return {-1, supplierId, -amount, 43};
    if (incomeType == 42 || incomeType == 39)
        return {clientId, -1, -amount, 42};
    return {};
}

void PdtStockDao::postMoneyEntry(const QDate &date, int incomeType, double amount, int clientId, int supplierId)
{
    const Posting p = MoneyPosting(incomeType, amount, clientId, supplierId);
    // Only a nonzero type is posted, so entries of other types touch no account.
    if (p.type != 0)
        postAccount(date.year(), date.month(), p.clientId, p.supplierId, p.amount, p.type);
}

QString PdtStockDao::recordQuery(EntryKind kind, const QString &dateColumn, const QString &countSign, bool negate,
                                 const QDate &begin, const QDate &end) const
{
    // Exports store negative counts, and the prefix lists them as positive counts and values.
    const QString sign = negate ? QStringLiteral("-") : QString();
    const QString id = QStringLiteral("a.Id");
    // Imports and transfers-out share a table and differ by the sign of the
    // count; a reversal lists with the kind of the entry it took back.
    const QString countFilter = countSign.isEmpty()
        ? QString()
        : QStringLiteral(" and ") + ReversalClauses::OriginalSign(kind, QStringLiteral("a.PdtCount"), id) + countSign;
    // The count filter uses the original entry's sign, so a reversal of an import stays in the
    // import list.
    const QString records =
        kRecordQuery.arg(sign, ReversalClauses::TableOf(kind),
                         QueryClauses::DayRange(begin, end, QStringLiteral("a.") + dateColumn), countFilter,
                         ReversalClauses::MarkedRemark(kind, QStringLiteral("a.Rem"), id));
    // The sum row has a unit cost of 0, Id 0 and IsSum '1'. Ordering by IsSum and then Id
    // descending lists the newest entries first and the sum last.
    return WithSumRow(records, QStringLiteral("*"),
                      QStringLiteral("'合计', '', '', %1, 0, %2, '', '', '1' as IsSum, 0")
                          .arg(SumOrZero(QStringLiteral("PdtCount")), SumOrZero(QStringLiteral("PdtValue"))),
                      QStringLiteral("IsSum, Id desc"));
}

QString PdtStockDao::LossQuery(const QDate &begin, const QDate &end) const
{
    return recordQuery(EntryKind::Loss, QStringLiteral("LossDate"), QString(), false, begin, end);
}

QString PdtStockDao::ImportQuery(const QDate &begin, const QDate &end) const
{
    // Imports are the stock changes with a positive count, listed as stored.
    return recordQuery(EntryKind::StockChange, QStringLiteral("ChangeDate"), QStringLiteral(" > 0"), false, begin,
                       end);
}

QString PdtStockDao::ExportQuery(const QDate &begin, const QDate &end) const
{
    // Exports are the stock changes with a negative count, listed negated.
    return recordQuery(EntryKind::StockChange, QStringLiteral("ChangeDate"), QStringLiteral(" < 0"), true, begin,
                       end);
}

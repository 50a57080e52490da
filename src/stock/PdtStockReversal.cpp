// Taking back a saved entry: the ledger books an entry of the opposite
// effect in the entry's own table and links the two.

#include "PdtStockDao.h"

#include "DbError.h"
#include "DbTransaction.h"
#include "NumberFormat.h"
#include "Schema.h"
#include "SqlValue.h"

#include <QHash>
#include <cmath>

namespace {
using T = SqlDialect::ColumnType;

// How one kind of entry is stored: its date and count columns and the
// columns whose figures a reversal negates (the count among them).
struct EntryTable
{
    const char *date;
    QStringList negated;
};

EntryTable entryTable(EntryKind kind)
{
    switch (kind) {
    case EntryKind::Purchase:
        // Each list names the columns a reversal row stores negated, such as the count, extra pay,
        // profit and paid and owed amounts; every other column is copied, except the date column,
        // which takes the reversal's date.
        return {"IncDate", {"IncCount", "ExtraPay", "ActuallyPay", "ShouldPay"}};
    case EntryKind::SupplierReturn:
        return {"ReturnDate", {"ReturnCount", "ExtraPay", "Profit", "ActuallyIncome", "ShouldIncome"}};
    case EntryKind::Sale:
        return {"DecDate", {"PdtCount", "PdtProfit", "ExtraPay", "ActuallyIncome", "ShouldIncome"}};
    case EntryKind::ClientReturn:
        return {"ReturnDate", {"PdtCount", "PdtProfit", "ExtraPay", "ActuallyPay", "ShouldPay"}};
    case EntryKind::Loss:
    case EntryKind::StockChange:
        // Loss and stock change rows keep only a count to negate; their unit cost (PdtPrice) is
        // copied as it stands.
        return {kind == EntryKind::Loss ? "LossDate" : "ChangeDate", {"PdtCount"}};
    case EntryKind::Money:
        return {"IncomeDate", {"IncomeAmount"}};
    }
    // A value outside the listed kinds gets an empty description: no date column and nothing
    // negated.
    return {};
}

// A table unknown to Schema throws DbError instead of giving a refusal, so PreviewReversal and
// Reverse pass that failure on to their caller.
const Schema::Table &schemaTable(const QString &name)
{
    if (const Schema::Table *table = Schema::Find(name))
        return *table;
    throw DbError(QStringLiteral("没有这张表：%1").arg(name));
}

// Copies an entry's value into the reversal row with its column's type, so a null (for example a
// ClientId the entry never set) stays null and does not become 0 or an empty string; any type not
// listed is read as an integer.
SqlValue stored(const QVariant &v, T type)
{
    if (v.isNull())
        return SqlValue::Null();
    switch (type) {
    case T::Real:
        return v.toDouble();
    case T::Text:
    case T::KeyText:
        return v.toString();
    case T::Date:
        return v.toDate();
    case T::Time:
        return v.toTime();
    default:
        return v.toLongLong();
    }
}

QString countText(double v)
{
    // Fifteen significant digits with 'g' print 2.5 as "2.5" and 3 as "3", so the shortage message
    // shows counts without trailing zeros.
    return QString::number(v, 'g', 15);
}
} // namespace

// fields and values are parallel lists: values[i] is what the reversal row stores in fields[i].
struct PdtStockDao::ReversalPlan
{
    ReversalPreview preview;
    QString table;
    QStringList fields;     // the reversal row, without its Id
    SqlValues values;
    Stock stock;            // the stock row before
    Posting posting;        // what the reversal adds to the party's balance
};

// Reads only and never throws a refusal: each failed check sets preview.refusal and returns at
// once, leaving the later figures at their defaults. Reverse calls this inside its transaction,
// PreviewReversal outside one.
PdtStockDao::ReversalPlan PdtStockDao::planReversal(EntryKind kind, qint64 id, const QDate &date)
{
    ReversalPlan plan;
    ReversalPreview &p = plan.preview;
    plan.table = ReversalClauses::TableOf(kind);
    const EntryTable entry = entryTable(kind);
    const Schema::Table &schema = schemaTable(plan.table);

    const QStringList columns = Schema::ColumnNames(schema);
    // Selecting every schema column by name lets the hash below be read by column name, whatever
    // the table's kind.
    DbRows q = Select(QStringLiteral("select %1 from %2 where Id = %3")
                          .arg(columns.join(QStringLiteral(", ")), plan.table)
                          .arg(id));
    if (!q.next()) {
        p.refusal = QStringLiteral("要冲销的记录已不存在。");
        return plan;
    }
    QHash<QString, QVariant> row;
    for (int i = 0; i < columns.size(); ++i)
        row.insert(columns[i], q.value(i));
    // The entry's query is closed before the link, name and stock queries below run.
    q.finish();
    p.entryDate = row.value(QString::fromLatin1(entry.date)).toDate();

    {
        // Any link of the same kind that names this id on either side ends the check, and the
        // first row found decides the message.
        DbRows link = Select(QStringLiteral("select OriginalId, ReversalId from EntryReversal where Kind = %1 and "
                                            "(OriginalId = %2 or ReversalId = %2)")
                                 .arg(static_cast<int>(kind))
                                 .arg(id));
        while (link.next()) {
            // When the id is some link's ReversalId it is itself a reversal; otherwise it is an
            // original that was already taken back.
            if (link.value(1).toLongLong() == id) {
                p.refusal = QStringLiteral("这是一张冲销单，冲销单不能再冲销。");
                return plan;
            }
            p.refusal = QStringLiteral("这笔记录已经冲销过了，一笔记录只能冲销一次。");
            return plan;
        }
    }
    if (date < p.entryDate) {
        p.refusal =
            QStringLiteral("冲销日期不能早于原记录的日期（%1）。").arg(p.entryDate.toString(QStringLiteral("yyyy-MM-dd")));
        return plan;
    }

    // The reversal row: the entry's own figures negated.
    for (const Schema::Column &c : schema.columns) {
        const QString name = QString::fromLatin1(c.name);
        if (name == QLatin1String("Id"))
            continue;
        plan.fields << name;
        const QVariant v = row.value(name);
        // A null figure in a negated column is read as 0, so the reversal row stores a number
        // there and not a null.
        if (entry.negated.contains(name))
            plan.values << SqlValue(-v.toDouble());
        else if (name == QLatin1String(entry.date))
            plan.values << SqlValue(date);
        else
            plan.values << stored(v, c.type);
    }

    // What the entry did to stock: `change` pieces at `unitCost` each, as
    // recorded with the entry (a sale's and a return's unit cost follows
    // from its price and the profit booked against that cost).
    double change = 0;
    double unitCost = 0;
    // A column the entry's table lacks, or a null in it, reads as 0.
    const auto num = [&row](const char *column) { return row.value(QString::fromLatin1(column)).toDouble(); };
    switch (kind) {
    case EntryKind::Purchase:
        change = num("IncCount");
        // Extra cost is spread over the pieces: 10 bought at 5 with 20 extra gives 5 + 20 / 10 = 7
        // each. A zero count gives cost 0 and avoids the division.
        unitCost = change != 0 ? num("IncPrice") + num("ExtraPay") / change : 0;
        plan.posting = {-1, row.value(QStringLiteral("SupplierId")).toInt(), num("ShouldPay"), 40};
        break;
    case EntryKind::SupplierReturn:
        change = -num("ReturnCount");
        // change is negative because the return took stock out; 4 returned at 10 with profit 8
        // gives 10 + 8 / -4 = 8 per piece.
        unitCost = change != 0 ? num("ReturnPrice") + (num("Profit") + num("ExtraPay")) / change : 0;
        plan.posting = {-1, row.value(QStringLiteral("SupplierId")).toInt(), -num("ShouldIncome"), 43};
        break;
    case EntryKind::Sale:
        change = -num("PdtCount");
        // 5 sold at 12 with profit 10 and no extra gives 12 + 10 / -5 = 10, the cost the sale was
        // booked at.
        unitCost = change != 0 ? num("PdtPrice") + (num("PdtProfit") + num("ExtraPay")) / change : 0;
        plan.posting = {row.value(QStringLiteral("ClientId")).toInt(), -1, -num("ShouldIncome"), 42};
        break;
    case EntryKind::ClientReturn:
        change = num("PdtCount");
        // Here change is positive: 2 returned at 12 with profit -4 gives 12 + (-4) / 2 = 10.
        unitCost = change != 0 ? num("PdtPrice") + (num("PdtProfit") + num("ExtraPay")) / change : 0;
        plan.posting = {row.value(QStringLiteral("ClientId")).toInt(), -1, num("ShouldPay"), 39};
        break;
    case EntryKind::Loss:
        change = -num("PdtCount");
        unitCost = num("PdtPrice");
        break;
    case EntryKind::StockChange:
        change = num("PdtCount");
        unitCost = num("PdtPrice");
        break;
    case EntryKind::Money: {
        // A money entry moves no stock; its party posting is worked out as at booking and then
        // negated.
        const Posting original = MoneyPosting(row.value(QStringLiteral("IncomeType")).toInt(), num("IncomeAmount"),
                                              row.value(QStringLiteral("ClientId")).toInt(),
                                              row.value(QStringLiteral("SupplierId")).toInt());
        plan.posting = original;
        plan.posting.amount = -original.amount;
        break;
    }
    }
    // An amount that rounds to zero cents posts nothing: type 0 also leaves hasParty false.
    if (IsZeroCents(plan.posting.amount))
        plan.posting.type = 0;
    p.remark = row.value(QStringLiteral("Rem")).toString();

    if (kind == EntryKind::Money) {
        // What the records list of a money entry: its kind, amount and whom
        // it concerns.
        const auto name = [this](const char *sql, int key) {
            return SelectBound(QString::fromLatin1(sql), {key}).value(0).value(0).toString();
        };
        p.amount = num("IncomeAmount");
        p.kindName = name("select FullName from Codes where Id = ?", row.value(QStringLiteral("IncomeType")).toInt());
        // A null key reads as -1, so the first of client, supplier and employee that is set
        // decides the title.
        const auto key = [&row](const char *column) {
            const QVariant v = row.value(QString::fromLatin1(column));
            return v.isNull() ? -1 : v.toInt();
        };
        const int clientId = key("ClientId");
        const int supplierId = key("SupplierId");
        const int employeeId = key("EmployeeId");
        if (clientId >= 0) {
            p.counterpartTitle = QStringLiteral("客户");
            p.counterpartName = name("select ClientName from ClientInfo where Id = ?", clientId);
        } else if (supplierId >= 0) {
            p.counterpartTitle = QStringLiteral("供应商");
            p.counterpartName = name("select SupplierName from SupplierInfo where Id = ?", supplierId);
        } else if (employeeId >= 0) {
            p.counterpartTitle = QStringLiteral("员工");
            p.counterpartName = name("select EmployeeName from EmployeeInfo where Id = ?", employeeId);
        }
    }

    if (kind != EntryKind::Money) {
        p.movesStock = true;
        p.code = row.value(QStringLiteral("PdtCode")).toString();
        p.style = row.value(QStringLiteral("PdtStyleString")).toString();
        // entryCount is the size of the movement; the sign is kept in `change`.
        p.entryCount = std::abs(change);
        p.productName = SelectBound(QStringLiteral("select Pdt_Name from ProductDefine where PdtCode = ?"), {p.code})
                            .value(0)
                            .value(0)
                            .toString();
        p.styleName = SelectBound(QStringLiteral("select PdtStyleStringName from PdtStyleStringMap where "
                                                 "PdtStyleString = ?"),
                                  {p.style})
                          .value(0)
                          .value(0)
                          .toString();
        // ReadStock gives Id -1 when the product and style have no row.
        plan.stock = ReadStock(p.code, p.style);
        // Every movement leaves a stock row behind; without one the goods
        // were moved onto another style by an adjustment, and taking them
        // back here would book a shortage that is not there.
        if (change > 0 && plan.stock.Id < 0) {
            p.refusal = QStringLiteral("这笔记录的商品规格已没有库存记录（已调整为其他规格），不能冲销。");
            return plan;
        }
        p.countBefore = plan.stock.Count;
        p.priceBefore = plan.stock.Price;
        // The reversal takes back `change` at `unitCost`.
        p.countAfter = plan.stock.Count - change;
        // Only a reversal that takes stock out (change > 0) can be short. The -1e-9 tolerance
        // keeps rounding noise from flagging an exact zero: 10 bought with 4 left gives 4 - 10 =
        // -6, which is short.
        p.stockShort = change > 0 && p.countAfter < -1e-9;
        // Taken below zero, the row keeps its unit cost, as a sale of more
        // than the stock does; an average over a negative count would give
        // any cost at all, even a negative one.
        p.priceAfter = p.stockShort ? plan.stock.Price
                                    : AveragePrice(plan.stock.Count, plan.stock.Price, -change, unitCost, 0);
        // The value before is not rounded, only the change: 10 at 7 is 70; taking back 4 bought at
        // 7 leaves 6 at 7, that is 42, a change of -28.
        const double valueBefore = plan.stock.Count * plan.stock.Price;
        p.monthValueChange = RoundCents(p.countAfter * p.priceAfter - valueBefore);
        // A negative cost is refused only while pieces remain; with nothing left the value is zero
        // whatever the cost.
        if (change > 0 && p.countAfter > 1e-9 && p.priceAfter < -1e-9) {
            p.refusal = QStringLiteral("库存金额不足，不能按原成本冲销：剩下的货按原成本取回后金额会成为负数。");
            return plan;
        }
    }
    if (plan.posting.type != 0) {
        p.hasParty = true;
        p.clientId = plan.posting.clientId;
        p.supplierId = plan.posting.supplierId;
        p.partyName = (p.clientId >= 0
                           ? SelectBound(QStringLiteral("select ClientName from ClientInfo where Id = ?"), {p.clientId})
                           : SelectBound(QStringLiteral("select SupplierName from SupplierInfo where Id = ?"),
                                         {p.supplierId}))
                          .value(0)
                          .value(0)
                          .toString();
        // -1 stands for the side that is not the party, so the balance row is matched on both ids;
        // a party without a row reads as 0.
        DbRows a = Select(QStringLiteral("select ShouldIncomeAmount from ShouldIncomeAmount where ClientId = %1 and "
                                         "SupplierId = %2")
                              .arg(p.clientId)
                              .arg(p.supplierId));
        p.balanceBefore = a.next() ? a.value(0).toDouble() : 0;
        p.balanceAfter = RoundCents(p.balanceBefore + plan.posting.amount);
    }
    return plan;
}

// Runs the same checks and figures as Reverse, but outside a transaction, so the state can change
// before Reverse runs.
PdtStockDao::ReversalPreview PdtStockDao::PreviewReversal(EntryKind kind, qint64 id, const QDate &date)
{
    return planReversal(kind, id, date).preview;
}

qint64 PdtStockDao::Reverse(EntryKind kind, qint64 id, const QDate &date, const QString &reason, int operatorId,
                            QString *refusal, bool belowZeroConfirmed)
{
    // A reason of only spaces is refused before any transaction opens, and the trimmed text is
    // what gets stored.
    const QString why = reason.trimmed();
    if (why.isEmpty()) {
        if (refusal)
            *refusal = QStringLiteral("请填写冲销原因。");
        return -1;
    }
    // The transaction opens first, so the plan below is worked out from the state under the write
    // lock and not from what an earlier preview showed. booking checks the date against the period
    // lock.
    DbTransaction tx(m_db, booking(QStringLiteral("冲销"), ReversalClauses::TableOf(kind), date));
    ReversalPlan plan = planReversal(kind, id, date);
    const ReversalPreview &p = plan.preview;
    // Refusals return before any write, so nothing is booked.
    if (!p.CanReverse()) {
        if (refusal)
            *refusal = p.refusal;
        return -1;
    }
    // The stock may have gone below what the user saw when agreeing.
    if (p.stockShort && !belowZeroConfirmed) {
        if (refusal)
            *refusal = QStringLiteral("库存不足：当前库存 %1，冲销后库存为 %2，请确认后再冲销。")
                           .arg(countText(p.countBefore), countText(p.countAfter));
        return -1;
    }
    // The copied row would keep the entry's operator and remark; the reversal records who took it
    // back and why.
    for (int i = 0; i < plan.fields.size(); ++i) {
        if (plan.fields[i] == QLatin1String("OperatorId"))
            plan.values[i] = SqlValue(operatorId);
        else if (plan.fields[i] == QLatin1String("Rem"))
            plan.values[i] = SqlValue(why);
    }
    if (p.movesStock) {
        // Empty group and value lists mean a row created here marks no style groups in use.
        writeStock(plan.stock, p.code, p.style, p.countAfter, p.priceAfter, {}, {});
        addMonthStockValue(p.monthValueChange, date.year(), date.month());
    }
    if (plan.posting.type != 0)
        postAccount(date.year(), date.month(), plan.posting.clientId, plan.posting.supplierId, plan.posting.amount,
                    plan.posting.type);
    // The reversal row is inserted after the stock and balance changes, but all of them stand or
    // fall with the one commit.
    const qint64 reversalId = InsertRowReturningId(plan.table, plan.fields, plan.values);
    tx.SetDetail(QStringLiteral("冲销 %1 #%2: %3").arg(Schema::TableCaption(plan.table)).arg(id).arg(why));
    // This link is what makes planReversal later refuse both the entry and its reversal.
    InsertRow(QStringLiteral("EntryReversal"),
              {"Kind", "OriginalId", "ReversalId", "ReversedOn", "Reason", "OperatorId"},
              {static_cast<int>(kind), id, reversalId, date, why, operatorId});
    tx.Commit();
    return reversalId;
}

#include "FinanceDao.h"

#include "QueryClauses.h"
#include "ReversalClauses.h"
#include "SqlDialect.h"
#include "SqlValue.h"
#include "StatPeriodDao.h"

#include <QStringList>

namespace {
// %1: party id; %2..%4: the date columns of the four kinds as text; %5..%7:
// their remarks as listed; %8: an income or expense entry's amount with the
// sign of its kind.
const QString kClientHistory = QStringLiteral(
    "select %2 as fDate, a.PdtCode as PdtCode, b.Pdt_Name as PdtName, c.PdtStyleStringName as StyleName, "
    "'销售收入' as fType, (a.PdtCount * a.PdtPrice) as fAmount, (a.ActuallyIncome + a.ExtraPay) as fActuallyIncome, "
    "a.ShouldIncome as fShouldIncome, %5 as Rem, 1 as fKind, a.Id as fId "
    "from ((PdtDecRecord a left join ProductDefine b on a.PdtCode = b.PdtCode) "
    "left join PdtStyleStringMap c on a.PdtStyleString = c.PdtStyleString) where a.ClientId = %1 "
    "union all select %3, a.PdtCode, b.Pdt_Name, c.PdtStyleStringName, '顾客退货支出', (a.PdtCount * a.PdtPrice), "
    "-(a.ActuallyPay - a.ExtraPay), -a.ShouldPay, %6, 2, a.Id "
    "from ((ClientPdtReturn a left join ProductDefine b on a.PdtCode = b.PdtCode) "
    "left join PdtStyleStringMap c on a.PdtStyleString = c.PdtStyleString) where a.ClientId = %1 "
    "union all select %4, '', '', '', '收销售欠款', IncomeAmount, IncomeAmount, -IncomeAmount, %7, 3, Id "
    "from OtherIncome where ClientId = %1 and %8 > 0 "
    "union all select %4, '', '', '', '付客户应付款', -IncomeAmount, IncomeAmount, -IncomeAmount, %7, 4, Id "
    "from OtherIncome where ClientId = %1 and %8 < 0");
const QString kSupplierHistory = QStringLiteral(
    "select %2 as fDate, a.PdtCode as PdtCode, b.Pdt_Name as PdtName, c.PdtStyleStringName as StyleName, "
    "'采购支出' as fType, (a.IncCount * a.IncPrice) as fAmount, (a.ActuallyPay - a.ExtraPay) as fActuallyPay, "
    "a.ShouldPay as fShouldPay, %5 as Rem, 1 as fKind, a.Id as fId "
    "from ((PdtIncRecord a left join ProductDefine b on a.PdtCode = b.PdtCode) "
    "left join PdtStyleStringMap c on a.PdtStyleString = c.PdtStyleString) where a.SupplierId = %1 "
    "union all select %3, a.PdtCode, b.Pdt_Name, c.PdtStyleStringName, '采购退货收入', (a.ReturnCount * a.ReturnPrice), "
    "-(a.ActuallyIncome + a.ExtraPay), -a.ShouldIncome, %6, 2, a.Id "
    "from ((SupplierPdtReturn a left join ProductDefine b on a.PdtCode = b.PdtCode) "
    "left join PdtStyleStringMap c on a.PdtStyleString = c.PdtStyleString) where a.SupplierId = %1 "
    "union all select %4, '', '', '', '收供应商应收款', IncomeAmount, -IncomeAmount, IncomeAmount, %7, 3, Id "
    "from OtherIncome where SupplierId = %1 and %8 > 0 "
    "union all select %4, '', '', '', '付采购欠款', -IncomeAmount, -IncomeAmount, IncomeAmount, %7, 4, Id "
    "from OtherIncome where SupplierId = %1 and %8 < 0");

// The remark of a row of `kind` (aliased a; an income or expense entry
// unaliased) with its reversal mark.
QString markedRemark(EntryKind kind)
{
    const QString row = kind == EntryKind::Money ? QStringLiteral("OtherIncome") : QStringLiteral("a");
    return ReversalClauses::MarkedRemark(kind, row + QStringLiteral(".Rem"), row + QStringLiteral(".Id"));
}

// An income or expense entry's amount with the sign of its kind: a reversal
// lists with the entry it took back.
QString moneySign()
{
    return ReversalClauses::OriginalSign(EntryKind::Money, QStringLiteral("OtherIncome.IncomeAmount"),
                                         QStringLiteral("OtherIncome.Id"));
}

// One kind of row of the money statements (open amounts, money received or
// paid): its table and date column, the amount (a column, listed negated
// when `negate`) and the rows that count, the kind (a fixed text, or the
// type's name from Codes when null), the party shown (none when null) and the
// handler column.
struct Listing
{
    const char *table;
    const char *date;
    const char *amount;
    bool negate;
    const char *filter;       // condition on the amount column ("> 0"), null for every row
    const char *kind;
    const char *partyTable;
    const char *partyName;
    const char *partyKey;
    const char *handler;
    int rank;   // the kind's place among a day's rows
    EntryKind entry;
};

const Listing kSupplierReturns{"SupplierPdtReturn", "ReturnDate", "ShouldIncome", false, "> 0", "采购退货应收款",
                               "SupplierInfo", "SupplierName", "SupplierId", "OperatorId", 1, EntryKind::SupplierReturn};
const Listing kSales{"PdtDecRecord", "DecDate", "ShouldIncome", false, "> 0", "销售应收款",
                     "ClientInfo", "ClientName", "ClientId", "SaleId", 2, EntryKind::Sale};
const Listing kClientReturns{"ClientPdtReturn", "ReturnDate", "ShouldPay", false, "> 0", "销售退货应付款",
                             "ClientInfo", "ClientName", "ClientId", "SaleId", 1, EntryKind::ClientReturn};
const Listing kPurchases{"PdtIncRecord", "IncDate", "ShouldPay", false, "> 0", "采购应付款",
                         "SupplierInfo", "SupplierName", "SupplierId", "OperatorId", 2, EntryKind::Purchase};

// Money received: other income (no party shown), sales and refunds from
// suppliers as received at once.
const Listing kOtherIncome{"OtherIncome", "IncomeDate", "IncomeAmount", false, "> 0", nullptr,
                           nullptr, nullptr, nullptr, "OperatorId", 1, EntryKind::Money};
const Listing kSalesReceived{"PdtDecRecord", "DecDate", "ActuallyIncome", false, nullptr, "销售收入",
                             "ClientInfo", "ClientName", "ClientId", "SaleId", 2, EntryKind::Sale};
const Listing kSupplierRefunds{"SupplierPdtReturn", "ReturnDate", "ActuallyIncome", false, nullptr,
                               "采购退货回款", "SupplierInfo", "SupplierName", "SupplierId", "OperatorId", 3, EntryKind::SupplierReturn};
// Money paid: expenses and pay (shown positive, the paid employee as
// object), purchases and refunds to clients as paid at once.
const Listing kExpenses{"OtherIncome", "IncomeDate", "IncomeAmount", true, "< 0", nullptr,
                        "EmployeeInfo", "EmployeeName", "EmployeeId", "OperatorId", 1, EntryKind::Money};
const Listing kPurchasesPaid{"PdtIncRecord", "IncDate", "ActuallyPay", false, nullptr, "采购支出",
                             "SupplierInfo", "SupplierName", "SupplierId", "OperatorId", 2, EntryKind::Purchase};
const Listing kClientRefunds{"ClientPdtReturn", "ReturnDate", "ActuallyPay", false, nullptr, "销售退货支出",
                             "ClientInfo", "ClientName", "ClientId", "SaleId", 3, EntryKind::ClientReturn};

QString listing(const BaseDao &dao, const Listing &o, const QDate &begin, const QDate &end, StatMode mode)
{
    const SqlDialect &d = dao.Dialect();
    StatPeriodDao period(dao.GetConnection());
    const QString t = QString::fromUtf8(o.table);
    const QString date = t + QLatin1Char('.') + QString::fromUtf8(o.date);
    const QString column = t + QLatin1Char('.') + QString::fromUtf8(o.amount);
    const QString amount = o.negate ? QStringLiteral("-") + column : column;
    QString where = period.PeriodCondition(begin, end, date, mode);
    const ReversalClauses::Joined marks(o.entry, t + QStringLiteral(".Id"));
    // A reversal lists with the kind of the entry it took back. Only rows
    // with an amount can count, and saying so lets the engine read just them
    // (the open amounts have an index of their own).
    if (o.filter)
        where += QStringLiteral(" and %1 <> 0 and ").arg(column) + marks.Sign(column) + QLatin1Char(' ')
            + QString::fromUtf8(o.filter);
    QString joins;
    const QString kind = o.kind ? SqlText::Quote(QString::fromUtf8(o.kind)) : QStringLiteral("Codes.FullName");
    if (!o.kind)
        joins += QStringLiteral(" inner join Codes on Codes.Id = %1.IncomeType").arg(t);
    QString party = QStringLiteral("''");
    QString partyGroup;
    if (o.partyTable) {
        const QString p = QString::fromUtf8(o.partyTable);
        joins += QStringLiteral(" left join %1 on %1.Id = %2.%3").arg(p, t, QString::fromUtf8(o.partyKey));
        party = p + QLatin1Char('.') + QString::fromUtf8(o.partyName);
        partyGroup = QStringLiteral(", ") + party;
    }
    const QString rank = QString::number(o.rank);
    if (o.filter || mode == StatMode::PerRecord)
        joins += marks.Joins;
    if (mode == StatMode::PerRecord) {
        const QString chineseDate = QStringLiteral("CAST(%1 AS TEXT) || '年' || CAST(%2 AS TEXT) || '月' || "
                                                   "CAST(%3 AS TEXT) || '日'")
                                        .arg(d.yearOf(date), d.monthOf(date), d.dayOf(date));
        return QStringLiteral("select %1 as fDate, %2 as fType, %3 as fParty, %4 as SUMA, "
                              "SysUser.UserName as fUser, %11 as fRem, %6 as fSort, %7 as fKind, "
                              "%5.Id as fId from (%5%8) left join SysUser on SysUser.Id = %5.%9 where %10")
            .arg(chineseDate, kind, party, amount, t, d.dateText(date), rank, joins, QString::fromUtf8(o.handler),
                 where)
            .arg(marks.Remark(t + QStringLiteral(".Rem")));
    }
    // The party is never NULL here: the engines would sort NULL at opposite ends.
    const QString key = period.GroupKey(date, mode);
    const QString kindGroup = o.kind ? QString() : QStringLiteral(", ") + kind;
    // Sorted by the group's day, month or year (the first 10, 7 or 4
    // characters of its first date as ISO text, formatted once per group),
    // then by kind.
    const int sortChars = mode == StatMode::PerDay ? 10 : mode == StatMode::PerMonth ? 7 : 4;
    return QStringLiteral("select %1, %2 as fType, COALESCE(%3, '') as fParty, sum(%4) as SUMA, "
                          "substr(%5, 1, %12) as fSort, %6 as fKind, 0 as fId from %7%8 where %9 "
                          "group by %1%10%11")
        .arg(key, kind, party, amount, d.dateText(QStringLiteral("min(%1)").arg(date)), rank, t, joins, where, kindGroup, partyGroup,
             QString::number(sortChars));
}

QString listingWithSumRow(const BaseDao &dao, std::initializer_list<const Listing *> kinds, const QDate &begin,
                          const QDate &end, StatMode mode)
{
    QStringList parts;
    for (const Listing *kind : kinds)
        parts << listing(dao, *kind, begin, end, mode);
    const QString records = parts.join(QStringLiteral(" union all "));
    const QString sumKeys = mode == StatMode::PerRecord
        ? QStringLiteral("'合计', '', ''")
        : StatPeriodDao(dao.GetConnection()).GroupKey(QString(), mode) + QStringLiteral(", '', ''");
    const QString tail = mode == StatMode::PerRecord ? QStringLiteral(", '', ''") : QString();
    // By date; on one day by kind, then in booking order (per record) or by
    // type and party.
    const QString order = mode == StatMode::PerRecord ? QStringLiteral("IsSum, fSort, fKind, fId")
                                                      : QStringLiteral("IsSum, fSort, fKind, fType, fParty");
    return BaseDao::WithSumRow(records, QStringLiteral("rec.*, '0' as IsSum"),
                               QStringLiteral("%1, %2%3, '' as fSort, 0, 0, '1' as IsSum")
                                   .arg(sumKeys, BaseDao::SumOrZero(QStringLiteral("SUMA")), tail),
                               order);
}

// Records by date; on one day sales (purchases) first, then returns,
// receipts and payments, each kind in the order it was booked. `paid` and
// `open` name the second and third amount column.
QString withSumRow(const QString &records, const QString &paid, const QString &open)
{
    return BaseDao::WithSumRow(
        records,
        QStringLiteral("fDate, PdtCode, PdtName, StyleName, fType, fAmount, %1, %2, Rem, '0' as IsSum, fKind, fId")
            .arg(paid, open),
        QStringLiteral("'合计', '', '', '', '', %1, %2, %3, '', '1' as IsSum, 0, 0")
            .arg(BaseDao::SumOrZero(QStringLiteral("fAmount")), BaseDao::SumOrZero(paid), BaseDao::SumOrZero(open)),
        QStringLiteral("IsSum, fDate, fKind, fId"));
}
// Each party's latest account row (aliased h) at or before the month whose
// year * 100 + month is %1.
const QString kLatestAccountRow = QStringLiteral(
    "h.ShouldIncomeYear * 100 + h.ShouldIncomeMonth = (select max(l.ShouldIncomeYear * 100 + l.ShouldIncomeMonth) "
    "from ShouldIncomeHistory l where l.ClientId = h.ClientId and l.SupplierId = h.SupplierId "
    "and l.ShouldIncomeYear <= (%1) / 100 and l.ShouldIncomeYear * 100 + l.ShouldIncomeMonth <= %1)");
const QString kAccountSums = QStringLiteral(
    "COALESCE(sum(case when h.ShouldIncomeAmount > 0 then h.ShouldIncomeAmount end), 0) as ShouldIncome, "
    "COALESCE(sum(case when h.ShouldIncomeAmount < 0 then -h.ShouldIncomeAmount end), 0) as ShouldPay");
// Each party's account rows up to the year %1 (aliased h), each with the
// month it was booked for (Since, year * 100 + month) and the month of the
// party's next row (Until, NULL for the last): a row is the party's latest
// for every month from Since up to before Until. Read in one pass, instead
// of looking the latest row up again for every month.
const QString kAccountRowSpans = QStringLiteral(
    "(select h.ShouldIncomeAmount, h.ShouldIncomeYear * 100 + h.ShouldIncomeMonth as Since, "
    "lead(h.ShouldIncomeYear * 100 + h.ShouldIncomeMonth) over (partition by h.ClientId, h.SupplierId "
    "order by h.ShouldIncomeYear, h.ShouldIncomeMonth) as Until from ShouldIncomeHistory h "
    "where h.ShouldIncomeYear <= %1 and h.ClientId is not null and h.SupplierId is not null) h");
// %1: month and amount of every payment; %2: of every receipt; %3: the
// account rows with their spans, %4: the sums of the rows latest at month
// k.Id; %5: the year * 100.
const QString kYearSummary = QStringLiteral(
    "select CAST(m.Id AS TEXT) || '月' as fMonth, COALESCE(p.Pay, 0) as Pay, COALESCE(i.Income, 0) as Income, "
    "COALESCE(b.ShouldPay, 0) as ShouldPay, COALESCE(b.ShouldIncome, 0) as ShouldIncome "
    "from ((MonthInc m left join (select Mon, sum(Amount) as Pay from (%1) t group by Mon) p on p.Mon = m.Id) "
    "left join (select Mon, sum(Amount) as Income from (%2) t group by Mon) i on i.Mon = m.Id) "
    "left join (select k.Id as Mon, %4 from MonthInc k inner join %3 "
    "on h.Since <= %5 + k.Id and (h.Until is null or h.Until > %5 + k.Id) group by k.Id) b "
    "on b.Mon = m.Id order by m.Id");

// One trade movement's record query: its table and date column, the record
// rows' columns after the style name, their joins (%1: the table with the
// product and style joins), and the sum row's columns after the style name:
// a record column ("a.<name>") is summed, a literal stands as it is.
struct TradeListing
{
    EntryKind kind;
    const char *table;
    const char *date;
    const char *columns;
    const char *joins;
    QStringList sumColumns;
};

const char kTradeJoins[] =
    "(%1 a left join ProductDefine b on a.PdtCode = b.PdtCode) "
    "left join PdtStyleStringMap c on a.PdtStyleString = c.PdtStyleString";

// Records of the period, node and party (`partyFilter`, may be empty),
// newest first, then the sum row.
QString tradeQuery(const BaseDao &dao, const TradeListing &t, const ProductNodeFilter &node, const QDate &begin,
                   const QDate &end, const QString &partyFilter)
{
    const QString table = QString::fromUtf8(t.table);
    const QString where =
        QueryClauses::DateRangeClause(begin, end, QStringLiteral("a.") + QString::fromUtf8(t.date), node)
        + partyFilter;
    QStringList sums{QStringLiteral("'合计', '', '', ''")};
    for (const QString &c : t.sumColumns)
        sums << (c.startsWith(QLatin1String("a.")) ? BaseDao::SumOrZero(c.mid(2)) : c);
    sums << QStringLiteral("'1', 0");
    const ReversalClauses::Joined marks(t.kind, QStringLiteral("a.Id"));
    const QString from =
        QString::fromUtf8(t.joins).arg(QString::fromUtf8(kTradeJoins).arg(table)) + marks.Joins;
    const QString records = QStringLiteral("select %1 as fDate, a.PdtCode as PdtCode, b.Pdt_Name as Pdt_Name, "
                                           "c.PdtStyleStringName as PdtStyleStringName, %2, %5 as Rem, '0' as IsSum, "
                                           "a.Id as Id from %3 where %4")
                                .arg(dao.Dialect().dateText(QStringLiteral("a.") + QString::fromUtf8(t.date)),
                                     QString::fromUtf8(t.columns), from, where, marks.Remark(QStringLiteral("a.Rem")));
    return BaseDao::WithSumRow(records, QStringLiteral("*"), sums.join(QStringLiteral(", ")),
                               QStringLiteral("IsSum, Id desc"));
}

const TradeListing kPurchaseRecords{
    EntryKind::Purchase, "PdtIncRecord", "IncDate",
    "a.IncCount as IncCount, a.IncPrice as IncPrice, a.ExtraPay as ExtraPay, "
    "a.IncCount * a.IncPrice + a.ExtraPay as TotalCost, a.ActuallyPay as ActuallyPay, a.ShouldPay as ShouldPay, "
    "COALESCE(d.SupplierName, '') as SupplierName, e.UserName as UserName",
    "((%1) left join SupplierInfo d on a.SupplierId = d.Id) left join SysUser e on a.OperatorId = e.Id",
    {"a.IncCount", "0", "a.ExtraPay", "a.TotalCost", "a.ActuallyPay", "a.ShouldPay", "''", "''", "''"}};

// The profit or loss of a return to a supplier is the one stored when it
// was booked (against the average cost of that day).
const TradeListing kSupplierReturnRecords{
    EntryKind::SupplierReturn, "SupplierPdtReturn", "ReturnDate",
    "a.ReturnCount as ReturnCount, a.ReturnPrice as ReturnPrice, a.ExtraPay as ExtraPay, a.Profit as Profit, "
    "a.ActuallyIncome as ActuallyIncome, a.ShouldIncome as ShouldIncome, "
    "COALESCE(d.SupplierName, '') as SupplierName, e.UserName as UserName",
    "((%1) left join SupplierInfo d on a.SupplierId = d.Id) left join SysUser e on a.OperatorId = e.Id",
    {"a.ReturnCount", "0", "a.ExtraPay", "a.Profit", "a.ActuallyIncome", "a.ShouldIncome", "''", "''", "''"}};

const TradeListing kSaleRecords{
    EntryKind::Sale, "PdtDecRecord", "DecDate",
    "a.PdtCount as PdtCount, a.PdtPrice as PdtPrice, a.PdtCount * a.PdtPrice as PdtTotal, a.ExtraPay as ExtraPay, "
    "a.PdtProfit as PdtProfit, a.ActuallyIncome as ActuallyIncome, a.ShouldIncome as ShouldIncome, "
    "COALESCE(d.ClientName, '') as ClientName, f.FullName as FullName, e.UserName as UserName",
    "(((%1) left join ClientInfo d on a.ClientId = d.Id) left join SysUser e on a.SaleId = e.Id) "
    "left join Codes f on a.ClientFromType = f.Id",
    {"a.PdtCount", "0", "a.PdtTotal", "a.ExtraPay", "a.PdtProfit", "a.ActuallyIncome", "a.ShouldIncome", "''",
     "''", "''", "''"}};

const TradeListing kClientReturnRecords{
    EntryKind::ClientReturn, "ClientPdtReturn", "ReturnDate",
    "a.PdtCount as PdtCount, a.PdtPrice as PdtPrice, a.PdtCount * a.PdtPrice as PdtTotal, a.ExtraPay as ExtraPay, "
    "a.PdtProfit as PdtProfit, a.ActuallyPay as ActuallyPay, a.ShouldPay as ShouldPay, "
    "COALESCE(d.ClientName, '') as ClientName, f.FullName as FullName, e.UserName as UserName",
    "(((%1) left join ClientInfo d on a.ClientId = d.Id) left join SysUser e on a.SaleId = e.Id) "
    "left join Codes f on a.ClientFromType = f.Id",
    {"a.PdtCount", "0", "a.PdtTotal", "a.ExtraPay", "a.PdtProfit", "a.ActuallyPay", "a.ShouldPay", "''", "''",
     "''", "''"}};

QString partyFilter(const char *column, int id)
{
    return id == -1 ? QString() : QStringLiteral(" and a.%1 = %2").arg(QString::fromUtf8(column)).arg(id);
}
} // namespace

QString FinanceDao::GetClientAccountSql(int clientId) const
{
    const SqlDialect &d = Dialect();
    const QString records = kClientHistory.arg(
        QString::number(clientId), d.dateText(QStringLiteral("a.DecDate")), d.dateText(QStringLiteral("a.ReturnDate")),
        d.dateText(QStringLiteral("IncomeDate")), markedRemark(EntryKind::Sale), markedRemark(EntryKind::ClientReturn),
        markedRemark(EntryKind::Money), moneySign());
    return withSumRow(records, QStringLiteral("fActuallyIncome"), QStringLiteral("fShouldIncome"));
}

QString FinanceDao::GetSupplierAccountSql(int supplierId) const
{
    const SqlDialect &d = Dialect();
    const QString records = kSupplierHistory.arg(
        QString::number(supplierId), d.dateText(QStringLiteral("a.IncDate")), d.dateText(QStringLiteral("a.ReturnDate")),
        d.dateText(QStringLiteral("IncomeDate")), markedRemark(EntryKind::Purchase),
        markedRemark(EntryKind::SupplierReturn), markedRemark(EntryKind::Money), moneySign());
    return withSumRow(records, QStringLiteral("fActuallyPay"), QStringLiteral("fShouldPay"));
}

QString FinanceDao::GetReceivableSql(const QDate &begin, const QDate &end, StatMode mode) const
{
    return listingWithSumRow(*this, {&kSupplierReturns, &kSales}, begin, end, mode);
}

QString FinanceDao::GetPayableSql(const QDate &begin, const QDate &end, StatMode mode) const
{
    return listingWithSumRow(*this, {&kClientReturns, &kPurchases}, begin, end, mode);
}

QString FinanceDao::GetIncomeQuerySql(const QDate &begin, const QDate &end, StatMode mode) const
{
    return listingWithSumRow(*this, {&kOtherIncome, &kSalesReceived, &kSupplierRefunds}, begin, end, mode);
}

QString FinanceDao::GetExpenseQuerySql(const QDate &begin, const QDate &end, StatMode mode) const
{
    return listingWithSumRow(*this, {&kExpenses, &kPurchasesPaid, &kClientRefunds}, begin, end, mode);
}

QString FinanceDao::MonthEndBalancesSql(int year, int month)
{
    return QStringLiteral("select %1 from ShouldIncomeHistory h where %2")
        .arg(kAccountSums, kLatestAccountRow.arg(year * 100 + month));
}

QString FinanceDao::GetYearSummarySql(int year) const
{
    const SqlDialect &d = Dialect();
    const QDate first(year, 1, 1), last(year, 12, 31);
    // One money column of one table: its month and amount over the year.
    const ReversalClauses::Joined marks(EntryKind::Money, QStringLiteral("OtherIncome.Id"));
    const QString otherIncome = QStringLiteral("OtherIncome") + marks.Joins;
    const QString moneySign = marks.Sign(QStringLiteral("OtherIncome.IncomeAmount"));
    const auto money = [&](const QString &table, const char *date, const QString &amount, const QString &filter) {
        const QString column = QString::fromUtf8(date);
        QString where = QueryClauses::DayRange(first, last, column);
        if (!filter.isEmpty())
            where += QStringLiteral(" and ") + filter;
        return QStringLiteral("select %1 as Mon, %2 as Amount from %3 where %4")
            .arg(d.monthOf(column), amount, table, where);
    };
    const QString pay =
        QStringList{money(QStringLiteral("PdtIncRecord"), "IncDate", QStringLiteral("ActuallyPay"), QString()),
                    money(QStringLiteral("ClientPdtReturn"), "ReturnDate", QStringLiteral("ActuallyPay"), QString()),
                    money(otherIncome, "IncomeDate", QStringLiteral("-IncomeAmount"), moneySign + QStringLiteral(" < 0"))}
            .join(QStringLiteral(" union all "));
    const QString income =
        QStringList{money(QStringLiteral("PdtDecRecord"), "DecDate", QStringLiteral("ActuallyIncome"), QString()),
                    money(QStringLiteral("SupplierPdtReturn"), "ReturnDate", QStringLiteral("ActuallyIncome"), QString()),
                    money(otherIncome, "IncomeDate", QStringLiteral("IncomeAmount"), moneySign + QStringLiteral(" > 0"))}
            .join(QStringLiteral(" union all "));
    return kYearSummary.arg(pay, income, kAccountRowSpans.arg(year), kAccountSums, QString::number(year * 100));
}

QString FinanceDao::GetPurchaseQuerySql(const ProductNodeFilter &node, const QDate &begin, const QDate &end,
                                        int supplierId) const
{
    return tradeQuery(*this, kPurchaseRecords, node, begin, end, partyFilter("SupplierId", supplierId));
}

QString FinanceDao::GetSupplierReturnQuerySql(const ProductNodeFilter &node, const QDate &begin,
                                              const QDate &end) const
{
    return tradeQuery(*this, kSupplierReturnRecords, node, begin, end, QString());
}

QString FinanceDao::GetSaleQuerySql(const ProductNodeFilter &node, const QDate &begin, const QDate &end,
                                    int clientId) const
{
    return tradeQuery(*this, kSaleRecords, node, begin, end, partyFilter("ClientId", clientId));
}

QString FinanceDao::GetClientReturnQuerySql(const ProductNodeFilter &node, const QDate &begin,
                                            const QDate &end) const
{
    return tradeQuery(*this, kClientReturnRecords, node, begin, end, QString());
}

// The statements that list records with a sum row read their records once.
// Each is checked against the shape it had when the records were run a
// second time for the sum row (kept below as the reference), on random books
// over every mode, several periods, nodes and parties: same columns, same
// rows in the same order, same texts and figures.

#include "FinanceDao.h"
#include "PdtCountQryDao.h"
#include "PdtStockDao.h"
#include "QueryClauses.h"
#include "RandomBooks.h"
#include "RecordQueryKit.h"
#include "SqlValue.h"
#include "StatPeriodDao.h"
#include "TestDatabase.h"

#include <QSqlRecord>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

using Engine = SqlDialect::Engine;
using RecordQueryKit::Row;

// ---- The reference: the statements as they were built before. ----
namespace before {

// Each call builds a BaseDao and asks its dialect. Any engine other than SQLite gets the EXTRACT
// and to_char forms in the helpers below.
bool lite()
{
    return BaseDao().Dialect().isSQLite();
}
// SQLite's strftime yields text, so the CAST makes both engines return an integer. Later
// concatenations then read the same on both engines.
QString yearOf(const QString &e)
{
    return lite() ? QStringLiteral("CAST(strftime('%Y',%1) AS INTEGER)").arg(e)
                  : QStringLiteral("CAST(EXTRACT(YEAR FROM %1) AS INTEGER)").arg(e);
}
// The integer cast drops the leading zero: '03' from strftime becomes 3, so a key reads "3月" and
// not "03月".
QString monthOf(const QString &e)
{
    return lite() ? QStringLiteral("CAST(strftime('%m',%1) AS INTEGER)").arg(e)
                  : QStringLiteral("CAST(EXTRACT(MONTH FROM %1) AS INTEGER)").arg(e);
}
QString dayOf(const QString &e)
{
    return lite() ? QStringLiteral("CAST(strftime('%d',%1) AS INTEGER)").arg(e)
                  : QStringLiteral("CAST(EXTRACT(DAY FROM %1) AS INTEGER)").arg(e);
}
// Both forms yield zero-padded YYYY-MM-DD text, which sorts in date order. That is why it serves
// as fDate and as the base of fSort.
QString dateText(const QString &e)
{
    return lite() ? QStringLiteral("strftime('%Y-%m-%d',%1)").arg(e) : QStringLiteral("to_char(%1,'YYYY-MM-DD')").arg(e);
}
// SUM over no rows is NULL. The COALESCE makes a sum row over an empty period show 0.
QString sumOrZero(const QString &e)
{
    return QStringLiteral("COALESCE(SUM(") + e + QStringLiteral("),0)");
}

// Returns one to three comma-separated key expressions, one per date part of the mode. An empty
// column gives the sum row's keys instead, with the same count, so both sides of the union have
// equal widths. Example: PerMonth on column d gives the year text with '年' and the month text with
// '月'.
QString groupKey(const QString &column, StatMode mode)
{
    // PerDay takes year, month and day, and PerMonth takes year and month. Every other mode takes
    // the year alone.
    const int parts = mode == StatMode::PerDay ? 3 : mode == StatMode::PerMonth ? 2 : 1;
    QStringList keys;
    if (column.isEmpty()) {
        // '合计' fills the first key column of the sum row, and blanks fill the rest.
        const QString sumKeys[] = {QStringLiteral("'合计'"), QStringLiteral("''"), QStringLiteral("''")};
        for (int i = 0; i < parts; ++i)
            keys << sumKeys[i];
    } else {
        const QString all[] = {QStringLiteral("CAST(%1 AS TEXT) || '年'").arg(yearOf(column)),
                               QStringLiteral("CAST(%1 AS TEXT) || '月'").arg(monthOf(column)),
                               QStringLiteral("CAST(%1 AS TEXT) || '日'").arg(dayOf(column))};
        for (int i = 0; i < parts; ++i)
            keys << all[i];
    }
    return keys.join(QLatin1Char(','));
}

// Grouped modes widen the range to whole periods, so the first and last groups are not cut short.
// Example: 2023-12-10 to 2024-01-20 in PerMonth becomes 2023-12-01 to 2024-01-31, and in PerYear
// it becomes 2023-01-01 to 2024-12-31. PerDay and PerRecord keep the days as given.
QString periodCondition(const QDate &begin, const QDate &end, const QString &column, StatMode mode)
{
    if (mode == StatMode::PerMonth)
        return QueryClauses::DayRange(QDate(begin.year(), begin.month(), 1),
                                      QDate(end.year(), end.month(), 1).addMonths(1).addDays(-1), column);
    if (mode == StatMode::PerYear)
        return QueryClauses::DayRange(QDate(begin.year(), 1, 1), QDate(end.year(), 12, 31), column);
    return QueryClauses::DayRange(begin, end, column);
}

// One kind of money entry in the reference statements. It names the table, the date and amount
// columns, and an optional condition on the amount. It also gives a fixed type label, or null to
// read the type from Codes through IncomeType. The party register comes next, or null for none,
// then the handler column joined to SysUser. Last is the rank that becomes fKind.
struct Listing
{
    const char *table, *date, *amount;
    // When set, the amount is listed with its sign flipped.
    bool negate;
    const char *filter, *kind, *partyTable, *partyName, *partyKey, *handler;
    // Written as fKind. After the date, it orders the kinds of one day or period.
    int rank;
};

const Listing kSupplierReturns{"SupplierPdtReturn", "ReturnDate", "ShouldIncome", false, "> 0", "采购退货应收款",
                               "SupplierInfo", "SupplierName", "SupplierId", "OperatorId", 1};
const Listing kSales{"PdtDecRecord", "DecDate", "ShouldIncome", false, "> 0", "销售应收款",
                     "ClientInfo", "ClientName", "ClientId", "SaleId", 2};
const Listing kClientReturns{"ClientPdtReturn", "ReturnDate", "ShouldPay", false, "> 0", "销售退货应付款",
                             "ClientInfo", "ClientName", "ClientId", "SaleId", 1};
const Listing kPurchases{"PdtIncRecord", "IncDate", "ShouldPay", false, "> 0", "采购应付款",
                         "SupplierInfo", "SupplierName", "SupplierId", "OperatorId", 2};
// No fixed label, so the type name comes from Codes. No party table, so the party column is ''.
const Listing kOtherIncome{"OtherIncome", "IncomeDate", "IncomeAmount", false, "> 0", nullptr,
                           nullptr, nullptr, nullptr, "OperatorId", 1};
// There is no amount condition, so records whose received amount is zero are listed too.
const Listing kSalesReceived{"PdtDecRecord", "DecDate", "ActuallyIncome", false, nullptr, "销售收入",
                             "ClientInfo", "ClientName", "ClientId", "SaleId", 2};
const Listing kSupplierRefunds{"SupplierPdtReturn", "ReturnDate", "ActuallyIncome", false, nullptr,
                               "采购退货回款", "SupplierInfo", "SupplierName", "SupplierId", "OperatorId", 3};
// Only negative IncomeAmount rows are taken, and negate shows them as positive. Example: -50 is
// listed as 50.
const Listing kExpenses{"OtherIncome", "IncomeDate", "IncomeAmount", true, "< 0", nullptr,
                        "EmployeeInfo", "EmployeeName", "EmployeeId", "OperatorId", 1};
const Listing kPurchasesPaid{"PdtIncRecord", "IncDate", "ActuallyPay", false, nullptr, "采购支出",
                             "SupplierInfo", "SupplierName", "SupplierId", "OperatorId", 2};
const Listing kClientRefunds{"ClientPdtReturn", "ReturnDate", "ActuallyPay", false, nullptr, "销售退货支出",
                             "ClientInfo", "ClientName", "ClientId", "SaleId", 3};

// Builds one select for one Listing. PerRecord gives one row per record with its Chinese date. The
// grouped modes give one row per period key, type and party.
QString listing(const Listing &o, const QDate &begin, const QDate &end, StatMode mode)
{
    const QString t = QString::fromUtf8(o.table);
    const QString date = t + QLatin1Char('.') + QString::fromUtf8(o.date);
    const QString column = t + QLatin1Char('.') + QString::fromUtf8(o.amount);
    const QString amount = o.negate ? QStringLiteral("-") + column : column;
    QString where = periodCondition(begin, end, date, mode);
    // The condition applies to the raw column, not the negated amount. So "< 0" on kExpenses picks
    // the stored negative values.
    if (o.filter)
        where += QStringLiteral(" and ") + column + QLatin1Char(' ') + QString::fromUtf8(o.filter);
    QString joins;
    // The inner join on Codes keeps only records whose IncomeType has a Codes row.
    const QString kind = o.kind ? SqlText::Quote(QString::fromUtf8(o.kind)) : QStringLiteral("Codes.FullName");
    if (!o.kind)
        joins += QStringLiteral(" inner join Codes on Codes.Id = %1.IncomeType").arg(t);
    // Without a party table the party is the literal '', so every part keeps the same columns. The
    // left join keeps records whose party id has no register row.
    QString party = QStringLiteral("''");
    QString partyGroup;
    if (o.partyTable) {
        const QString p = QString::fromUtf8(o.partyTable);
        joins += QStringLiteral(" left join %1 on %1.Id = %2.%3").arg(p, t, QString::fromUtf8(o.partyKey));
        party = p + QLatin1Char('.') + QString::fromUtf8(o.partyName);
        partyGroup = QStringLiteral(", ") + party;
    }
    const QString rank = QString::number(o.rank);
    if (mode == StatMode::PerRecord) {
        // Example: a record dated 2024-03-05 reads "2024年3月5日".
        const QString chineseDate = QStringLiteral("CAST(%1 AS TEXT) || '年' || CAST(%2 AS TEXT) || '月' || "
                                                   "CAST(%3 AS TEXT) || '日'")
                                        .arg(yearOf(date), monthOf(date), dayOf(date));
        // The arguments fill fSort with the ISO date text, fKind with the rank and fId with the
        // record Id. %5 is the table and appears several times. The table and its joins are
        // parenthesised before the SysUser join.
        return QStringLiteral("select %1 as fDate, %2 as fType, %3 as fParty, %4 as SUMA, "
                              "SysUser.UserName as fUser, %5.Rem as fRem, %6 as fSort, %7 as fKind, "
                              "%5.Id as fId from (%5%8) left join SysUser on SysUser.Id = %5.%9 where %10")
            .arg(chineseDate, kind, party, amount, t, dateText(date), rank, joins, QString::fromUtf8(o.handler),
                 where);
    }
    const QString key = groupKey(date, mode);
    // Kinds read from Codes vary per record, so they must be grouped on. A quoted label is
    // constant and needs no grouping.
    const QString kindGroup = o.kind ? QString() : QStringLiteral(", ") + kind;
    // The length of the ISO date prefix that labels a group: 10 for YYYY-MM-DD, 7 for YYYY-MM and
    // 4 for YYYY. Example: in PerMonth, dates 2024-01-03 and 2024-01-20 give fSort "2024-01".
    const int sortChars = mode == StatMode::PerDay ? 10 : mode == StatMode::PerMonth ? 7 : 4;
    // The key columns have no alias. COALESCE puts records without a party into the '' group. fId
    // is 0 because a row stands for many records.
    return QStringLiteral("select %1, %2 as fType, COALESCE(%3, '') as fParty, sum(%4) as SUMA, "
                          "substr(min(%5), 1, %12) as fSort, %6 as fKind, 0 as fId from %7%8 where %9 "
                          "group by %1%10%11")
        .arg(key, kind, party, amount, dateText(date), rank, t, joins, where, kindGroup, partyGroup,
             QString::number(sortChars));
}

// Joins the parts with union all. It then appends one sum row computed by running the same union
// again as subquery t. The aggregate has no group by, so exactly one sum row comes back even when
// no records match.
QString listingWithSumRow(std::initializer_list<const Listing *> kinds, const QDate &begin, const QDate &end,
                          StatMode mode)
{
    QStringList parts;
    for (const Listing *kind : kinds)
        parts << listing(*kind, begin, end, mode);
    const QString records = parts.join(QStringLiteral(" union all "));
    // The sum row fills the leading text columns. PerRecord gets fDate, fType and fParty. A
    // grouped mode gets its key parts plus fType and fParty. Example: PerMonth gives '合计', '' for
    // the two keys, then '', ''.
    const QString sumKeys = mode == StatMode::PerRecord ? QStringLiteral("'合计', '', ''")
                                                        : groupKey(QString(), mode) + QStringLiteral(", '', ''");
    // Only per-record rows carry fUser and fRem after SUMA, so two more blanks keep the sum row as
    // wide as the records.
    const QString tail = mode == StatMode::PerRecord ? QStringLiteral(", '', ''") : QString();
    // IsSum sorts first, and '0' comes before '1', so the sum row is always last.
    const QString order = mode == StatMode::PerRecord ? QStringLiteral("IsSum, fSort, fKind, fId")
                                                      : QStringLiteral("IsSum, fSort, fKind, fType, fParty");
    return QStringLiteral("select a.*, '0' as IsSum from (%1) a union all select %2, %3%4, '' as fSort, 0, 0, "
                          "'1' as IsSum from (%1) t order by %5")
        .arg(records, sumKeys, sumOrZero(QStringLiteral("SUMA")), tail, order);
}

// %1 is the client id and %2 to %4 are the formatted dates of sales, returns and money entries.
// fKind numbers the four parts 1 to 4, so entries of one day list in that order. Returns enter
// with their paid and owed amounts negated. OtherIncome is split by the sign of IncomeAmount.
const QString kClientHistory = QStringLiteral(
    "select %2 as fDate, a.PdtCode as PdtCode, b.Pdt_Name as PdtName, c.PdtStyleStringName as StyleName, "
    "'销售收入' as fType, (a.PdtCount * a.PdtPrice) as fAmount, (a.ActuallyIncome + a.ExtraPay) as fActuallyIncome, "
    "a.ShouldIncome as fShouldIncome, a.Rem as Rem, 1 as fKind, a.Id as fId "
    "from ((PdtDecRecord a left join ProductDefine b on a.PdtCode = b.PdtCode) "
    "left join PdtStyleStringMap c on a.PdtStyleString = c.PdtStyleString) where a.ClientId = %1 "
    "union all select %3, a.PdtCode, b.Pdt_Name, c.PdtStyleStringName, '顾客退货支出', (a.PdtCount * a.PdtPrice), "
    "-(a.ActuallyPay - a.ExtraPay), -a.ShouldPay, a.Rem, 2, a.Id "
    "from ((ClientPdtReturn a left join ProductDefine b on a.PdtCode = b.PdtCode) "
    "left join PdtStyleStringMap c on a.PdtStyleString = c.PdtStyleString) where a.ClientId = %1 "
    "union all select %4, '', '', '', '收销售欠款', IncomeAmount, IncomeAmount, -IncomeAmount, Rem, 3, Id "
    "from OtherIncome where ClientId = %1 and IncomeAmount > 0 "
    "union all select %4, '', '', '', '付客户应付款', -IncomeAmount, IncomeAmount, -IncomeAmount, Rem, 4, Id "
    "from OtherIncome where ClientId = %1 and IncomeAmount < 0");
// The supplier counterpart of the client history, with the same placeholders and kind numbering.
// Purchases subtract ExtraPay from the paid amount, while returns add it before negating.
const QString kSupplierHistory = QStringLiteral(
    "select %2 as fDate, a.PdtCode as PdtCode, b.Pdt_Name as PdtName, c.PdtStyleStringName as StyleName, "
    "'采购支出' as fType, (a.IncCount * a.IncPrice) as fAmount, (a.ActuallyPay - a.ExtraPay) as fActuallyPay, "
    "a.ShouldPay as fShouldPay, a.Rem as Rem, 1 as fKind, a.Id as fId "
    "from ((PdtIncRecord a left join ProductDefine b on a.PdtCode = b.PdtCode) "
    "left join PdtStyleStringMap c on a.PdtStyleString = c.PdtStyleString) where a.SupplierId = %1 "
    "union all select %3, a.PdtCode, b.Pdt_Name, c.PdtStyleStringName, '采购退货收入', (a.ReturnCount * a.ReturnPrice), "
    "-(a.ActuallyIncome + a.ExtraPay), -a.ShouldIncome, a.Rem, 2, a.Id "
    "from ((SupplierPdtReturn a left join ProductDefine b on a.PdtCode = b.PdtCode) "
    "left join PdtStyleStringMap c on a.PdtStyleString = c.PdtStyleString) where a.SupplierId = %1 "
    "union all select %4, '', '', '', '收供应商应收款', IncomeAmount, -IncomeAmount, IncomeAmount, Rem, 3, Id "
    "from OtherIncome where SupplierId = %1 and IncomeAmount > 0 "
    "union all select %4, '', '', '', '付采购欠款', -IncomeAmount, -IncomeAmount, IncomeAmount, Rem, 4, Id "
    "from OtherIncome where SupplierId = %1 and IncomeAmount < 0");
// %5 and %6 name the paid and owed columns, and %2 to %4 are their sums. Ordering by fDate, then
// fKind, then fId keeps records stable within a day.
const QString kWithSumRow = QStringLiteral(
    "select a.fDate, a.PdtCode, a.PdtName, a.StyleName, a.fType, a.fAmount, a.%5, a.%6, a.Rem, "
    "'0' as IsSum, a.fKind, a.fId from (%1) a "
    "union all select '合计', '', '', '', '', %2, %3, %4, '', '1' as IsSum, 0, 0 from (%1) t "
    "order by IsSum, fDate, fKind, fId");

// The party id is inserted as a plain number with no check. So ids absent from the registers still
// give a valid statement that matches no records.
QString account(const QString &history, int party, const QString &paid, const QString &open, const char *firstDate)
{
    const QString records = history.arg(QString::number(party), dateText(QString::fromUtf8(firstDate)),
                                        dateText(QStringLiteral("a.ReturnDate")), dateText(QStringLiteral("IncomeDate")));
    return kWithSumRow.arg(records, sumOrZero(QStringLiteral("fAmount")), sumOrZero(paid), sumOrZero(open), paid,
                           open);
}

// Describes one trade record query for tradeQuery. It holds the table and date column, and the
// select list that follows the product columns. It also holds a join template whose %1 takes
// kTradeJoins, and one sum-row expression per column of that list.
struct TradeListing
{
    const char *table, *date, *columns, *joins;
    QStringList sumColumns;
};

// %1 is the trade table, aliased a. The product register is b and the style map is c.
const char kTradeJoins[] =
    "(%1 a left join ProductDefine b on a.PdtCode = b.PdtCode) "
    "left join PdtStyleStringMap c on a.PdtStyleString = c.PdtStyleString";

// The where clause is DateRangeClause with the node, plus the party filter. The sum row reads the
// table again under alias a alone, with the same where. Sorting by IsSum then Id desc lists the
// newest records first and the sum row last.
QString tradeQuery(const TradeListing &t, const ProductNodeFilter &node, const QDate &begin, const QDate &end,
                   const QString &partyFilter)
{
    const QString table = QString::fromUtf8(t.table);
    const QString where =
        QueryClauses::DateRangeClause(begin, end, QStringLiteral("a.") + QString::fromUtf8(t.date), node)
        + partyFilter;
    QStringList sums;
    // An expression that starts with "a." is summed with a zero default. Any other entry is copied
    // as it is, such as "0" for a price or "''" for a text column.
    for (const QString &c : t.sumColumns)
        sums << (c.startsWith(QLatin1String("a.")) ? sumOrZero(c) : c);
    // Two-level fill: kTradeJoins takes the table, and the result becomes %1 of the join template.
    const QString from = QString::fromUtf8(t.joins).arg(QString::fromUtf8(kTradeJoins).arg(table));
    return QStringLiteral("select %1 as fDate, a.PdtCode as PdtCode, b.Pdt_Name as Pdt_Name, "
                          "c.PdtStyleStringName as PdtStyleStringName, %2, '0' as IsSum, a.Id as Id "
                          "from %3 where %4 "
                          "union all select '合计', '', '', '', %5, '1', 0 from %6 a where %4 "
                          "order by IsSum, Id desc")
        .arg(dateText(QStringLiteral("a.") + QString::fromUtf8(t.date)), QString::fromUtf8(t.columns), from, where,
             sums.join(QStringLiteral(", ")), table);
}

// Nine columns follow the four product columns, and IsSum and Id come last, 15 in all. Summed at 4
// and 6 to 9 are count, extra pay, total cost, paid and owed. The price at 5 gets 0.
const TradeListing kPurchaseRecords{
    "PdtIncRecord", "IncDate",
    "a.IncCount as IncCount, a.IncPrice as IncPrice, a.ExtraPay as ExtraPay, "
    "a.IncCount * a.IncPrice + a.ExtraPay as TotalCost, a.ActuallyPay as ActuallyPay, a.ShouldPay as ShouldPay, "
    "COALESCE(d.SupplierName, '') as SupplierName, e.UserName as UserName, a.Rem as Rem",
    "((%1) left join SupplierInfo d on a.SupplierId = d.Id) left join SysUser e on a.OperatorId = e.Id",
    {"a.IncCount", "0", "a.ExtraPay", "a.IncCount * a.IncPrice + a.ExtraPay", "a.ActuallyPay", "a.ShouldPay",
     "''", "''", "''"}};
const TradeListing kSupplierReturnRecords{
    "SupplierPdtReturn", "ReturnDate",
    "a.ReturnCount as ReturnCount, a.ReturnPrice as ReturnPrice, a.ExtraPay as ExtraPay, a.Profit as Profit, "
    "a.ActuallyIncome as ActuallyIncome, a.ShouldIncome as ShouldIncome, "
    "COALESCE(d.SupplierName, '') as SupplierName, e.UserName as UserName, a.Rem as Rem",
    "((%1) left join SupplierInfo d on a.SupplierId = d.Id) left join SysUser e on a.OperatorId = e.Id",
    {"a.ReturnCount", "0", "a.ExtraPay", "a.Profit", "a.ActuallyIncome", "a.ShouldIncome", "''", "''", "''"}};
// Eleven columns follow the product columns, 17 in all. Columns 4 and 6 to 10 are summed, and the
// price at 5 gets 0.
const TradeListing kSaleRecords{
    "PdtDecRecord", "DecDate",
    "a.PdtCount as PdtCount, a.PdtPrice as PdtPrice, a.PdtCount * a.PdtPrice as PdtTotal, a.ExtraPay as ExtraPay, "
    "a.PdtProfit as PdtProfit, a.ActuallyIncome as ActuallyIncome, a.ShouldIncome as ShouldIncome, "
    "COALESCE(d.ClientName, '') as ClientName, f.FullName as FullName, e.UserName as UserName, a.Rem as Rem",
    "(((%1) left join ClientInfo d on a.ClientId = d.Id) left join SysUser e on a.SaleId = e.Id) "
    "left join Codes f on a.ClientFromType = f.Id",
    {"a.PdtCount", "0", "a.PdtCount * a.PdtPrice", "a.ExtraPay", "a.PdtProfit", "a.ActuallyIncome",
     "a.ShouldIncome", "''", "''", "''", "''"}};
const TradeListing kClientReturnRecords{
    "ClientPdtReturn", "ReturnDate",
    "a.PdtCount as PdtCount, a.PdtPrice as PdtPrice, a.PdtCount * a.PdtPrice as PdtTotal, a.ExtraPay as ExtraPay, "
    "a.PdtProfit as PdtProfit, a.ActuallyPay as ActuallyPay, a.ShouldPay as ShouldPay, "
    "COALESCE(d.ClientName, '') as ClientName, f.FullName as FullName, e.UserName as UserName, a.Rem as Rem",
    "(((%1) left join ClientInfo d on a.ClientId = d.Id) left join SysUser e on a.SaleId = e.Id) "
    "left join Codes f on a.ClientFromType = f.Id",
    {"a.PdtCount", "0", "a.PdtCount * a.PdtPrice", "a.ExtraPay", "a.PdtProfit", "a.ActuallyPay", "a.ShouldPay",
     "''", "''", "''", "''"}};

// -1 means no party filter. Any other id, 0 included, adds a condition. Example: SupplierId and 2
// give " and a.SupplierId = 2".
QString partyFilter(const char *column, int id)
{
    return id == -1 ? QString() : QStringLiteral(" and a.%1 = %2").arg(QString::fromUtf8(column)).arg(id);
}

// The stock record queries (losses, imports, transfers out).
QString stockRecords(const char *table, const char *date, const QString &countFilter, bool negate, const QDate &begin,
                     const QDate &end)
{
    // Transfers out store negative counts. The sign shows them as positive, so a count of -4 lists
    // as 4, and the sums use the same sign.
    const QString sign = negate ? QStringLiteral("-") : QString();
    // %1 goes before a.PdtCount, so the sign is applied to the count and value columns. The sum
    // row puts '合计' in PdtCode and 0 as price, with Id 0. Rows are ordered newest Id first.
    return QStringLiteral(
               "select a.PdtCode as PdtCode, b.Pdt_Name as Pdt_Name, c.PdtStyleStringName as PdtStyleStringName, "
               "%1a.PdtCount as PdtCount, a.PdtPrice as PdtPrice, %1a.PdtCount * a.PdtPrice as PdtValue, "
               "d.UserName as UserName, a.Rem as Rem, '0' as IsSum, a.Id as Id "
               "from (((%2 a left join ProductDefine b on a.PdtCode = b.PdtCode) "
               "left join PdtStyleStringMap c on a.PdtStyleString = c.PdtStyleString) "
               "left join SysUser d on a.OperatorId = d.Id) where %3%4 "
               "union all select '合计', '', '', %5, 0, %6, '', '', '1' as IsSum, 0 from %2 a where %3%4 "
               "order by IsSum, Id desc")
        .arg(sign, QString::fromUtf8(table),
             QueryClauses::DayRange(begin, end, QStringLiteral("a.") + QString::fromUtf8(date)), countFilter,
             sumOrZero(sign + QStringLiteral("a.PdtCount")), sumOrZero(sign + QStringLiteral("a.PdtCount * a.PdtPrice")));
}

// The current stock of a node; `head` is the statement's select-list head
// as the program has it.
QString currentStock(const QString &head, const ProductNodeFilter &node)
{
    // The product filter replaces the date range. The same filter restricts both the records and
    // the sum row.
    const QString filter = QueryClauses::ProductFilter(node);
    const QString count = sumOrZero(QStringLiteral("a.PdtCount"));
    const QString value = sumOrZero(QStringLiteral("a.PdtCount * a.PdtPrice"));
    // The sum row's price is the average, value divided by count. Example: count 10 and value 250
    // give 25. A count within 1e-9 of zero gives 0 instead of a division. Its Id is -1 and its
    // PdtStyleString ''.
    return head
        + QStringLiteral(
              "c.PdtStyleStringName as PdtStyleStringName, a.PdtCount as PdtCount, a.PdtPrice as PdtPrice, "
              "a.PdtCount * a.PdtPrice as PdtValue, b.Rem as Rem, '0' as IsSum, a.Id as Id, "
              "a.PdtStyleString as PdtStyleString "
              "from ((PdtCount a left join ProductDefine b on a.PdtCode = b.PdtCode) "
              "left join PdtStyleStringMap c on a.PdtStyleString = c.PdtStyleString) where %1 "
              "union all select '合计', '', '', %2, "
              "case when abs(%2) < 1e-9 then 0 else %3 / %2 end, %3, '', '1' as IsSum, -1, '' "
              "from PdtCount a where %1 "
              "order by IsSum, PdtCode, PdtStyleString")
              .arg(filter, count, value);
}

} // namespace before

// Column names, lower-cased, and the raw cells of every row.
struct Result
{
    QStringList names;
    QList<Row> rows;
};

// Names are lower-cased because PostgreSQL folds unquoted identifiers to lower case.
Result run(const QString &sql)
{
    DbRows q = BaseDao().Select(sql);
    Result r;
    const QSqlRecord record = q.record();
    for (int i = 0; i < record.count(); ++i)
        r.names << record.fieldName(i).toLower();
    while (q.next()) {
        Row cells;
        for (int i = 0; i < record.count(); ++i)
            cells << q.value(i);
        r.rows << cells;
    }
    return r;
}

// Takes the same types that RecordQueryKit::cell prints as numbers. The two statements may return
// a figure as different numeric types, so figures are compared by value.
bool isNumber(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return true;
    default:
        return false;
    }
}

// Same column names, same rows in the same order; texts equal, figures equal
// (a sum added up in another order may differ in its last bits); returns
// the number of rows compared.
qsizetype expectSame(const QString &now, const QString &reference)
{
    // The statement under test runs first, then the reference, on the same books.
    const Result got = run(now);
    const Result want = run(reference);
    // The key columns of the grouped modes have no name of their own: the
    // engine names them after their expression, and the window reads them
    // by position. Every named column keeps its name.
    EXPECT_EQ(got.names.size(), want.names.size());
    // Looping to the shorter length means a count mismatch is reported once, with no read past the
    // end.
    for (qsizetype c = 0; c < std::min(got.names.size(), want.names.size()); ++c)
        if (!want.names[c].contains(QLatin1Char('('))) {
            EXPECT_EQ(got.names[c], want.names[c]) << "column " << c;
        }
    EXPECT_EQ(got.rows.size(), want.rows.size());
    for (qsizetype i = 0; i < std::min(got.rows.size(), want.rows.size()); ++i) {
        const Row &g = got.rows[i];
        const Row &w = want.rows[i];
        EXPECT_EQ(g.size(), w.size()) << "row " << i;
        for (qsizetype c = 0; c < std::min(g.size(), w.size()); ++c) {
            // If either cell is a number, both must be, and their values must agree within 1e-6.
            if (isNumber(w[c]) || isNumber(g[c])) {
                EXPECT_TRUE(isNumber(w[c]) && isNumber(g[c]))
                    << "row " << i << " column " << c << ": " << g[c].toString().toStdString() << " vs "
                    << w[c].toString().toStdString();
                EXPECT_NEAR(g[c].toDouble(), w[c].toDouble(), 1e-6) << "row " << i << " column " << c;
            } else {
                // For text both null-ness and the text must match. toString alone reads a null and
                // an empty string alike.
                EXPECT_EQ(g[c].isNull(), w[c].isNull()) << "row " << i << " column " << c;
                EXPECT_EQ(g[c].toString(), w[c].toString()) << "row " << i << " column " << c;
            }
        }
    }
    // The count includes sum rows, so every statement adds at least one.
    return want.rows.size();
}

struct Period
{
    QDate begin;
    QDate end;
};

// About five hundred movements and money entries of all kinds, booked
// through the ledger from November 2023 to April 2024 (across a year's end),
// between three products of two categories, three clients and two suppliers.
class RecordsReadOnceTest : public ::testing::TestWithParam<Engine>
{
protected:
    // The engine check comes before anything touches a database. Each test gets a new database,
    // the registers and 500 entries from the fixed seed 20231105, so the books repeat from run to
    // run.
    void SetUp() override
    {
        LUMORA_SKIP_WITHOUT_ENGINE(GetParam());
        m_db = std::make_unique<TestDatabase>(GetParam());
        RecordQueryKit::AddSmallRegisters();
        RandomBooks books(20231105);
        PdtStockDao ledger;
        const int entries = 500;
        const QDate first(2023, 11, 1);
        // 181 days, from 2023-11-01 to 2024-04-30, with February 2024 having 29 days.
        const int days = first.daysTo(QDate(2024, 4, 30));
        // Entry i falls on day i * 181 / 500, rounded down. Example: i = 3 gives day 1,
        // 2023-11-02, and i = 499 gives day 180, 2024-04-29.
        for (int i = 0; i < entries; ++i)
            books.BookOne(ledger, first.addDays(i * days / entries));
    }

    // The periods are the whole span, one across the year's end, the leap February and a single
    // day. June comes after every booking. Only the modes that widen to the year reach records in
    // June.
    static QList<Period> periods()
    {
        return {{QDate(2023, 11, 1), QDate(2024, 4, 30)}, {QDate(2023, 12, 10), QDate(2024, 1, 20)},
                {QDate(2024, 2, 1), QDate(2024, 2, 29)},  {QDate(2024, 3, 15), QDate(2024, 3, 15)},
                {QDate(2024, 6, 1), QDate(2024, 6, 30)}};
    }

    static std::string trace(const char *what, const Period &p)
    {
        return QStringLiteral("%1, %2 to %3")
            .arg(QString::fromUtf8(what), p.begin.toString(Qt::ISODate), p.end.toString(Qt::ISODate))
            .toStdString();
    }

    // Held by pointer so it is made only after the engine check has passed.
    std::unique_ptr<TestDatabase> m_db;
};

TEST_P(RecordsReadOnceTest, MoneyStatementsMatchTheirFormerShapeInEveryMode)
{
    using namespace before;
    FinanceDao dao;
    // Pairs a FinanceDao statement builder with the Listing parts its reference unions.
    struct Case
    {
        const char *name;
        QString (FinanceDao::*now)(const QDate &, const QDate &, StatMode) const;
        std::initializer_list<const Listing *> kinds;
    };
    const Case cases[] = {
        {"receivables", &FinanceDao::GetReceivableSql, {&kSupplierReturns, &kSales}},
        {"payables", &FinanceDao::GetPayableSql, {&kClientReturns, &kPurchases}},
        {"income", &FinanceDao::GetIncomeQuerySql, {&kOtherIncome, &kSalesReceived, &kSupplierRefunds}},
        {"expenses", &FinanceDao::GetExpenseQuerySql, {&kExpenses, &kPurchasesPaid, &kClientRefunds}},
    };
    const StatMode modes[] = {StatMode::PerRecord, StatMode::PerDay, StatMode::PerMonth, StatMode::PerYear};
    qsizetype compared = 0;
    for (const Case &c : cases)
        for (StatMode mode : modes)
            for (const Period &p : periods()) {
                SCOPED_TRACE(trace(c.name, p) + ", mode " + std::to_string(int(mode)));
                // Both sides take the same period and mode.
                compared += expectSame((dao.*c.now)(p.begin, p.end, mode), listingWithSumRow(c.kinds, p.begin, p.end, mode));
            }
    // Most of them list records besides the sum row.
    EXPECT_GT(compared, 4 * 4 * 5 * 3);
}

TEST_P(RecordsReadOnceTest, AccountHistoriesMatchTheirFormerShape)
{
    using namespace before;
    FinanceDao dao;
    qsizetype compared = 0;
    // The registers hold clients 1 to 3 and suppliers 1 to 2. -1, 0 and supplier 3 test ids
    // outside them.
    for (int client : {-1, 0, 1, 2, 3}) {
        SCOPED_TRACE("client " + std::to_string(client));
        compared += expectSame(dao.GetClientAccountSql(client),
                               account(kClientHistory, client, QStringLiteral("fActuallyIncome"),
                                       QStringLiteral("fShouldIncome"), "a.DecDate"));
    }
    for (int supplier : {1, 2, 3}) {
        SCOPED_TRACE("supplier " + std::to_string(supplier));
        compared += expectSame(dao.GetSupplierAccountSql(supplier),
                               account(kSupplierHistory, supplier, QStringLiteral("fActuallyPay"),
                                       QStringLiteral("fShouldPay"), "a.IncDate"));
    }
    EXPECT_GT(compared, 100);
}

TEST_P(RecordsReadOnceTest, RecordQueriesMatchTheirFormerShape)
{
    using namespace before;
    FinanceDao dao;
    // The nodes are the root, a category, a product, and the same product with two style patterns.
    const ProductNodeFilter nodes[] = {
        {"P", true, {}}, {"P01", true, {}}, {"P0101", false, {}}, {"P0101", false, "1:3"}, {"P0101", false, "1:4,2:%"}};
    qsizetype compared = 0;
    for (const Period &p : periods())
        for (const ProductNodeFilter &node : nodes) {
            SCOPED_TRACE(trace(node.code.toUtf8().constData(), p) + " " + node.stylePattern.toStdString());
            // -1 runs with no party filter. For clients, 0 is filtered like any other id.
            for (int supplier : {-1, 1, 2})
                compared += expectSame(dao.GetPurchaseQuerySql(node, p.begin, p.end, supplier),
                                       tradeQuery(kPurchaseRecords, node, p.begin, p.end,
                                                  partyFilter("SupplierId", supplier)));
            compared += expectSame(dao.GetSupplierReturnQuerySql(node, p.begin, p.end),
                                   tradeQuery(kSupplierReturnRecords, node, p.begin, p.end, QString()));
            for (int client : {-1, 0, 2})
                compared += expectSame(dao.GetSaleQuerySql(node, p.begin, p.end, client),
                                       tradeQuery(kSaleRecords, node, p.begin, p.end, partyFilter("ClientId", client)));
            compared += expectSame(dao.GetClientReturnQuerySql(node, p.begin, p.end),
                                   tradeQuery(kClientReturnRecords, node, p.begin, p.end, QString()));
        }
    // 5 periods, 5 nodes and 8 statements make 200 statements. Going above 600 needs more than
    // three rows each on average.
    EXPECT_GT(compared, 5 * 5 * 8 * 3);
}

TEST_P(RecordsReadOnceTest, StockStatementsMatchTheirFormerShape)
{
    using namespace before;
    PdtStockDao dao;
    qsizetype compared = 0;
    for (const Period &p : periods()) {
        SCOPED_TRACE(trace("stock records", p));
        compared += expectSame(dao.LossQuery(p.begin, p.end),
                               stockRecords("PdtLoss", "LossDate", QString(), false, p.begin, p.end));
        compared += expectSame(dao.ImportQuery(p.begin, p.end),
                               stockRecords("PdtChange", "ChangeDate", QStringLiteral(" and a.PdtCount > 0"), false,
                                            p.begin, p.end));
        compared += expectSame(dao.ExportQuery(p.begin, p.end),
                               stockRecords("PdtChange", "ChangeDate", QStringLiteral(" and a.PdtCount < 0"), true,
                                            p.begin, p.end));
    }
    // Each of the 15 statements gives at least its sum row, so passing means some periods list
    // records.
    EXPECT_GT(compared, 5 * 3);

    // The current stock: the head of the select list is the program's own.
    PdtCountQryDao stock;
    const QString head = QStringLiteral("select a.PdtCode as PdtCode, b.Pdt_Name as Pdt_Name, ");
    for (const ProductNodeFilter &node : {ProductNodeFilter{"P", true, {}}, ProductNodeFilter{"P02", true, {}},
                                          ProductNodeFilter{"P0101", false, "1:%"}, ProductNodeFilter{"P9", true, {}}}) {
        SCOPED_TRACE(node.code.toStdString());
        const QString now = stock.CurrentStockQuery(node);
        // The reference starts with this head. If the program's statement no longer contains it,
        // no comparison could hold, so the test stops here.
        ASSERT_TRUE(now.contains(head)) << now.toStdString();
        // P9 is not in the product tree, so it checks the sum row alone. These counts are not
        // added to compared.
        expectSame(now, before::currentStock(head, node));
    }
}

// Every test runs once per engine, named by EngineName. An engine not available is skipped in
// SetUp.
INSTANTIATE_TEST_SUITE_P(Engines, RecordsReadOnceTest, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         [](const auto &info) { return TestDatabase::EngineName(info.param).toStdString(); });

} // namespace

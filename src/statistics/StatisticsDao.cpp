#include "StatisticsDao.h"

#include "FinanceDao.h"
#include "QueryClauses.h"
#include "ReversalClauses.h"
#include "SqlDialect.h"

#include <QStringList>

namespace {
// %1..%6: the monthly figures of sales, client returns, supplier returns,
// other income, other payments and losses, each with its month as Mon. Every
// figure carries the sign it enters the profit with.
const QString kProfitTable = QStringLiteral(
    "select fMonth, c1, c2, c3, c4, c5, c6, c7, c8, c9, c1 + c2 + c3 + c4 + c5 + c6 + c7 + c8 + c9 as Profit "
    "from (select m.Id as Mon, CAST(m.Id AS TEXT) || '月' as fMonth, "
    "COALESCE(b.Sell, 0) as c1, COALESCE(b.SellCost, 0) as c2, "
    "COALESCE(c.ClientRefund, 0) as c3, COALESCE(c.ReturnCost, 0) as c4, "
    "COALESCE(d.SupplierRefund, 0) as c5, COALESCE(d.SupplierReturnCost, 0) as c6, "
    "COALESCE(e.OtherIncome, 0) as c7, COALESCE(f.OtherPay, 0) as c8, COALESCE(g.PdtLoss, 0) as c9 "
    "from ((((((MonthInc m left join (%1) b on b.Mon = m.Id) left join (%2) c on c.Mon = m.Id) "
    "left join (%3) d on d.Mon = m.Id) left join (%4) e on e.Mon = m.Id) left join (%5) f on f.Mon = m.Id) "
    "left join (%6) g on g.Mon = m.Id)) v order by Mon");
// %1: the month of the date column; %2: the figures; %3: the table; %4: the
// rows of the year.
const QString kMonthly = QStringLiteral("select %1 as Mon, %2 from %3 where %4 group by %1");

// One row of the balance sheet: %1 the label, %2 the month's net money, %3
// its receivables and payables, %4 its stock value.
const QString kBalanceRow = QStringLiteral(
    "select '%1' as fLabel, c1, c2, c3, c1 + c2 + c3 as Assets, c4, c1 + c2 + c3 - c4 as Equity, "
    "c1 + c2 + c3 as Total from (select (%2) as c1, b.ShouldIncome as c2, COALESCE((%4), 0) as c3, "
    "b.ShouldPay as c4 from (%3) b) v");
const QString kLiveStock =
    QStringLiteral("select CAST(round(CAST(sum(PdtCount * PdtPrice) AS numeric), 2) AS double precision) from PdtCount");
const QString kLatestMonthValue = QStringLiteral(
    "select PdtPrice from PdtCost where CostYear < %1 or (CostYear = %1 and CostMonth <= %2) "
    "order by CostYear desc, CostMonth desc limit 1");
} // namespace

QString StatisticsDao::GetProfitTableSql(int year) const
{
    const SqlDialect &d = Dialect();
    const QDate first(year, 1, 1), last(year, 12, 31);
    const auto monthly = [&](const char *table, const char *date, const QString &figures, const QString &filter) {
        const QString column = QString::fromUtf8(date);
        QString where = QueryClauses::DayRange(first, last, column);
        if (!filter.isEmpty())
            where += QStringLiteral(" and ") + filter;
        return kMonthly.arg(d.monthOf(column), figures, QString::fromUtf8(table), where);
    };
    const QString moneySign =
        ReversalClauses::OriginalSign(EntryKind::Money, QStringLiteral("IncomeAmount"), QStringLiteral("OtherIncome.Id"));
    return kProfitTable.arg(
        monthly("PdtDecRecord", "DecDate",
                QStringLiteral("sum(PdtCount * PdtPrice - ExtraPay) as Sell, "
                               "sum(-(PdtCount * PdtPrice - ExtraPay - PdtProfit)) as SellCost"),
                QString()),
        monthly("ClientPdtReturn", "ReturnDate",
                QStringLiteral("sum(-PdtCount * PdtPrice - ExtraPay) as ClientRefund, "
                               "sum(PdtCount * PdtPrice + ExtraPay + PdtProfit) as ReturnCost"),
                QString()),
        monthly("SupplierPdtReturn", "ReturnDate",
                QStringLiteral("sum(ReturnCount * ReturnPrice - ExtraPay) as SupplierRefund, "
                               "sum(-ReturnCount * ReturnPrice + ExtraPay + Profit) as SupplierReturnCost"),
                QString()),
        // Settlements of open balances are neither income nor payments; a
        // reversal counts with the kind of the entry it took back.
        monthly("OtherIncome", "IncomeDate", QStringLiteral("sum(IncomeAmount) as OtherIncome"),
                moneySign + QStringLiteral(" > 0 and IncomeType <> 42 and IncomeType <> 43")),
        monthly("OtherIncome", "IncomeDate", QStringLiteral("sum(IncomeAmount) as OtherPay"),
                moneySign + QStringLiteral(" < 0 and IncomeType <> 39 and IncomeType <> 40")),
        monthly("PdtLoss", "LossDate", QStringLiteral("sum(-PdtCount * PdtPrice) as PdtLoss"), QString()));
}

QString StatisticsDao::GetBalanceSheetSql(int openYear, int openMonth, int closeYear, int closeMonth,
                                          const QDate &today) const
{
    const auto row = [&](const QString &label, int year, int month) {
        const QDate first(year, month, 1);
        const QDate last = first.addMonths(1).addDays(-1);
        const auto money = [&](const char *table, const char *date, const char *amount) {
            return QStringLiteral("select %1 as Amount from %2 where %3")
                .arg(QString::fromUtf8(amount), QString::fromUtf8(table),
                     QueryClauses::DayRange(first, last, QString::fromUtf8(date)));
        };
        // Received minus paid in the month itself, every income and expense entry included.
        const QString net = QStringLiteral("select COALESCE(sum(Amount), 0) from (%1) t")
                                .arg(QStringList{money("PdtDecRecord", "DecDate", "ActuallyIncome"),
                                                 money("SupplierPdtReturn", "ReturnDate", "ActuallyIncome"),
                                                 money("OtherIncome", "IncomeDate", "IncomeAmount"),
                                                 money("PdtIncRecord", "IncDate", "-ActuallyPay"),
                                                 money("ClientPdtReturn", "ReturnDate", "-ActuallyPay")}
                                         .join(QStringLiteral(" union all ")));
        // The month rows are kept up to date by the ledger; the current month
        // (and any later one) is the stock as it stands.
        const bool live = first >= QDate(today.year(), today.month(), 1);
        const QString stock = live ? kLiveStock : kLatestMonthValue.arg(year).arg(month);
        return kBalanceRow.arg(label, net, FinanceDao::MonthEndBalancesSql(year, month), stock);
    };
    // '期初' sorts before '期末' in the binary order both engines use.
    return row(QStringLiteral("期初"), openYear, openMonth) + QStringLiteral(" union all ")
        + row(QStringLiteral("期末"), closeYear, closeMonth) + QStringLiteral(" order by fLabel");
}

namespace {
// %1: the month of DecDate; %2: the figure; %3: the rows of the year.
const QString kMonthChart = QStringLiteral(
    "select m.Id as Id, b.Amount as %4 from MonthInc m left join "
    "(select %1 as Mon, sum(%2) as Amount from PdtDecRecord where %3 group by %1) b "
    "on b.Mon = m.Id order by m.Id");
// %1: the grouping column of the sales; %2: the rows of the period; %3: the
// table of names and its join; %4: the name column.
const QString kSalesPie = QStringLiteral(
    "select %4, a.SellAmount as SellAmount from (select %1, sum(PdtCount * PdtPrice) as SellAmount "
    "from PdtDecRecord where %2 group by %1) a join %3 order by SellAmount desc, %5");
// %1: the grouping column; %2: the name; %3: the value column; %4: the
// product filter; %5: the join of the names.
const QString kStockPie = QStringLiteral(
    "select %2 as Pdt_Name, aa.%3 as %3 from (select a.%1 as %1, sum(a.PdtCount) as PdtCount, "
    "sum(a.PdtCount * a.PdtPrice) as PdtCost from PdtCount a where %4 group by a.%1) aa %5 "
    "order by %3 desc, Pdt_Name");

QString yearOrMonth(int year, int month)
{
    const QDate first = month > 0 ? QDate(year, month, 1) : QDate(year, 1, 1);
    const QDate last = month > 0 ? first.addMonths(1).addDays(-1) : QDate(year, 12, 31);
    return QueryClauses::DayRange(first, last, QStringLiteral("DecDate"));
}
} // namespace

QString StatisticsDao::GetMonthSalesAmountSql(int year) const
{
    const QString month = Dialect().monthOf(QStringLiteral("DecDate"));
    return kMonthChart.arg(month, QStringLiteral("PdtCount * PdtPrice"), yearOrMonth(year, 0),
                           QStringLiteral("SellAmount"));
}

QString StatisticsDao::GetMonthProfitSql(int year) const
{
    const QString month = Dialect().monthOf(QStringLiteral("DecDate"));
    return kMonthChart.arg(month, QStringLiteral("PdtProfit"), yearOrMonth(year, 0), QStringLiteral("Profit"));
}

QString StatisticsDao::GetProductSalesSql(int year, int month) const
{
    return kSalesPie.arg(QStringLiteral("PdtCode"), yearOrMonth(year, month),
                         QStringLiteral("ProductDefine b on a.PdtCode = b.PdtCode"),
                         QStringLiteral("b.Pdt_Name as Pdt_Name"), QStringLiteral("Pdt_Name"));
}

QString StatisticsDao::GetSourceSalesSql(int year, int month) const
{
    return kSalesPie.arg(QStringLiteral("ClientFromType"), yearOrMonth(year, month),
                         QStringLiteral("Codes b on a.ClientFromType = b.Id"),
                         QStringLiteral("b.FullName as FullName"), QStringLiteral("FullName"));
}

QString StatisticsDao::GetStockDistributionSql(bool byCost, const ProductNodeFilter &node) const
{
    const QString value = byCost ? QStringLiteral("PdtCost") : QStringLiteral("PdtCount");
    if (node.isCategory) {
        return kStockPie.arg(QStringLiteral("PdtCode"), QStringLiteral("b.Pdt_Name"), value,
                             QueryClauses::ProductFilter(node),
                             QStringLiteral("join ProductDefine b on aa.PdtCode = b.PdtCode"));
    }
    // A product without style groups has one variant and no style name.
    return kStockPie.arg(QStringLiteral("PdtStyleString"), QStringLiteral("COALESCE(b.PdtStyleStringName, '')"),
                         value, QueryClauses::ProductFilter(node),
                         QStringLiteral("left join PdtStyleStringMap b on aa.PdtStyleString = b.PdtStyleString"));
}

QList<ChartPoint> StatisticsDao::ReadChartPoints(const QString &sql, const QString &labelColumn,
                                                 const QString &valueColumn)
{
    DbRows rows = Select(sql);
    QList<ChartPoint> points;
    while (rows.next())
        points.append({rows.value(labelColumn).toString(), rows.value(valueColumn).toDouble()});
    return points;
}

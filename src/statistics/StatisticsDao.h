#pragma once

#include "BaseDao.h"
#include "ChartRules.h"
#include "QueryClauses.h"

#include <QDate>
#include <utility>

// The statements of the profit table, the balance sheet and the charts.
class StatisticsDao : public BaseDao
{
public:
    using BaseDao::BaseDao;

    // Twelve rows, months 1 to 12 of `year` in order: "1月" ... "12月",
    // sales, cost of sales, client refunds, cost taken back, supplier
    // refunds, cost given back, other income, other payments, losses (each
    // with the sign it enters the profit with) and the month's profit; 0
    // where nothing is booked.
    QString GetProfitTableSql(int year) const;

    // Two rows, "期初" for (openYear, openMonth) and "期末" for (closeYear,
    // closeMonth): the month's net money, receivables, stock value, total
    // assets, payables, owner's equity, liabilities plus equity. Receivables
    // and payables sum each party's latest account row at or before the
    // month; the stock value is the latest month value at or before it, or
    // the live stock for a month at or after `today`'s.
    QString GetBalanceSheetSql(int openYear, int openMonth, int closeYear, int closeMonth,
                               const QDate &today) const;

    // The balance sheet's opening month for a closing (year, month): the
    // month before, December of the year before for January.
    static std::pair<int, int> OpeningMonth(int year, int month)
    {
        return month == 1 ? std::pair{year - 1, 12} : std::pair{year, month - 1};
    }

    // The charts' statements. Both monthly ones give twelve rows, Id 1 to 12
    // in order, and the month's figure (NULL for a month without sales): the
    // sales amount (count × price) as SellAmount, the profit as Profit.
    QString GetMonthSalesAmountSql(int year) const;
    QString GetMonthProfitSql(int year) const;
    // One row per product sold in `year` (the whole year for `month` 0, else
    // that month): Pdt_Name and SellAmount; sales whose product has no
    // catalogue row are left out. Largest amount first, then by name.
    QString GetProductSalesSql(int year, int month) const;
    // One row per client source with sales in the month: FullName and
    // SellAmount; sources without a code row are left out. Largest first.
    QString GetSourceSalesSql(int year, int month) const;
    // The current stock of `node` by pieces (PdtCount) or by cost (PdtCost),
    // with the name as Pdt_Name: for a category one row per product of its
    // subtree, for a product one row per style variant (restricted by the
    // node's style pattern; a variant without a style name has an empty
    // name). Largest first, then by name.
    QString GetStockDistributionSql(bool byCost, const ProductNodeFilter &node) const;

    // The rows of a chart statement: the label column as text (a month
    // number becomes its number's text) and the value column, NULL as 0.
    // Throws DbError.
    QList<ChartPoint> ReadChartPoints(const QString &sql, const QString &labelColumn,
                                      const QString &valueColumn);
};

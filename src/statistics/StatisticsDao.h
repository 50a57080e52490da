#pragma once

#include "BaseDao.h"

#include <QDate>
#include <utility>

// The statements of the profit table and the balance sheet.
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
};

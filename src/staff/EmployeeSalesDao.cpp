/*
 * Builds the sales and pay queries of EmployeeDao by filling string templates with QString::arg.
 * Date filters come from QueryClauses::DayRange over a whole year or month, month and day
 * extraction comes from the current SqlDialect, and the sums come from BaseDao::SumOrZero, so one
 * template serves either database. The *Sql methods only return text for a caller to run.
 * GetMonthSales and GetMonthPays run their own query and round money to the cent.
 */
#include "EmployeeDao.h"

#include "NumberFormat.h"
#include "QueryClauses.h"
#include "ReversalClauses.h"
#include "SqlDialect.h"

namespace {
// %1 the month of DecDate, %2 the year's range, %3 the salesperson.
const QString kYearSales = QStringLiteral(
    "select CAST(a.Id AS TEXT) || '月' as MonthName, COALESCE(b.PdtCount, 0) as PdtCount, "
    "COALESCE(b.SellAmount, 0) as SellAmount, a.Id as Mon from MonthInc a left join "
    "(select %1 as Mon, sum(PdtCount) as PdtCount, sum(PdtCount * PdtPrice) as SellAmount "
    "from PdtDecRecord where %2 and SaleId = %3 group by %1) b on a.Id = b.Mon order by a.Id");
// %1 the month, %2 the day of DecDate, %3 the pieces, %4 the amount, %5 the
// month's range, %6 the salesperson.
const QString kDaySales = QStringLiteral(
    "select %1 as Mon, %2 as DayOfMonth, %3 as PdtCount, %4 as SellAmount from PdtDecRecord "
    "where %5 and SaleId = %6 group by %1, %2 order by DayOfMonth");
// %1 the month's range, %2 the salesperson.
const QString kSaleRecords = QStringLiteral(
    "select a.PdtCode, COALESCE(b.Pdt_Name, '') as Pdt_Name, "
    "COALESCE(c.PdtStyleStringName, '') as PdtStyleStringName, a.PdtCount, "
    "a.PdtCount * a.PdtPrice as SellAmount "
    "from (PdtDecRecord a left join ProductDefine b on a.PdtCode = b.PdtCode) "
    "left join PdtStyleStringMap c on a.PdtStyleString = c.PdtStyleString "
    "where %1 and a.SaleId = %2 order by a.DecDate, a.Id");
// %1 the pieces, %2 the amount, %3 the month's range, %4 the salesperson.
const QString kMonthSales = QStringLiteral(
    "select %1 as PdtCount, %2 as SellAmount from PdtDecRecord where %3 and SaleId = %4");

// %1 the pay type, %2 the employee, %3 the month's range, %4 not reversed,
// %5 not a reversal.
const QString kMonthPays = QStringLiteral(
    "select o.IncomeDate, o.IncomeAmount from OtherIncome o where o.IncomeType = %1 and o.EmployeeId = %2 "
    "and %3 and not %4 and not %5 order by o.IncomeDate, o.Id");
// The income type of an employee's pay.
constexpr int kPayType = 10;

// The year as the closed day range from 1 January to 31 December, so 2024 gives 2024-01-01 to
// 2024-12-31.
QString yearRange(const QString &column, int year)
{
    return QueryClauses::DayRange(QDate(year, 1, 1), QDate(year, 12, 31), column);
}

QString monthRange(const QString &column, int year, int month)
{
    const QDate first(year, month, 1);
    // The last day is the first day of the next month less one day: February 2024 gives 2024-03-01
    // − 1 = 2024-02-29, and December 2023 rolls into 2024-01-01 − 1 = 2023-12-31.
    return QueryClauses::DayRange(first, first.addMonths(1).addDays(-1), column);
}

QString pieces()
{
    // The pieces and amount expressions are shared by the day query and the month total, so a
    // month's days add up to the same figures as the total.
    return BaseDao::SumOrZero(QStringLiteral("PdtCount"));
}

QString amount()
{
    return BaseDao::SumOrZero(QStringLiteral("PdtCount * PdtPrice"));
}
} // namespace

QString EmployeeDao::GetYearSalesSql(int saleId, int year) const
{
    // %1 appears twice in the template, in the select and in the group by, so both get the same
    // month expression; the left join from MonthInc keeps months without sales, which COALESCE
    // turns into 0.
    return kYearSales.arg(Dialect().monthOf(QStringLiteral("DecDate")), yearRange(QStringLiteral("DecDate"), year),
                          QString::number(saleId));
}

QString EmployeeDao::GetDaySalesSql(int saleId, int year, int month) const
{
    const SqlDialect &d = Dialect();
    return kDaySales.arg(d.monthOf(QStringLiteral("DecDate")), d.dayOf(QStringLiteral("DecDate")), pieces(), amount(),
                         monthRange(QStringLiteral("DecDate"), year, month), QString::number(saleId));
}

QString EmployeeDao::GetSaleRecordsSql(int saleId, int year, int month) const
{
    // The range is built on a.DecDate because the query joins three tables; ordering by DecDate
    // and then Id gives booking order.
    return kSaleRecords.arg(monthRange(QStringLiteral("a.DecDate"), year, month), QString::number(saleId));
}

EmployeeDao::MonthSales EmployeeDao::GetMonthSales(int saleId, int year, int month)
{
    MonthSales sales;
    // The aggregate has no group by, so the query returns a single row.
    DbRows q = Select(kMonthSales.arg(pieces(), amount(), monthRange(QStringLiteral("DecDate"), year, month),
                                      QString::number(saleId)));
    if (q.next()) {
        sales.PdtCount = q.value(QStringLiteral("PdtCount")).toDouble();
        // Only the amount is rounded; the pieces stay as summed.
        sales.SellAmount = RoundCents(q.value(QStringLiteral("SellAmount")).toDouble());
    }
    return sales;
}

QList<EmployeeDao::PaidSalary> EmployeeDao::GetMonthPays(int employeeId, const QDate &day)
{
    // The first day of the month of `day`, whatever its day is.
    const QDate first(day.year(), day.month(), 1);
    const QString idColumn = QStringLiteral("o.Id");
    // Each int arg fills the lowest free placeholder, kPayType %1 and then employeeId %2; the
    // three-string arg then fills %3, %4 and %5.
    DbRows q = Select(kMonthPays.arg(kPayType)
                          .arg(employeeId)
                          .arg(QueryClauses::DayRange(first, first.addMonths(1).addDays(-1), QStringLiteral("o.IncomeDate")),
                               ReversalClauses::IsReversed(EntryKind::Money, idColumn),
                               ReversalClauses::IsReversal(EntryKind::Money, idColumn)));
    QList<PaidSalary> pays;
    while (q.next())
        pays << PaidSalary{QDate::fromString(q.value(0).toString().left(10), Qt::ISODate),
                           RoundCents(-q.value(1).toDouble())};
    return pays;
}

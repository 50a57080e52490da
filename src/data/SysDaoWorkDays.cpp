/*
 * Stores and reads the number of working days for each month of a year, one WorkDays row per year
 * with the columns Mon1 to Mon12. Saving goes through a logged transaction and either fills the
 * month column of the year's existing row or inserts a new row for that year. Reading returns -1
 * when the year has no row and 0 when that month was never set. The list SQL turns each month into
 * display text for a grid and sorts the rows by year.
 */
#include "SysDao.h"

#include "DbError.h"
#include "DbTransaction.h"

namespace {
const QString kYearRow = QStringLiteral("select Id from WorkDays where YY = %1");
const QString kMonthOfYear = QStringLiteral("select %1 from WorkDays where YY = %2");

// The column name is built into the SQL text, so only Mon1 to Mon12 can come out of here; any
// other month throws DbError before a query or transaction starts.
QString monthColumn(int month)
{
    if (month < 1 || month > 12)
        throw DbError(QStringLiteral("无效的月份: %1").arg(month));
    return QStringLiteral("Mon%1").arg(month);
}
} // namespace

void SysDao::SaveWorkDays(int year, int month, int days)
{
    const QString column = monthColumn(month);
    DbTransaction tx(m_db, Operation{QStringLiteral("修改工作日"), QStringLiteral("WorkDays"), -1,
                                     QStringLiteral("%1年%2月: %3天").arg(year).arg(month).arg(days)});
    // The year row is looked up inside the transaction, so deciding between update and insert and
    // then writing happen as one unit.
    DbRows q = Select(kYearRow.arg(year));
    const bool found = q.next();
    const int id = found ? q.value(0).toInt() : -1;
    // Ends the read of the year row before the same table is written.
    q.finish();
    if (found)
        UpdateByKeyId(QStringLiteral("WorkDays"), {column}, {days}, QStringLiteral("Id"), id);
    else
        InsertRow(QStringLiteral("WorkDays"), {QStringLiteral("YY"), column}, {year, days});
    tx.Commit();
}

int SysDao::GetWorkDays(int year, int month)
{
    // The month column is resolved first, so an invalid month throws before any query runs.
    DbRows q = Select(kMonthOfYear.arg(monthColumn(month)).arg(year));
    if (!q.next())
        return -1;
    // A year row whose month column is null gives 0, which callers can tell apart from the -1 for
    // a year with no row.
    return q.value(0).isNull() ? 0 : q.value(0).toInt();
}

QString SysDao::GetWorkDaysListSql()
{
    // Gives 14 columns: the year text, twelve month cells that show either the day count or the
    // not-set text, and the raw YY value last.
    QStringList columns{QStringLiteral("CAST(YY AS TEXT) || '年'")};
    for (int m = 1; m <= 12; ++m)
        columns << QStringLiteral("case when Mon%1 is null then '未设置' else CAST(Mon%1 AS TEXT) || '天' end").arg(m);
    columns << QStringLiteral("YY");
    return QStringLiteral("select ") + columns.join(QStringLiteral(", ")) + QStringLiteral(" from WorkDays order by YY");
}

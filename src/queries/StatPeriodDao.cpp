/*
 * Builds the mode-dependent SQL fragments of statistics queries. PeriodCondition widens the dates
 * to whole months or whole years. GroupKey builds the matching year, month and day key expressions
 * through the connection's dialect.
 */
#include "StatPeriodDao.h"

#include "QueryClauses.h"
#include "SqlDialect.h"

#include <QStringList>

namespace {
const QString kYearKey = QStringLiteral("CAST(%1 AS TEXT) || '年'");
const QString kMonthKey = QStringLiteral("CAST(%1 AS TEXT) || '月'");
const QString kDayKey = QStringLiteral("CAST(%1 AS TEXT) || '日'");
const QString kSumKeys[] = {QStringLiteral("'合计'"), QStringLiteral("''"), QStringLiteral("''")};
} // namespace

QString StatPeriodDao::PeriodCondition(const QDate &begin, const QDate &end, const QString &column,
                                       StatMode mode) const
{
    switch (mode) {
    case StatMode::PerMonth:
        // Per month the range runs from the first day of begin's month to the last day of end's
        // month: 15 February to 10 April gives 1 February to 30 April.
        return QueryClauses::DayRange(QDate(begin.year(), begin.month(), 1),
                                      QDate(end.year(), end.month(), 1).addMonths(1).addDays(-1), column);
    case StatMode::PerYear:
        return QueryClauses::DayRange(QDate(begin.year(), 1, 1), QDate(end.year(), 12, 31), column);
    case StatMode::PerRecord:
    case StatMode::PerDay:
        break;
    }
    return QueryClauses::DayRange(begin, end, column);
}

QString StatPeriodDao::GroupKey(const QString &column, StatMode mode) const
{
    int parts = 0;
    switch (mode) {
    case StatMode::PerDay:
        parts = 3;
        break;
    case StatMode::PerMonth:
        parts = 2;
        break;
    case StatMode::PerYear:
        parts = 1;
        break;
    case StatMode::PerRecord:
        return QString();
    }
    QStringList keys;
    // An empty column yields constant keys, as many as the grouped rows have; per month that is
    // '合计','', so the sum row fills the same key columns.
    if (column.isEmpty()) {
        for (int i = 0; i < parts; ++i)
            keys << kSumKeys[i];
    } else {
        const SqlDialect &d = Dialect();
        const QString all[] = {kYearKey.arg(d.yearOf(column)), kMonthKey.arg(d.monthOf(column)),
                               kDayKey.arg(d.dayOf(column))};
        // parts takes the first one, two or three of year, month and day, so the keys always begin
        // with the year.
        for (int i = 0; i < parts; ++i)
            keys << all[i];
    }
    return keys.join(QLatin1Char(','));
}

#pragma once

#include "BaseDao.h"
#include "StatMode.h"

#include <QDate>

// The statement fragments of statistics queries that depend on the mode.
// Both are texts for the engine of the connection the object is bound to.
class StatPeriodDao : public BaseDao
{
public:
    using BaseDao::BaseDao;

    // The rows of `column` inside the period: whole days from `begin` to
    // `end` per record and per day, whole months from begin's month to end's
    // month per month, whole years per year. A half-open range on the bare
    // column, without a leading "and".
    QString PeriodCondition(const QDate &begin, const QDate &end, const QString &column,
                            StatMode mode) const;

    // The key columns of a grouped statement, joined by ",": year, month and
    // day texts like 2011年, 5月, 3日 per day; year and month per month; the
    // year per year; empty per record. With an empty column the parts are
    // '合计', '' and '' for the sum row.
    QString GroupKey(const QString &column, StatMode mode) const;
};

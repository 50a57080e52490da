/*
 * Turns a quick-range button into begin and end dates counted back from the given today; the
 * statistics version also picks the grouping mode.
 */
#include "QuickRanges.h"

namespace QuickRanges {

std::optional<Period> PanelPeriod(PanelRange range, const QDate &today)
{
    switch (range) {
    case PanelRange::Custom:
        return std::nullopt;
    case PanelRange::Today:
        return Period{today, today};
    case PanelRange::Last3Days:
        // Both ends are included, so three days step back only two: on 10 May the range is 8 to 10
        // May.
        return Period{today.addDays(-2), today};
    case PanelRange::LastWeek:
        return Period{today.addDays(-6), today};
    case PanelRange::Last10Days:
        return Period{today.addDays(-9), today};
    case PanelRange::LastMonth:
        // From 15 May this gives 15 April plus one day, so the range is 16 April to 15 May.
        return Period{today.addMonths(-1).addDays(1), today};
    }
    return std::nullopt;
}

std::optional<Period> StatPeriod(StatRange range, const QDate &today)
{
    const int year = today.year();
    switch (range) {
    case StatRange::Custom:
        return std::nullopt;
    case StatRange::Today:
        return Period{today, today, StatMode::PerRecord};
    case StatRange::Last3Days:
        return Period{today.addDays(-2), today, StatMode::PerDay};
    case StatRange::LastWeek:
        return Period{today.addDays(-6), today, StatMode::PerDay};
    case StatRange::Last10Days:
        return Period{today.addDays(-9), today, StatMode::PerDay};
    case StatRange::LastMonth:
        // Unlike the panel, no day is added here: from 15 May the range begins on 15 April.
        return Period{today.addMonths(-1), today, StatMode::PerDay};
    case StatRange::ThisYearMonths:
        return Period{QDate(year, 1, 1), QDate(year, 12, 31), StatMode::PerMonth};
    case StatRange::LastYearMonths:
        return Period{QDate(year - 1, 1, 1), QDate(year - 1, 12, 31), StatMode::PerMonth};
    case StatRange::AllYears:
        return Period{QDate(1900, 1, 1), QDate(2100, 12, 31), StatMode::PerYear};
    }
    return std::nullopt;
}

} // namespace QuickRanges

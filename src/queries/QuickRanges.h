#pragma once

#include "StatMode.h"

#include <QDate>
#include <optional>

// The date arithmetic of the quick-range buttons of the query panels. Every
// range is computed from `today`; nothing is computed for "自定义".
namespace QuickRanges {

// The buttons of the product and period panel, in their order.
enum class PanelRange { Custom, Today, Last3Days, LastWeek, Last10Days, LastMonth };

// The buttons of the statistics panel, in their order.
enum class StatRange {
    Custom,
    Today,
    Last3Days,
    LastWeek,
    Last10Days,
    LastMonth,
    ThisYearMonths,
    LastYearMonths,
    AllYears
};

struct Period
{
    QDate begin;
    QDate end;
    StatMode mode = StatMode::PerRecord; // the mode a statistics range selects
};

// "最近一月" begins one calendar month before today plus one day (31 March:
// 1 March in a common year); the others end today and begin 0, 2, 6 or 9
// days earlier. Nothing for Custom.
std::optional<Period> PanelPeriod(PanelRange range, const QDate &today);

// "近一个月" begins one calendar month before today (31 March: 28 February
// in a common year); the year ranges cover whole years (all years: 1900 to
// 2100). Each range also names the mode it selects. Nothing for Custom.
std::optional<Period> StatPeriod(StatRange range, const QDate &today);

} // namespace QuickRanges

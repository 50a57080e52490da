#pragma once

#include <QDate>

class QComboBox;

// The year and month drop-down lists of every window that asks for a period.
// Each entry carries its number as item data.
namespace PeriodLists {

// The first year a list offers.
constexpr int FirstYear = 1990;

// Empties the list and adds "1990年" up to the year after `today`'s, each
// with its year as data; selects `today`'s year. The range is worked out
// when called, so a window filling its list when shown is never out of date.
void FillYears(QComboBox *list, const QDate &today = QDate::currentDate());
// Empties the list and adds "1月" to "12月", each with its month as data;
// selects `today`'s month.
void FillMonths(QComboBox *list, const QDate &today = QDate::currentDate());

// Selects `year` (or `month`) when the list holds it; false when it does not.
bool SelectYear(QComboBox *list, int year);
bool SelectMonth(QComboBox *list, int month);

// The number of the chosen entry; 0 when nothing is chosen.
int ChosenYear(const QComboBox *list);
int ChosenMonth(const QComboBox *list);

} // namespace PeriodLists

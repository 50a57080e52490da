/*
 * Fills and reads the year and month combo boxes through three shared helpers. fill rebuilds a
 * list with each number stored as item data, select finds an entry by that data, and chosen reads
 * the number back, giving 0 when nothing is selected.
 */
#include "PeriodLists.h"

#include <QComboBox>

namespace PeriodLists {
namespace {

void fill(QComboBox *list, int first, int last, const QString &suffix, int chosen)
{
    list->clear();
    for (int n = first; n <= last; ++n)
        list->addItem(QString::number(n) + suffix, n);
    // When `chosen` lies outside the range, findData returns -1 and the list is left with no
    // selection.
    list->setCurrentIndex(list->findData(chosen));
}

bool select(QComboBox *list, int n)
{
    const int index = list->findData(n);
    if (index < 0)
        return false;
    list->setCurrentIndex(index);
    return true;
}

int chosen(const QComboBox *list)
{
    return list->currentIndex() < 0 ? 0 : list->currentData().toInt();
}

} // namespace

void FillYears(QComboBox *list, const QDate &today)
{
    // When today falls in year Y, the list runs from FirstYear to Y + 1 and Y is selected.
    fill(list, FirstYear, today.year() + 1, QStringLiteral("年"), today.year());
}

void FillMonths(QComboBox *list, const QDate &today)
{
    fill(list, 1, 12, QStringLiteral("月"), today.month());
}

bool SelectYear(QComboBox *list, int year)
{
    return select(list, year);
}

bool SelectMonth(QComboBox *list, int month)
{
    return select(list, month);
}

int ChosenYear(const QComboBox *list)
{
    return chosen(list);
}

int ChosenMonth(const QComboBox *list)
{
    return chosen(list);
}

} // namespace PeriodLists

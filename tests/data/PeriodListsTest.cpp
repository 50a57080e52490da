/*
 * Checks PeriodLists' year and month combo boxes. The year list runs from 1990 to the year after
 * the given day, with that day's year chosen, and the month list runs 1 to 12. Refilling replaces
 * the entries instead of adding to them, and selecting a value outside the list returns false and
 * keeps the current choice.
 */
#include "PeriodLists.h"

#include <QComboBox>
#include <gtest/gtest.h>

namespace {

TEST(PeriodListsTest, YearsRunFrom1990ToNextYearWithThisYearChosen)
{
    const struct
    {
        QDate today;
        int count;
        QString last;
    } cases[] = {
        {QDate(2026, 12, 31), 2027 - 1990 + 1, "2027年"},
        {QDate(2031, 1, 1), 2032 - 1990 + 1, "2032年"},
    };
    QComboBox list;
    for (const auto &c : cases) {
        PeriodLists::FillYears(&list, c.today);
        EXPECT_EQ(list.count(), c.count);
        EXPECT_EQ(list.itemText(0), "1990年");
        EXPECT_EQ(list.itemText(list.count() - 1), c.last);
        EXPECT_EQ(list.currentText(), QString::number(c.today.year()) + "年");
        EXPECT_EQ(PeriodLists::ChosenYear(&list), c.today.year());
    }
    // Filling again does not pile entries up.
    PeriodLists::FillYears(&list, QDate(2026, 6, 1));
    EXPECT_EQ(list.count(), 2027 - 1990 + 1);
    EXPECT_TRUE(PeriodLists::SelectYear(&list, 1999));
    EXPECT_EQ(PeriodLists::ChosenYear(&list), 1999);
    // 1989 is before the list's first year, so the choice stays 1999.
    EXPECT_FALSE(PeriodLists::SelectYear(&list, 1989));
    EXPECT_EQ(PeriodLists::ChosenYear(&list), 1999);
}

TEST(PeriodListsTest, MonthsRunFromOneToTwelveWithThisMonthChosen)
{
    QComboBox list;
    PeriodLists::FillMonths(&list, QDate(2026, 3, 15));
    ASSERT_EQ(list.count(), 12);
    EXPECT_EQ(list.itemText(0), "1月");
    EXPECT_EQ(list.itemText(11), "12月");
    EXPECT_EQ(list.currentText(), "3月");
    EXPECT_EQ(PeriodLists::ChosenMonth(&list), 3);
    EXPECT_TRUE(PeriodLists::SelectMonth(&list, 12));
    EXPECT_EQ(PeriodLists::ChosenMonth(&list), 12);
    list.clear();
    // An empty list reports month 0.
    EXPECT_EQ(PeriodLists::ChosenMonth(&list), 0);
}

} // namespace

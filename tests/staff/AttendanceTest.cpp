/*
 * Tests the attendance rules, the stored attendance days and the shop's clock. The first tests
 * call AttendanceRules::ApplyClock and WorkStates directly, with no database. They pin the state
 * written for each clock at one second either side of the start and end of the work hours. The
 * AttendanceTest fixture then runs the same rules through EmployeeDao and SysDao on each database
 * engine: storing days, counting months, building the attendance list and the per-year work days.
 * It also checks where the time comes from. Tests that install a local clock or change CommonInfo
 * must undo this, because both are process-wide state.
 */
#include "AttendanceRules.h"
#include "DbError.h"
#include "LoginInfo.h"
#include "ShopClock.h"
#include "StaffFixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

using AttendanceRules::Clock;
using AttendanceRules::StoredDay;

// The "H" pattern accepts one- or two-digit hours, so both "8:59:59" and "18:00:00" parse.
QTime t(const char *text)
{
    return QTime::fromString(QString::fromLatin1(text), QStringLiteral("H:mm:ss"));
}

// Builds an existing stored day with a fixed id of 1; a null pointer leaves that time as a null
// QTime, which is how the cases express a day with no clock-in or no clock-out yet.
StoredDay stored(int state, const char *in, const char *out)
{
    StoredDay d;
    d.exists = true;
    d.id = 1;
    d.state = state;
    d.workTime = in ? t(in) : QTime();
    d.offWorkTime = out ? t(out) : QTime();
    return d;
}

// ---- The rule of clocking, at the second boundaries of 9:00:00 and 18:00:00 ----

TEST(AttendanceRuleTest, EveryClockGivesTheStateOfTheTable)
{
    // With these defaults, the start second itself is already late (9:00:00 gives 36) and the end
    // second itself is already on time (18:00:00 gives 34).
    const EmployeeSettingInfo hours; // 9:00:00 to 18:00:00
    const StoredDay none;
    // Each case gives the day before the clock, the clock and its time, whether a row is written,
    // the state written and the standing time the caller is told.
    const struct
    {
        const char *what;
        StoredDay day;
        Clock clock;
        const char *time;
        bool write;
        int state;
        const char *standing;
    } cases[] = {
        {"in a second early", none, Clock::In, "8:59:59", true, 35, "8:59:59"},
        {"in at the start is late", none, Clock::In, "9:00:00", true, 36, "9:00:00"},
        {"out a second early after on time", stored(35, "8:30:00", nullptr), Clock::Out, "17:59:59", true, 29, "17:59:59"},
        {"out at the end after on time", stored(35, "8:30:00", nullptr), Clock::Out, "18:00:00", true, 34, "18:00:00"},
        {"out a second early after late", stored(36, "9:10:00", nullptr), Clock::Out, "17:59:59", true, 30, "17:59:59"},
        {"out at the end after late", stored(36, "9:10:00", nullptr), Clock::Out, "18:00:00", true, 28, "18:00:00"},
        {"out without in, early", none, Clock::Out, "17:59:59", true, 38, "17:59:59"},
        {"out without in, on time", none, Clock::Out, "18:00:00", true, 37, "18:00:00"},
        {"second in later keeps the first", stored(35, "8:50:00", nullptr), Clock::In, "9:30:00", false, 0, "8:50:00"},
        {"second in after out keeps the first", stored(34, "8:50:00", "18:10:00"), Clock::In, "18:20:00", false, 0, "8:50:00"},
        {"second out keeps lateness (early)", stored(28, "9:10:00", "18:05:00"), Clock::Out, "17:00:00", true, 30, "17:00:00"},
        {"second out keeps lateness (on time)", stored(30, "9:10:00", "17:00:00"), Clock::Out, "18:30:00", true, 28, "18:30:00"},
        {"second out after on time", stored(29, "8:10:00", "17:00:00"), Clock::Out, "18:30:00", true, 34, "18:30:00"},
        {"second out without in stays without", stored(38, nullptr, "17:00:00"), Clock::Out, "18:30:00", true, 37, "18:30:00"},
        {"in on a day opened early, on time", stored(38, nullptr, "17:00:00"), Clock::In, "8:59:59", true, 29, "8:59:59"},
        {"in on a day opened on time, late", stored(37, nullptr, "18:00:00"), Clock::In, "9:00:00", true, 28, "9:00:00"},
        {"in on a day opened early, late", stored(38, nullptr, "17:59:59"), Clock::In, "10:00:00", true, 30, "10:00:00"},
        {"in on a day opened on time, on time", stored(37, nullptr, "19:00:00"), Clock::In, "7:00:00", true, 34, "7:00:00"},
        {"in on a corrected day without times", stored(31, nullptr, nullptr), Clock::In, "9:00:01", true, 36, "9:00:01"},
        {"out on a corrected day without times", stored(31, nullptr, nullptr), Clock::Out, "18:00:00", true, 34, "18:00:00"},
    };
    // ApplyClock is pure: it decides from the stored day, the clock, the time and the hours alone,
    // so these cases need no database.
    for (const auto &c : cases) {
        const auto outcome = AttendanceRules::ApplyClock(c.day, c.clock, t(c.time), hours);
        EXPECT_EQ(outcome.write, c.write) << c.what;
        // A refused second clock-in writes nothing, so its state is not compared.
        if (c.write) {
            EXPECT_EQ(outcome.state, c.state) << c.what;
        }
        // When nothing is written, the standing time is the kept first clock-in, e.g. 8:50:00
        // reported for a 9:30:00 attempt.
        EXPECT_EQ(outcome.standing, t(c.standing)) << c.what;
    }
}

// Moving the hours to 8:30 and 17:30 moves both boundaries by the same amount: 8:29:59 is on time
// (35), 8:30:00 is late (36).
TEST(AttendanceRuleTest, OtherWorkHoursMoveTheBoundaries)
{
    EmployeeSettingInfo hours;
    hours.WorkTime = t("8:30:00");
    hours.OffWorkTime = t("17:30:00");
    EXPECT_EQ(AttendanceRules::ApplyClock({}, Clock::In, t("8:29:59"), hours).state, 35);
    EXPECT_EQ(AttendanceRules::ApplyClock({}, Clock::In, t("8:30:00"), hours).state, 36);
    EXPECT_EQ(AttendanceRules::ApplyClock(stored(35, "8:00:00", nullptr), Clock::Out, t("17:29:59"), hours).state, 29);
    EXPECT_EQ(AttendanceRules::ApplyClock(stored(35, "8:00:00", nullptr), Clock::Out, t("17:30:00"), hours).state, 34);
}

// By these sets, a day with no clock-in counts as late (37, 38), a day with no clock-out counts as
// early (35, 36), and 30 counts as both. The corrected state 31 counts as neither.
TEST(AttendanceRuleTest, LateAndEarlyStates)
{
    for (int s : {28, 30, 37, 38})
        EXPECT_TRUE(WorkStates::IsLate(s)) << s;
    for (int s : {29, 34, 35, 36, 31})
        EXPECT_FALSE(WorkStates::IsLate(s)) << s;
    for (int s : {29, 30, 35, 36})
        EXPECT_TRUE(WorkStates::IsEarly(s)) << s;
    for (int s : {28, 34, 37, 38, 31})
        EXPECT_FALSE(WorkStates::IsEarly(s)) << s;
}

// Only 28 to 30 and 34 to 38 count as worked; 31 to 33 and any value outside the list, such as 0,
// 99 or -1, do not.
TEST(AttendanceRuleTest, OnlyTheStatesOfADayAtWorkCountAsWorked)
{
    // Leave, absence and rest are states of the code list, but no day worked.
    const struct
    {
        int state;
        bool worked;
    } cases[] = {
        {28, true},  {29, true},  {30, true},  {34, true}, {35, true},  {36, true},
        {37, true},  {38, true},  {31, false}, {32, false}, {33, false}, {0, false},
        {99, false}, {-1, false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(WorkStates::IsWorked(c.state), c.worked) << c.state;
}

// ---- The stored days -----------------------------------------------------------

class AttendanceTest : public StaffTest
{
protected:
    // Removes any clock a test installed, so later tests read the real time again.
    void TearDown() override
    {
        ShopClock::InstallLocalClock({});
        StaffTest::TearDown();
    }

    // Joins a date with a time in the same "H:mm:ss" form that t() parses.
    static QDateTime at(const QDate &day, const char *time) { return QDateTime(day, t(time)); }

    // "state|clock-in|clock-out" of the stored day, or "<none>".
    static QString day(int employeeId, const QDate &date)
    {
        // Reads through a new EmployeeDao. A null time formats as empty, so a day without a
        // clock-out ends in "|".
        const StoredDay d = EmployeeDao().GetStoredDay(employeeId, date);
        if (!d.exists)
            return QStringLiteral("<none>");
        return QStringLiteral("%1|%2|%3")
            .arg(d.state)
            .arg(d.workTime.toString(QStringLiteral("HH:mm:ss")), d.offWorkTime.toString(QStringLiteral("HH:mm:ss")));
    }

    // Runs the SQL and joins each row's cells with '|'. Dates are written in ISO form so that the
    // expected strings do not depend on how a driver renders dates.
    static QStringList gridRows(const QString &sql)
    {
        QStringList out;
        DbRows q = BaseDao().Select(sql);
        while (q.next()) {
            QStringList cells;
            for (int i = 0; i < q.record().count(); ++i)
                cells << (q.value(i).typeId() == QMetaType::QDate ? q.value(i).toDate().toString(Qt::ISODate)
                                                                   : q.value(i).toString());
            out << cells.join('|');
        }
        return out;
    }

    // The fixed day (a Monday in March 2024) that most stored-day tests use.
    const QDate m_day{2024, 3, 4};
};

// This runs the same boundary times as the rule table, but through the database. The return value
// of ClockIn and ClockOut is the instant recorded. Without a clock-in, no row exists until the
// clock-out creates one.
TEST_P(AttendanceTest, ClockingAtTheBoundariesStoresTheStatesOfTheTable)
{
    const struct
    {
        const char *in; // nullptr: no clock-in
        const char *out;
        QString afterIn, afterOut;
    } cases[] = {
        {"8:59:59", "17:59:59", "35|08:59:59|", "29|08:59:59|17:59:59"},
        {"8:59:59", "18:00:00", "35|08:59:59|", "34|08:59:59|18:00:00"},
        {"9:00:00", "17:59:59", "36|09:00:00|", "30|09:00:00|17:59:59"},
        {"9:00:00", "18:00:00", "36|09:00:00|", "28|09:00:00|18:00:00"},
        {nullptr, "17:59:59", "<none>", "38||17:59:59"},
        {nullptr, "18:00:00", "<none>", "37||18:00:00"},
    };
    EmployeeDao dao;
    for (const auto &c : cases) {
        const int id = employee(QStringLiteral("员工")).Id;
        if (c.in) {
            EXPECT_EQ(dao.ClockIn(id, at(m_day, c.in)), at(m_day, c.in));
        }
        EXPECT_EQ(day(id, m_day), c.afterIn) << c.in << " " << c.out;
        EXPECT_EQ(dao.ClockOut(id, at(m_day, c.out)), at(m_day, c.out));
        EXPECT_EQ(day(id, m_day), c.afterOut) << c.in << " " << c.out;
    }
}

// Trace: 9:05 in gives 36. The 9:40 in is refused and reports 9:05. The 17:00 out gives 30, the
// 18:30 out gives 28, and the later 17:30 out gives 30 again. The "last" clock-out is the most
// recent call, not the latest time, and each call reapplies the early/on-time rule to the kept
// lateness. One row is stored throughout.
TEST_P(AttendanceTest, RepeatedClocksKeepTheFirstClockInAndTheLastClockOutWithTheLateness)
{
    EmployeeDao dao;
    const int id = employee(QStringLiteral("小李")).Id;
    dao.ClockIn(id, at(m_day, "9:05:00"));
    // A second clock-in writes nothing and reports the first one with the day's date.
    EXPECT_EQ(dao.ClockIn(id, at(m_day, "9:40:00")), at(m_day, "9:05:00"));
    EXPECT_EQ(day(id, m_day), "36|09:05:00|");
    dao.ClockOut(id, at(m_day, "17:00:00"));
    EXPECT_EQ(day(id, m_day), "30|09:05:00|17:00:00");
    dao.ClockOut(id, at(m_day, "18:30:00"));
    EXPECT_EQ(day(id, m_day), "28|09:05:00|18:30:00");
    dao.ClockOut(id, at(m_day, "17:30:00"));
    EXPECT_EQ(day(id, m_day), "30|09:05:00|17:30:00");
    EXPECT_EQ(count("EmployeeWork"), 1);
}

// A clock-in after a clock-out-only day fills in the time and recomputes the state without
// comparing the two times. A 13:00 in after a 12:00 out gives 30 (late and early), and an 8:00 in
// after an 18:00 out gives 34.
TEST_P(AttendanceTest, AClockInOnADayOpenedByAClockOutCompletesTheDay)
{
    EmployeeDao dao;
    const int early = employee(QStringLiteral("甲")).Id;
    const int onTime = employee(QStringLiteral("乙")).Id;
    dao.ClockOut(early, at(m_day, "12:00:00"));
    dao.ClockOut(onTime, at(m_day, "18:00:00"));
    EXPECT_EQ(dao.ClockIn(early, at(m_day, "13:00:00")), at(m_day, "13:00:00"));
    EXPECT_EQ(dao.ClockIn(onTime, at(m_day, "8:00:00")), at(m_day, "8:00:00"));
    EXPECT_EQ(day(early, m_day), "30|13:00:00|12:00:00");
    EXPECT_EQ(day(onTime, m_day), "34|08:00:00|18:00:00");
    EXPECT_EQ(count("EmployeeWork"), 2);
}

TEST_P(AttendanceTest, WithoutStoredHoursNineAndSixApply)
{
    // With no stored hours, the DAO falls back to 9:00 and 18:00, which shows as the same boundary
    // states the rule table gives for the defaults.
    BaseDao().ExecSql(QStringLiteral("delete from SysSetting where SettingType in ('WorkTime', 'OffWorkTime')"));
    EmployeeDao dao;
    const int a = employee(QStringLiteral("甲")).Id;
    const int b = employee(QStringLiteral("乙")).Id;
    dao.ClockIn(a, at(m_day, "8:59:59"));
    dao.ClockIn(b, at(m_day, "9:00:00"));
    dao.ClockOut(a, at(m_day, "17:59:59"));
    dao.ClockOut(b, at(m_day, "18:00:00"));
    EXPECT_EQ(day(a, m_day), "29|08:59:59|17:59:59");
    EXPECT_EQ(day(b, m_day), "28|09:00:00|18:00:00");
}

TEST_P(AttendanceTest, StoredHoursAreTheBoundaries)
{
    EmployeeSettingInfo hours;
    hours.WorkTime = t("8:30:00");
    hours.OffWorkTime = t("17:30:00");
    // After saving, 8:30:00 is already late and 17:30:00 already on time, so the day is 28.
    SysDao().SaveWorkTimeSettings(hours);
    EmployeeDao dao;
    const int a = employee(QStringLiteral("甲")).Id;
    dao.ClockIn(a, at(m_day, "8:30:00"));
    dao.ClockOut(a, at(m_day, "17:30:00"));
    EXPECT_EQ(day(a, m_day), "28|08:30:00|17:30:00");
}

// SetWorkState replaces only the state and keeps the stored times. On a day without a row, it
// inserts one with no times, hence two rows.
TEST_P(AttendanceTest, ACorrectionSetsTheStateAndKeepsTheTimes)
{
    EmployeeDao dao;
    const int a = employee(QStringLiteral("甲")).Id;
    dao.ClockIn(a, at(m_day, "8:00:00"));
    dao.SetWorkState(a, m_day, 31);
    EXPECT_EQ(day(a, m_day), "31|08:00:00|");
    dao.SetWorkState(a, m_day.addDays(1), 33);
    EXPECT_EQ(day(a, m_day.addDays(1)), "33||");
    EXPECT_EQ(count("EmployeeWork"), 2);
    // The log says whose day became what, in the words of the attendance list.
    const QStringList logged = gridRows(QStringLiteral(
        "select Kind, Detail from OperationLog where Kind = '修改出勤' order by Id"));
    // The state names are read from Codes rather than written out, so the log is checked against
    // whatever FullName the code rows hold; ordering by Id makes states[0] the name of 31.
    const QStringList states = gridRows(QStringLiteral("select FullName from Codes where Id in (31, 33) order by Id"));
    ASSERT_EQ(states.size(), 2);
    EXPECT_EQ(logged, (QStringList{QStringLiteral("修改出勤|员工 甲, 2024-03-04, 改为 %1").arg(states[0]),
                                   QStringLiteral("修改出勤|员工 甲, 2024-03-05, 改为 %1").arg(states[1])}));
}

// Trace for March: states 35, 36, 28, 38 and 34 make five worked days. Two are late (28 and 38)
// and two are early (35 and 36). February's single day with 30 is worked, late and early at once.
// April, the other employee and an empty month count nothing.
TEST_P(AttendanceTest, AMonthCountsWorkedLateAndEarlyDays)
{
    EmployeeDao dao;
    const int a = employee(QStringLiteral("甲")).Id;
    const int other = employee(QStringLiteral("乙")).Id;
    const QDate first(2024, 3, 1);
    const int states[] = {35, 36, 28, 38};
    for (int i = 0; i < 4; ++i)
        dao.SetWorkState(a, first.addDays(i), states[i]);
    dao.SetWorkState(a, QDate(2024, 2, 29), 30);  // the month before
    dao.SetWorkState(a, QDate(2024, 4, 1), 30);   // the month after
    dao.SetWorkState(other, first, 30);           // someone else
    dao.SetWorkState(a, QDate(2024, 3, 31), 34);  // the last day counts, neither late nor early
    const auto m = dao.GetMonthAttendance(a, 2024, 3);
    EXPECT_EQ(m.WorkedDays, 5);
    EXPECT_EQ(m.LateDays, 2);
    EXPECT_EQ(m.EarlyDays, 2);
    const auto feb = dao.GetMonthAttendance(a, 2024, 2);
    EXPECT_EQ(feb.WorkedDays, 1);
    EXPECT_EQ(feb.LateDays, 1);
    EXPECT_EQ(feb.EarlyDays, 1);
    const auto none = dao.GetMonthAttendance(a, 2023, 12);
    EXPECT_EQ(none.WorkedDays + none.LateDays + none.EarlyDays, 0);
}

TEST_P(AttendanceTest, DaysOfLeaveAbsenceAndRestAreNoDaysWorked)
{
    EmployeeDao dao;
    const int a = employee(QStringLiteral("甲")).Id;
    // Seven real days and one day of absence: seven days worked.
    for (int day = 1; day <= 7; ++day)
        dao.SetWorkState(a, QDate(2024, 3, day), 34);
    dao.SetWorkState(a, QDate(2024, 3, 8), 32);
    auto m = dao.GetMonthAttendance(a, 2024, 3);
    EXPECT_EQ(m.WorkedDays, 7);
    EXPECT_EQ(m.NotWorked, (QList<QPair<QString, int>>{{"旷工", 1}}));

    // Every state on a day of its own in May: which ones count.
    const struct
    {
        int state;
        bool worked;
    } cases[] = {{28, true}, {29, true},  {30, true},  {31, false}, {32, false}, {33, false},
                 {34, true}, {35, true},  {36, true},  {37, true},  {38, true}};
    int day = 1;
    int worked = 0;
    for (const auto &c : cases) {
        // Each state gets an employee of its own, so each of them has exactly one day in May, and
        // its count shows whether that single state is worked.
        const int b = employee(QStringLiteral("乙%1").arg(c.state)).Id;
        dao.SetWorkState(b, QDate(2024, 5, day), c.state);
        dao.SetWorkState(a, QDate(2024, 5, day++), c.state);
        worked += c.worked ? 1 : 0;
        EXPECT_EQ(dao.GetMonthAttendance(b, 2024, 5).WorkedDays, c.worked ? 1 : 0) << c.state;
    }
    // For the employee with all eleven states, eight are worked; the late states 28, 30, 37 and 38
    // make four, and the early states 29, 30, 35 and 36 make four.
    m = dao.GetMonthAttendance(a, 2024, 5);
    EXPECT_EQ(m.WorkedDays, worked);
    EXPECT_EQ(m.NotWorked, (QList<QPair<QString, int>>{{"请假", 1}, {"旷工", 1}, {"休息", 1}}));
    EXPECT_EQ(m.LateDays, 4);
    EXPECT_EQ(m.EarlyDays, 4);
    // The attendance list says of each day whether it was counted.
    QStringList counted;
    for (const QString &row : gridRows(dao.GetAttendanceSql(a, 2024, 5)))
        counted << row.section('|', 3);
    EXPECT_EQ(counted, QStringList({"迟到,正常下班|是", "正常上班,早退|是", "迟到并早退|是", "请假|否", "旷工|否",
                                    "休息|否", "正常上下班|是", "正常上班,未下班|是", "迟到,未下班|是",
                                    "未签到,正常下班|是", "未签到,早退|是"}));
}

TEST_P(AttendanceTest, TheMonthsRowsAreOrderedByDateWithTheirStateTexts)
{
    EmployeeDao dao;
    const int a = employee(QStringLiteral("甲")).Id;
    dao.ClockOut(a, at(QDate(2024, 3, 20), "18:00:00"));
    // Days are stored out of date order. The list still comes back sorted by date, with times
    // written with hour, minute and second marks, and empty cells where a time is missing. The
    // April clock-in stays out of the March list.
    dao.ClockIn(a, at(QDate(2024, 3, 2), "8:05:09"));
    dao.ClockOut(a, at(QDate(2024, 3, 2), "18:10:00"));
    dao.SetWorkState(a, QDate(2024, 3, 11), 33);
    dao.ClockIn(a, at(QDate(2024, 3, 31), "9:30:00"));
    dao.ClockIn(a, at(QDate(2024, 4, 1), "8:00:00"));
    dao.SetWorkState(a, QDate(2024, 3, 15), 99); // no code row: not listed
    EXPECT_EQ(gridRows(dao.GetAttendanceSql(a, 2024, 3)),
              QStringList({"2024-03-02|08时05分09秒|18时10分00秒|正常上下班|是", "2024-03-11|||休息|否",
                           "2024-03-20||18时00分00秒|未签到,正常下班|是", "2024-03-31|09时30分00秒||迟到,未下班|是"}));
}

TEST_P(AttendanceTest, WorkDaysAreSavedPerMonthOfAYear)
{
    SysDao dao;
    // GetWorkDays gives -1 for a year with no row. It gives 0 for a month left unset in a year
    // that has a row, and also for a month saved as 0. The list tells these apart: an unset month
    // shows as unset, a saved zero as "0天". Saving again for the same year updates its one row.
    EXPECT_EQ(dao.GetWorkDays(2024, 3), -1);
    dao.SaveWorkDays(2024, 3, 22);
    EXPECT_EQ(dao.GetWorkDays(2024, 3), 22);
    EXPECT_EQ(dao.GetWorkDays(2024, 4), 0);
    EXPECT_EQ(dao.GetWorkDays(2025, 3), -1);
    dao.SaveWorkDays(2024, 12, 0);
    dao.SaveWorkDays(2024, 3, 21);
    dao.SaveWorkDays(2023, 1, 31);
    EXPECT_EQ(count("WorkDays where YY = 2024"), 1);
    EXPECT_EQ(dao.GetWorkDays(2024, 3), 21);
    EXPECT_EQ(dao.GetWorkDays(2024, 12), 0);
    // Rows come ordered by year, with the year itself in the last column; a month of 13 is refused
    // with DbError.
    const QStringList rows = gridRows(SysDao::GetWorkDaysListSql());
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0], "2023年|31天|未设置|未设置|未设置|未设置|未设置|未设置|未设置|未设置|未设置|未设置|未设置|2023");
    EXPECT_EQ(rows[1], "2024年|未设置|未设置|21天|未设置|未设置|未设置|未设置|未设置|未设置|未设置|未设置|0天|2024");
    EXPECT_THROW(dao.SaveWorkDays(2024, 13, 1), DbError);
}

// ---- The shop's clock ----------------------------------------------------------

TEST_P(AttendanceTest, TheShopsClockOnTheServerIsTheServersNotThisComputers)
{
    // The real time is taken once, before the local clock is shifted by +5 and then -7 hours. On
    // SQLite, the shop's time follows the shifted local clock. On a server engine, it stays within
    // two minutes of the real time. A clock-in there stores the server's time, more than three
    // hours away from the shifted LocalNow.
    const QDateTime real = QDateTime::currentDateTime();
    for (int hours : {5, -7}) {
        ShopClock::InstallLocalClock([hours] { return QDateTime::currentDateTime().addSecs(hours * 3600); });
        EmployeeDao dao;
        const QDateTime shop = dao.GetServerTime();
        ASSERT_TRUE(ShopClock::IsAvailable(shop));
        if (GetParam() == SqlDialect::Engine::SQLite) {
            // The embedded database keeps this computer's time.
            EXPECT_LT(qAbs(shop.secsTo(real.addSecs(hours * 3600))), 120) << hours;
            continue;
        }
        EXPECT_LT(qAbs(shop.secsTo(real)), 120) << hours;
        const int id = employee(QStringLiteral("员工%1").arg(hours)).Id;
        const QDateTime in = dao.ClockIn(id, dao.GetServerTime());
        const StoredDay d = dao.GetStoredDay(id, in.date());
        ASSERT_TRUE(d.exists);
        const QDateTime storedAt(in.date(), d.workTime);
        EXPECT_LT(qAbs(storedAt.secsTo(QDateTime::currentDateTime())), 120) << hours;
        EXPECT_GT(qAbs(storedAt.secsTo(ShopClock::LocalNow())), 3 * 3600) << hours;
    }
}

// A client of the embedded database takes its time from the shared folder, not from the shifted
// local clock, and with whole seconds. The per-user time file is not left behind after the read.
TEST_P(AttendanceTest, AClientOfAnEmbeddedDatabaseTakesTheTimeOfTheSharedFolder)
{
    QTemporaryDir shared;
    ASSERT_TRUE(shared.isValid());
    LoginInfo login;
    login.UserId = 7;
    CommonInfo &common = CommonInfo::GetInstance();
    common.SetLoginInfo(&login);
    common.IsClientInstallation = true;
    common.SharedDataFolder = shared.path();
    ShopClock::InstallLocalClock([] { return QDateTime::currentDateTime().addSecs(6 * 3600); });

    const QDateTime shop = EmployeeDao().GetServerTime();
    ASSERT_TRUE(ShopClock::IsAvailable(shop));
    EXPECT_LT(qAbs(shop.secsTo(QDateTime::currentDateTime())), 120);
    EXPECT_EQ(shop.time().msec(), 0);
    EXPECT_FALSE(QFile::exists(ShopClock::FolderTimeFile(shared.path(), 7)));
    EXPECT_TRUE(ShopClock::FolderTimeFile(shared.path(), 7).endsWith("$8329236103891238473132127.tmp"));

    // A folder that cannot be reached gives no time on the embedded database;
    // the server's clock does not need the folder.
    common.SharedDataFolder = QDir(shared.path()).filePath(QStringLiteral("gone/away"));
    // Pointing the folder at a path that does not exist makes SQLite return the Unavailable value,
    // while a server engine still answers.
    const QDateTime unreachable = EmployeeDao().GetServerTime();
    if (GetParam() == SqlDialect::Engine::SQLite) {
        EXPECT_FALSE(ShopClock::IsAvailable(unreachable));
        EXPECT_EQ(unreachable, ShopClock::Unavailable());
    } else {
        EXPECT_TRUE(ShopClock::IsAvailable(unreachable));
    }
    // The fixture's TearDown only resets the clock, so the client settings and the login pointer
    // to this local object are cleared here.
    common.IsClientInstallation = false;
    common.SharedDataFolder.clear();
    common.SetLoginInfo(nullptr);
}

// Instantiates the TEST_P cases; each reads its database engine through GetParam().
LUMORA_STAFF_ENGINES(AttendanceTest);

} // namespace

#pragma once

#include "SettingsInfo.h"

#include <QList>
#include <QTime>

// The attendance states of a day (rows of the 'WorkState' code list).
namespace WorkStates {
constexpr int LateOnTime = 28;  // late, left on time
constexpr int OnTimeEarly = 29; // on time, left early
constexpr int LateEarly = 30;   // late and left early
constexpr int Leave = 31;       // on leave
constexpr int Absent = 32;      // absent without leave
constexpr int Rest = 33;        // a day off
constexpr int Normal = 34;      // on time, left on time
constexpr int OnTimeIn = 35;    // on time, not yet clocked out
constexpr int LateIn = 36;      // late, not yet clocked out
constexpr int NoInOnTime = 37;  // no clock-in, left on time
constexpr int NoInEarly = 38;   // no clock-in, left early

// A missing clock-in counts as late, a missing clock-out as early.
bool IsLate(int state);
bool IsEarly(int state);
// True for the states of a day the employee came to work (clocked in or
// out, on time or not); a day of leave, absence or rest, or of a state the
// program does not know, is no day worked.
bool IsWorked(int state);
// The states IsWorked accepts, ascending.
QList<int> WorkedStates();
} // namespace WorkStates

namespace AttendanceRules {

// What is stored for one employee and day. A null time was never clocked.
struct StoredDay
{
    bool exists = false;
    int id = -1; // the row's Id
    int state = 0;
    QTime workTime;    // clock-in
    QTime offWorkTime; // clock-out
};

enum class Clock { In, Out };

// The result of pressing a clock button at `time` of a day.
struct ClockOutcome
{
    bool write = false; // false: the day is left as it is
    int state = 0;      // the day's new state (when written)
    QTime standing;     // the clock time that stands for the day
};

// The one rule of clocking, against the work hours of `hours`:
// - Clock-in: an earlier clock-in of the day stands (nothing written).
//   Otherwise the clock-in is written; the day is late when the clock-in is
//   at or after the start time. When the day already has a clock-out (the
//   day was opened by clocking out, or corrected) the state comes from both
//   times; otherwise it is "not yet clocked out" (on time or late).
// - Clock-out: always written, a later clock-out replacing an earlier one;
//   early when before the end time. Without a clock-in of the day the state
//   is "no clock-in"; otherwise a late arrival recorded in the stored state
//   is kept, so clocking out twice never forgets that the employee was late.
ClockOutcome ApplyClock(const StoredDay &day, Clock clock, const QTime &time, const EmployeeSettingInfo &hours);

} // namespace AttendanceRules

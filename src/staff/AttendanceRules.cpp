/*
 * Sorts the stored attendance states into late, early and worked. It also turns one clock press
 * into a decision: whether to write, which state to store, and which time stands for the day.
 */
#include "AttendanceRules.h"

namespace WorkStates {
bool IsLate(int state)
{
    return state == LateOnTime || state == LateEarly || state == NoInOnTime || state == NoInEarly;
}

bool IsEarly(int state)
{
    return state == OnTimeEarly || state == LateEarly || state == OnTimeIn || state == LateIn;
}

QList<int> WorkedStates()
{
    return {LateOnTime, OnTimeEarly, LateEarly, Normal, OnTimeIn, LateIn, NoInOnTime, NoInEarly};
}

bool IsWorked(int state)
{
    return WorkedStates().contains(state);
}
} // namespace WorkStates

namespace AttendanceRules {
namespace {
int dayState(bool late, bool early)
{
    using namespace WorkStates;
    // Combines the two findings: late and early give 30, late only gives 28, early only gives 29,
    // and neither gives 34.
    if (late)
        return early ? LateEarly : LateOnTime;
    return early ? OnTimeEarly : Normal;
}

// Whether the stored state says the employee came late (or never clocked in).
bool arrivedLate(const StoredDay &day)
{
    using namespace WorkStates;
    return day.state == LateIn || day.state == LateOnTime || day.state == LateEarly;
}

bool noClockIn(const StoredDay &day)
{
    using namespace WorkStates;
    return !day.exists || day.state == NoInOnTime || day.state == NoInEarly;
}
} // namespace

ClockOutcome ApplyClock(const StoredDay &day, Clock clock, const QTime &time, const EmployeeSettingInfo &hours)
{
    using namespace WorkStates;
    ClockOutcome out;
    if (clock == Clock::In) {
        // An equal or earlier clock-in replaces the stored one. With 08:55 stored, a press at
        // 09:10 leaves 08:55 standing and writes nothing, while a press at 08:50 is written.
        if (day.exists && day.workTime.isValid() && time > day.workTime) {
            out.standing = day.workTime;
            return out;
        }
        // A clock-in exactly at the start time counts as late: with a start of 09:00, a clock-in
        // at 09:00:00 is late.
        const bool late = time >= hours.WorkTime;
        out.write = true;
        out.standing = time;
        out.state = day.exists && day.offWorkTime.isValid() ? dayState(late, day.offWorkTime < hours.OffWorkTime)
                                                            : (late ? LateIn : OnTimeIn);
        return out;
    }
    const bool early = time < hours.OffWorkTime;
    out.write = true;
    out.standing = time;
    // A day with no row at all also counts as no clock-in.
    if (noClockIn(day))
        out.state = early ? NoInEarly : NoInOnTime;
    else
        out.state = dayState(arrivedLate(day), early);
    return out;
}

} // namespace AttendanceRules

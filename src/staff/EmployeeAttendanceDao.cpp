/*
 * The attendance part of EmployeeDao: reads the shop's clock and the stored row of an employee's
 * day. It clocks in or out by letting AttendanceRules decide and writing the result, corrects a
 * day's state by hand, and builds the month list SQL and the month counts. Clocking and correcting
 * each read and write inside one DbTransaction. Months are half-open ranges, from the first day up
 * to the first day of the next month.
 */
#include "EmployeeDao.h"

#include "CommonInfo.h"
#include "DbError.h"
#include "DbTransaction.h"
#include "LoginInfo.h"
#include "ShopClock.h"
#include "SqlDialect.h"
#include "SysDao.h"

#include <QDebug>
#include <QVariant>
#include <cmath>

namespace {
// When a day has several rows, the lowest Id is the one read and changed.
const QString kDayOf = QStringLiteral(
    "select Id, WorkState, %1 as WorkTimeText, %2 as OffWorkTimeText from EmployeeWork "
    "where EmployeeId = %3 and WorkDate = %4 order by Id");
// The comma join with Codes keeps only rows whose state has a Codes row; the last column says
// whether the state is a worked one.
const QString kAttendance = QStringLiteral(
    "select a.WorkDate, %1, %2, b.FullName, "
    "case when a.WorkState in (%3) then '是' else '否' end from EmployeeWork a, Codes b "
    "where a.WorkState = b.Id and a.EmployeeId = %4 "
    "and a.WorkDate >= %5 and a.WorkDate < %6 order by a.WorkDate, a.Id");
// The month's days per state, with the state's text.
const QString kMonthStates = QStringLiteral(
    "select a.WorkState, b.FullName, count(*) from EmployeeWork a left join Codes b on b.Id = a.WorkState "
    "where a.EmployeeId = %1 and a.WorkDate >= %2 and a.WorkDate < %3 "
    "group by a.WorkState, b.FullName order by a.WorkState");
const QString kSetState = QStringLiteral("update EmployeeWork set WorkState = %1 where Id = %2");
// The employee's name and the state's text, for the log line of a correction.
const QString kNamesOfCorrection = QStringLiteral(
    "select (select EmployeeName from EmployeeInfo where Id = %1), (select FullName from Codes where Id = %2)");

// Gives the worked states as an SQL list, "28, 29, 30, 34, 35, 36, 37, 38".
QString workedStatesList()
{
    QStringList states;
    for (int state : WorkStates::WorkedStates())
        states << QString::number(state);
    return states.join(QStringLiteral(", "));
}

QTime timeOf(const QVariant &v)
{
    // A null column gives an invalid QTime, which the attendance rules take as never clocked; text
    // not in HH:mm:ss form also gives an invalid time.
    return v.isNull() ? QTime() : QTime::fromString(v.toString(), QStringLiteral("HH:mm:ss"));
}

// The first day of the month and of the month after it.
std::pair<QDate, QDate> monthRange(int year, int month)
{
    const QDate first(year, month, 1);
    // A month outside 1 to 12 throws here. Month 12 gives the first of December and the first of
    // January of the next year.
    if (!first.isValid() || month < 1 || month > 12)
        throw DbError(QStringLiteral("无效的年月: %1年%2月").arg(year).arg(month));
    return {first, first.addMonths(1)};
}

QDateTime wholeSeconds(const QDateTime &t)
{
    // Drops the milliseconds, so a clock time compares equal to the same time read back as
    // HH:mm:ss.
    return QDateTime(t.date(), QTime(t.time().hour(), t.time().minute(), t.time().second()));
}

EmployeeSettingInfo workHours(const QSqlDatabase &db)
{
    EmployeeSettingInfo hours;
    SysDao(db).LoadWorkTimeSettings(hours);
    return hours;
}
} // namespace

QDateTime EmployeeDao::GetServerTime()
{
    if (!Dialect().isSQLite()) {
        try {
            // The server returns seconds since the epoch; the fraction is floored away and the
            // time is converted to local time.
            DbRows q = Select(Dialect().serverClockSql());
            if (q.next() && !q.value(0).isNull()) {
                const double seconds = q.value(0).toDouble();
                return QDateTime::fromSecsSinceEpoch(qint64(std::floor(seconds))).toLocalTime();
            }
        } catch (const DbError &e) {
            qWarning().noquote() << "the server's clock cannot be read:" << e.what();
        }
        // A failed or null read does not throw: it is logged, and the unavailable clock value is
        // returned.
        return ShopClock::Unavailable();
    }
    CommonInfo &common = CommonInfo::GetInstance();
    if (common.IsClientInstallation) {
        const LoginInfo *login = common.GetLoginInfo();
        return ShopClock::FolderTime(common.SharedDataFolder, login ? login->UserId : 0);
    }
    return wholeSeconds(ShopClock::LocalNow());
}

AttendanceRules::StoredDay EmployeeDao::GetStoredDay(int employeeId, const QDate &date)
{
    const SqlDialect &d = Dialect();
    DbRows q = Select(kDayOf.arg(d.timeText(QStringLiteral("WorkTime")), d.timeText(QStringLiteral("OffWorkTime")))
                          .arg(employeeId)
                          .arg(SqlText::Quote(SqlText::Date(date))));
    AttendanceRules::StoredDay day;
    // With no row, exists stays false, id stays -1, state stays 0 and both times stay null.
    if (!q.next())
        return day;
    day.exists = true;
    day.id = q.value(0).toInt();
    day.state = q.value(1).toInt();
    day.workTime = timeOf(q.value(2));
    day.offWorkTime = timeOf(q.value(3));
    return day;
}

namespace {
// Clocks the employee in or out at `serverTime` in one transaction; returns
// the clock time that stands for the day, with the day's date.
QDateTime clock(EmployeeDao &dao, int employeeId, const QDateTime &serverTime, AttendanceRules::Clock kind,
                bool *written)
{
    // The day is the server time's date, so a press after midnight belongs to the new day.
    const QDate date = serverTime.date();
    const QTime time = wholeSeconds(serverTime).time();
    DbTransaction tx(dao.GetConnection(),
                     Operation{kind == AttendanceRules::Clock::In ? QStringLiteral("上班登记") : QStringLiteral("下班登记"),
                               QStringLiteral("EmployeeWork"), -1, QStringLiteral("员工 %1").arg(employeeId)});
    // The work hours and the stored day are read inside the transaction, so the decision rests on
    // the row it then writes over.
    const EmployeeSettingInfo hours = workHours(dao.GetConnection());
    const AttendanceRules::StoredDay day = dao.GetStoredDay(employeeId, date);
    const AttendanceRules::ClockOutcome outcome = AttendanceRules::ApplyClock(day, kind, time, hours);
    if (outcome.write) {
        const QString timeField =
            kind == AttendanceRules::Clock::In ? QStringLiteral("WorkTime") : QStringLiteral("OffWorkTime");
        const QStringList fields{QStringLiteral("EmployeeId"), QStringLiteral("WorkDate"), timeField,
                                 QStringLiteral("WorkState")};
        // Only the pressed side's time is written: an update keeps the other time, and an insert
        // leaves it null.
        const SqlValues values{employeeId, date, time, outcome.state};
        if (day.exists)
            dao.UpdateByKeyId(QStringLiteral("EmployeeWork"), fields, values, QStringLiteral("Id"), day.id);
        else
            dao.InsertRow(QStringLiteral("EmployeeWork"), fields, values);
    }
    tx.Commit();
    if (written)
        *written = outcome.write;
    // With a clock-in of 08:55:00 stored and a press at 09:10, this returns the day's date with
    // 08:55:00 and sets *written to false.
    return QDateTime(date, outcome.standing);
}
} // namespace

QDateTime EmployeeDao::ClockIn(int employeeId, const QDateTime &serverTime, bool *written)
{
    return clock(*this, employeeId, serverTime, AttendanceRules::Clock::In, written);
}

QDateTime EmployeeDao::ClockOut(int employeeId, const QDateTime &serverTime)
{
    return clock(*this, employeeId, serverTime, AttendanceRules::Clock::Out, nullptr);
}

void EmployeeDao::SetWorkState(int employeeId, const QDate &date, int stateId)
{
    DbTransaction tx(m_db, Operation{QStringLiteral("修改出勤"), QStringLiteral("EmployeeWork")});
    {
        // The log line names the employee and the state as the attendance
        // list shows them; a code of neither is logged as it is.
        DbRows names = Select(kNamesOfCorrection.arg(employeeId).arg(stateId));
        const bool found = names.next();
        const QString name = found && !names.value(0).isNull() ? names.value(0).toString()
                                                               : QStringLiteral("#%1").arg(employeeId);
        const QString state = found && !names.value(1).isNull() ? names.value(1).toString()
                                                                : QStringLiteral("状态 %1").arg(stateId);
        tx.SetDetail(QStringLiteral("员工 %1, %2, 改为 %3").arg(name, date.toString(Qt::ISODate), state));
    }
    const AttendanceRules::StoredDay day = GetStoredDay(employeeId, date);
    if (day.exists)
        ExecSql(kSetState.arg(stateId).arg(day.id));
    else
        InsertRow(QStringLiteral("EmployeeWork"),
                  {QStringLiteral("EmployeeId"), QStringLiteral("WorkDate"), QStringLiteral("WorkState")},
                  {employeeId, date, stateId});
    tx.Commit();
}

QString EmployeeDao::GetAttendanceSql(int employeeId, int year, int month) const
{
    const auto [first, next] = monthRange(year, month);
    const SqlDialect &d = Dialect();
    // The first arg fills %1 to %3 with the two time columns and the state list, the next fills
    // %4, and the last fills %5 and %6.
    return kAttendance
        .arg(d.clockText(QStringLiteral("a.WorkTime")), d.clockText(QStringLiteral("a.OffWorkTime")),
             workedStatesList())
        .arg(employeeId)
        .arg(SqlText::Quote(SqlText::Date(first)), SqlText::Quote(SqlText::Date(next)));
}

EmployeeDao::MonthAttendance EmployeeDao::GetMonthAttendance(int employeeId, int year, int month)
{
    const auto [first, next] = monthRange(year, month);
    DbRows q = Select(kMonthStates.arg(employeeId).arg(SqlText::Quote(SqlText::Date(first)),
                                                       SqlText::Quote(SqlText::Date(next))));
    MonthAttendance counts;
    while (q.next()) {
        const int state = q.value(0).toInt();
        const int days = q.value(2).toInt();
        // One state can count in several totals: 3 days of state 30 add 3 worked, 3 late and 3
        // early days.
        if (WorkStates::IsWorked(state))
            counts.WorkedDays += days;
        else
            counts.NotWorked.append({q.value(1).isNull() ? QStringLiteral("未知状态 %1").arg(state)
                                                         : q.value(1).toString(),
                                     days});
        if (WorkStates::IsLate(state))
            counts.LateDays += days;
        if (WorkStates::IsEarly(state))
            counts.EarlyDays += days;
    }
    return counts;
}

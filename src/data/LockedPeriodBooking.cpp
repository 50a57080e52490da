/*
 * Runs the booking once; when it throws PeriodLockedError and the user holds the permission, asks
 * for confirmation and runs it again inside a LockOverrideScope.
 */
#include "LockedPeriodBooking.h"

#include "CommonInfo.h"
#include "MessageSeam.h"
#include "OperationLog.h"

namespace {
// Administrators, and the groups granted the system settings.
constexpr int kMayBookInLockedPeriod = 27;
} // namespace

bool BookConfirmingLock(QWidget *parent, const std::function<void()> &book)
{
    try {
        book();
        return true;
    } catch (const PeriodLockedError &e) {
        // Without the permission the original error reaches the caller unchanged.
        if (!CommonInfo::GetInstance().HasPermission(kMayBookInLockedPeriod))
            throw;
        const QString question =
            QStringLiteral("日期 %1 在账期锁定日 %2 之前或当天，账期已锁定。\n"
                           "您有系统设置权限，确定仍要在锁定的账期内记账吗？此操作会记入操作日志。")
                .arg(e.EntryDate().toString(QStringLiteral("yyyy-MM-dd")),
                     e.LockDate().toString(QStringLiteral("yyyy-MM-dd")));
        // Declining returns false before anything is booked again.
        if (!MessageSeam::Current().Question(parent, question, QStringLiteral("账期已锁定")))
            return false;
    }
    // The scope lives until the return, so the second run is the one made under the override; any
    // error it throws reaches the caller.
    LockOverrideScope override;
    book();
    return true;
}

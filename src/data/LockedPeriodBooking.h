#pragma once

#include <QWidget>
#include <functional>

// Books an entry. When its day lies in the locked period and the user may
// still book there (the system-settings permission), asks first and, once
// the user agrees, books it anyway; the audit trail records the override.
// Returns false when the user declined (nothing is booked). Throws
// PeriodLockedError for a user without that permission, DbError for any
// other failure.
bool BookConfirmingLock(QWidget *parent, const std::function<void()> &book);

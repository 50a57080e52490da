/*
 * Fills the permission flags from a comma-separated list of flag numbers and answers range-checked
 * lookups against them.
 */
#include "LoginInfo.h"

#include <QStringList>

void LoginInfo::ApplyAuthString(const QString &authString)
{
    const QStringList items = authString.split(QLatin1Char(','));
    for (const QString &item : items) {
        bool ok = false;
        // Trimming lets " 3" count as 3; empty text fails toInt, so `ok` stays false and the item
        // is skipped.
        const int n = item.trimmed().toInt(&ok);
        if (ok && n >= 0 && n < PermissionCount)
            Flags[static_cast<size_t>(n)] = true;
    }
}

bool LoginInfo::HasPermission(int k) const
{
    return k >= 0 && k < PermissionCount && Flags[static_cast<size_t>(k)];
}

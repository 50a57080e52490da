#include "AuthStrings.h"

namespace {
// Position i: the 'AuthType' row that labels permission i. Permission 16
// (the finance queries) takes row 11, the one row no other permission uses.
constexpr std::array<int, LoginInfo::PermissionCount> kLabelRows = {
    0, 1, 2, 26, 3, 4, 5, 27, 6, 7, 8, 30, 9, 10, 25, 23, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 28, 22, 24, 29};
} // namespace

QString BuildAuthString(const AuthFlags &flags)
{
    QStringList numbers;
    for (int i = 0; i < LoginInfo::PermissionCount; ++i)
        if (flags[static_cast<size_t>(i)])
            numbers << QString::number(i);
    return numbers.join(QLatin1Char(','));
}

AuthFlags ShowAuthString(const QString &authString)
{
    LoginInfo reading;
    reading.ApplyAuthString(authString);
    return reading.Flags;
}

int PermissionLabelRow(int permission)
{
    if (permission < 0 || permission >= LoginInfo::PermissionCount)
        return -1;
    return kLabelRows[static_cast<size_t>(permission)];
}

QStringList PermissionLabels(const QList<CodeInfo> &authTypeRows)
{
    QStringList labels;
    for (int i = 0; i < LoginInfo::PermissionCount; ++i) {
        const int row = PermissionLabelRow(i);
        labels << (row < authTypeRows.size() ? authTypeRows.at(row).FullName : QString());
    }
    return labels;
}

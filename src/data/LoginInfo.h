#pragma once

#include <QString>
#include <array>

// The logged-in user and the 31 permission flags of the user's group.
struct LoginInfo
{
    static constexpr int PermissionCount = 31;

    int UserId = -1;
    // The LoginUser row that was used (its password can be changed).
    int LoginUserId = -1;
    QString UserName;
    int AuthGroupId = -1;
    int UserIdInGroup = -1;
    QString AuthGroupName;
    std::array<bool, PermissionCount> Flags{};

    // Sets flag n for every item n of a comma-separated AuthString. Items that
    // are empty, not decimal integers or outside 0..30 are skipped.
    void ApplyAuthString(const QString &authString);
    // False for any k outside 0..30.
    bool HasPermission(int k) const;
};

#pragma once

#include <QString>

// One row of SysUser: every person who can log in.
struct SysUserInfo
{
    int Id = -1;
    QString AuthGroupId;
    int UserIdInGroup = -1;
    QString UserName;
};

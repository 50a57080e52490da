#pragma once

#include "LoginInfo.h"
#include "SettingsInfo.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <array>

// The permission sets of the groups: 31 yes/no flags numbered 0 to 30, and
// their stored text AuthString (the granted numbers ascending, joined by ","
// with no blanks and no trailing comma; the empty text grants nothing).
using AuthFlags = std::array<bool, LoginInfo::PermissionCount>;

// The AuthString of a set of flags.
QString BuildAuthString(const AuthFlags &flags);
// The flags of an AuthString: each item split at "," is trimmed; items that
// are empty, not decimal integers or outside 0..30 are skipped (the same
// reading as the login's).
AuthFlags ShowAuthString(const QString &authString);

// Which 'AuthType' row (numbered from 0 in Id order) labels permission i;
// -1 outside 0..30. Permission 16 (the finance queries) takes row 11.
int PermissionLabelRow(int permission);
// The 31 labels of the permissions from the 'AuthType' rows in Id order (as
// SysDao::GetCodes("AuthType") returns them); a row that is missing gives an
// empty label.
QStringList PermissionLabels(const QList<CodeInfo> &authTypeRows);

#pragma once

#include "SettingsInfo.h"
#include "SysUserInfo.h"

#include <QMetaType>
#include <optional>

class QComboBox;

// Fill drop-down lists with code rows and with system users. Every entry
// carries its record as item data; "不限" carries none.
namespace CodeLists {

// Empties the list; with `withAny` adds "不限" first; adds the rows of code
// list `code`; selects the first entry.
void FillCodeList(QComboBox *list, const QString &code, bool withAny);
// The same from rows the caller read (for lists narrowed by the caller).
void FillCodeList(QComboBox *list, const QList<CodeInfo> &codes, bool withAny);
// Empties the list and adds the cached system users; selects the logged-in
// user, or the first entry when the user is not in the list.
void FillOperatorList(QComboBox *list);

// The record of the selected entry; nothing for "不限" or an empty list.
std::optional<CodeInfo> SelectedCode(const QComboBox *list);
std::optional<SysUserInfo> SelectedUser(const QComboBox *list);

} // namespace CodeLists

Q_DECLARE_METATYPE(CodeInfo)
Q_DECLARE_METATYPE(SysUserInfo)

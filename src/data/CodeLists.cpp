/*
 * Fills combo boxes with code rows or cached system users, each entry storing its record as item
 * data. The Selected functions read that data back from the current entry.
 */
#include "CodeLists.h"

#include "CommonInfo.h"
#include "LoginInfo.h"
#include "SysDao.h"

#include <QComboBox>

namespace CodeLists {

void FillCodeList(QComboBox *list, const QString &code, bool withAny)
{
    // Reads the rows of code list `code` through SysDao and passes them to the overload below.
    SysDao dao;
    FillCodeList(list, dao.GetCodes(code), withAny);
}

void FillCodeList(QComboBox *list, const QList<CodeInfo> &codes, bool withAny)
{
    list->clear();
    if (withAny)
        list->addItem(QStringLiteral("不限"));
    for (const CodeInfo &c : codes)
        list->addItem(c.FullName, QVariant::fromValue(c));
    // A list left with no entries gets index -1, so nothing is current.
    list->setCurrentIndex(list->count() > 0 ? 0 : -1);
}

void FillOperatorList(QComboBox *list)
{
    list->clear();
    CommonInfo &common = CommonInfo::GetInstance();
    const LoginInfo *login = common.GetLoginInfo();
    int selected = 0;
    for (const SysUserInfo &u : common.SysUsers()) {
        // count() taken before addItem is the index this user is about to get; with no login,
        // entry 0 stays selected.
        if (login && u.Id == login->UserId)
            selected = list->count();
        list->addItem(u.UserName, QVariant::fromValue(u));
    }
    list->setCurrentIndex(list->count() > 0 ? selected : -1);
}

std::optional<CodeInfo> SelectedCode(const QComboBox *list)
{
    const QVariant v = list->currentData();
    // "不限" and an empty list give an invalid QVariant, which yields nothing.
    if (!v.canConvert<CodeInfo>() || !v.isValid())
        return std::nullopt;
    return v.value<CodeInfo>();
}

std::optional<SysUserInfo> SelectedUser(const QComboBox *list)
{
    const QVariant v = list->currentData();
    if (!v.canConvert<SysUserInfo>() || !v.isValid())
        return std::nullopt;
    return v.value<SysUserInfo>();
}

} // namespace CodeLists

/*
 * Fills the salesperson combo box from the operator list and chooses the entry according to
 * whether the logged-in user is an administrator. ChosenSeller reads back the SysUser Id and uses
 * -1 when nothing is chosen.
 */
#include "SellerList.h"

#include "CodeLists.h"
#include "CommonInfo.h"
#include "LoginInfo.h"

#include <QComboBox>

namespace SellerList {

void Fill(QComboBox *list)
{
    CodeLists::FillOperatorList(list);
    const bool admin = CommonInfo::GetInstance().IsAdministrator();
    if (admin)
        list->setCurrentIndex(list->count() > 0 ? 0 : -1);
    else
        ChooseLoggedIn(list);
    list->setEnabled(admin);
}

void ChooseLoggedIn(QComboBox *list)
{
    const LoginInfo *login = CommonInfo::GetInstance().GetLoginInfo();
    int chosen = -1;
    // The loop does not stop at the first match, so the last entry carrying the user's Id wins;
    // with no login, chosen stays -1 and the choice is cleared.
    for (int i = 0; login && i < list->count(); ++i) {
        if (list->itemData(i).value<SysUserInfo>().Id == login->UserId)
            chosen = i;
    }
    list->setCurrentIndex(chosen);
}

int ChosenSeller(const QComboBox *list)
{
    const std::optional<SysUserInfo> user = CodeLists::SelectedUser(list);
    return user ? user->Id : -1;
}

} // namespace SellerList

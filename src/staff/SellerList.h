#pragma once

class QComboBox;

// The salesperson list of the performance windows: every user who can log
// in (the cached list), each entry carrying its SysUserInfo. Administrators
// may choose anybody; any other user is fixed to himself.
namespace SellerList {

// Fills the list. For an administrator the list is enabled and its first
// entry chosen; otherwise the logged-in user is chosen (nothing when he is
// not listed) and the list disabled.
void Fill(QComboBox *list);
// Chooses the logged-in user, or nothing when he is not listed.
void ChooseLoggedIn(QComboBox *list);
// The SysUser.Id of the chosen entry, or -1 when nothing is chosen.
int ChosenSeller(const QComboBox *list);

} // namespace SellerList

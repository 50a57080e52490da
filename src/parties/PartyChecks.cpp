/*
 * Validates a client or supplier record one field at a time and returns the message of the first
 * check that fails, so this order decides which message shows when several fields are wrong.
 */
#include "PartyChecks.h"

#include "InputChecks.h"

namespace PartyChecks {

using InputChecks::GivenButNot;
using InputChecks::IsNameMissing;

QString CheckClient(const ClientInfo &c)
{
    if (IsNameMissing(c.ClientName))
        return QStringLiteral("客户名称不能为空,请重新输入!");
    // Unlike the supplier check, a client's Phone must be a mobile number, and MSN below must look
    // like an e-mail address.
    if (GivenButNot(c.Phone, InputChecks::IsMobileNumber))
        return QStringLiteral("手机号码格式有误,请重新输入!");
    if (GivenButNot(c.EMail, InputChecks::IsEmailAddress))
        return QStringLiteral("电子邮件格式有误,请重新输入!");
    if (GivenButNot(c.MSN, InputChecks::IsEmailAddress))
        return QStringLiteral("MSN格式有误,请重新输入!");
    return QString();
}

QString CheckSupplier(const SupplierInfo &s)
{
    if (IsNameMissing(s.SupplierName))
        return QStringLiteral("供应商名称不能为空,请重新输入!");
    if (GivenButNot(s.Phone, InputChecks::IsPhoneNumber))
        return QStringLiteral("固定电话格式有误,请重新输入!");
    if (GivenButNot(s.MobilePhone, InputChecks::IsMobileNumber))
        return QStringLiteral("手机号格式有误,请重新输入!");
    if (GivenButNot(s.EMail, InputChecks::IsEmailAddress))
        return QStringLiteral("电子邮件格式有误,请重新输入!");
    return QString();
}

} // namespace PartyChecks

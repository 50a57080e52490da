#include "PartyChecks.h"

#include "InputChecks.h"

namespace PartyChecks {

namespace {
bool nameMissing(const QString &name)
{
    return name == QLatin1String("0") || name.trimmed().isEmpty();
}

bool givenAndNot(const QString &text, bool (*rule)(const QString &))
{
    return !text.trimmed().isEmpty() && !rule(text);
}
} // namespace

QString CheckClient(const ClientInfo &c)
{
    if (nameMissing(c.ClientName))
        return QStringLiteral("客户名称不能为空,请重新输入!");
    if (givenAndNot(c.Phone, InputChecks::IsMobileNumber))
        return QStringLiteral("手机号码格式有误,请重新输入!");
    if (givenAndNot(c.EMail, InputChecks::IsEmailAddress))
        return QStringLiteral("电子邮件格式有误,请重新输入!");
    if (givenAndNot(c.MSN, InputChecks::IsEmailAddress))
        return QStringLiteral("MSN格式有误,请重新输入!");
    return QString();
}

QString CheckSupplier(const SupplierInfo &s)
{
    if (nameMissing(s.SupplierName))
        return QStringLiteral("供应商名称不能为空,请重新输入!");
    if (givenAndNot(s.Phone, InputChecks::IsPhoneNumber))
        return QStringLiteral("固定电话格式有误,请重新输入!");
    if (givenAndNot(s.MobilePhone, InputChecks::IsMobileNumber))
        return QStringLiteral("手机号格式有误,请重新输入!");
    if (givenAndNot(s.EMail, InputChecks::IsEmailAddress))
        return QStringLiteral("电子邮件格式有误,请重新输入!");
    return QString();
}

} // namespace PartyChecks

/*
 * Checks an employee record rule by rule and returns the message of the first rule it breaks.
 */
#include "EmployeeChecks.h"

#include "FigureBounds.h"
#include "InputChecks.h"

namespace EmployeeChecks {

QString CheckEmployee(const EmployeeInfo &e)
{
    using namespace InputChecks;
    if (IsNameMissing(e.EmployeeName))
        return QStringLiteral("客服名称不能为空,请重新输入!");
    if (GivenButNot(e.EMail, IsEmailAddress))
        return QStringLiteral("电子邮件格式有误,请重新输入!");
    if (GivenButNot(e.MSN, IsEmailAddress))
        return QStringLiteral("MSN格式有误,请重新输入!");
    if (GivenButNot(e.Phone, IsMobileNumber))
        return QStringLiteral("手机号码格式有误,请重新输入!");
    // The salary check's own text is the result, so its empty text is what lets the record be
    // saved.
    return FigureBounds::TypedRefusal(QStringLiteral("底薪"), e.Salary, FigureBounds::Sign::NotNegative);
}

QString NameTaken()
{
    return QStringLiteral("客服名称已经存在,请重新输入!");
}

} // namespace EmployeeChecks

/*
 * Sets up the other income entry screen as the shared money entry, with income types taken from
 * the IncomeType code list. Each time the screen opens, the date is reset and the entry is
 * refilled under ResetScope.
 */
#include "TOtherIncomeEditFrm.h"

#include "CodeLists.h"

TOtherIncomeEditFrm::TOtherIncomeEditFrm(QWidget *parent)
    : MoneyEntryFrm(QStringLiteral("其他非营业收入数据录入"), parent)
{
    setObjectName(QStringLiteral("TOtherIncomeEditFrm"));
    AddMoneyEntry({QStringLiteral("收入数据"), QStringLiteral("收入日期："), QStringLiteral("收入类型："),
                   QStringLiteral("收入金额："), QStringLiteral("收入信息"), QStringLiteral("收入对象："),
                   QStringLiteral("收入来源 无"), QStringLiteral("请选择收入类型"),
                   QStringLiteral("您还未输入收入金额"), +1},
                  [](QComboBox *types) { CodeLists::FillCodeList(types, QStringLiteral("IncomeType"), false); });
    LayoutWithoutTree();
}

void TOtherIncomeEditFrm::Opened()
{
    const ResetScope resetting(this);
    ResetDate();
    RefillMoneyEntry();
}

/*
 * Builds the summary text in three parts: the product scope, then the period if asked for, then
 * the style groups.
 */
#include "QuerySummary.h"

#include "SqlValue.h"

namespace QuerySummary {

QString Text(const PdtDefineInfo *record, bool withPeriod, const QDate &begin, const QDate &end,
             const QList<GroupShown> &groups)
{
    QString text = QStringLiteral(" 商品选择范围[");
    if (!record)
        text += QStringLiteral("所有分类]");
    else if (record->SortFlg)
        text += record->Pdt_Name + QStringLiteral(" 类]");
    else
        text += record->Pdt_Name + QStringLiteral("]");
    if (withPeriod)
        text += QStringLiteral(" 时间段[") + SqlText::Date(begin) + QStringLiteral("至") + SqlText::Date(end)
            + QStringLiteral("]");
    text += QStringLiteral(" 商品规格[");
    if (groups.isEmpty()) {
        text += QStringLiteral("不限]");
    } else {
        // Each group adds a trailing space, so a single group gives " 商品规格[颜色:红 ]", with a space
        // before the closing bracket.
        for (const GroupShown &g : groups)
            text += g.label + g.chosen + QLatin1Char(' ');
        text += QLatin1Char(']');
    }
    return text;
}

} // namespace QuerySummary

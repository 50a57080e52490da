#pragma once

#include "PdtDefineInfo.h"

#include <QDate>
#include <QList>
#include <QString>

// The one-line summary of a product and period panel's current choice.
namespace QuerySummary {

// One style group as the panel shows it: its label ("颜色:") and the text of
// the chosen entry (a value or "不限").
struct GroupShown
{
    QString label;
    QString chosen;
};

// " 商品选择范围[" + "所有分类]" without a record, name + " 类]" for a
// category, name + "]" for a product; with the period " 时间段[B至E]" (ISO
// dates); then " 商品规格[" + label + chosen + " " per group + "]", or
// "不限]" when there are no groups.
QString Text(const PdtDefineInfo *record, bool withPeriod, const QDate &begin, const QDate &end,
             const QList<GroupShown> &groups);

} // namespace QuerySummary

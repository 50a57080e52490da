#pragma once

#include "StyleInfo.h"

#include <QHash>
#include <QList>
#include <QString>
#include <vector>

// Collects the style groups bound to each product code from binding rows
// (code, group id) given in binding order. Rows naming a group that no longer
// exists are left out.
class StyleBindings
{
public:
    // `expectedProducts` only sizes the result in advance.
    explicit StyleBindings(const QList<StyleInfo> &groups, qsizetype expectedProducts = 0);

    void Add(const QString &code, int groupId);
    // The groups by product code, in binding order; the collector is empty afterwards.
    QHash<QString, QList<StyleInfo>> Take();

private:
    void endRun();

    QHash<int, StyleInfo> m_groups;
    QHash<QString, QList<StyleInfo>> m_byCode;
    QString m_runCode;
    std::vector<StyleInfo> m_run;
};

#include "StyleBindings.h"

#include <utility>

StyleBindings::StyleBindings(const QList<StyleInfo> &groups, qsizetype expectedProducts)
{
    for (const StyleInfo &s : groups)
        m_groups.insert(s.Id, s);
    m_byCode.reserve(expectedProducts);
}

void StyleBindings::Add(const QString &code, int groupId)
{
    const auto group = m_groups.constFind(groupId);
    if (group == m_groups.constEnd())
        return;
    // A product's bindings were written together, so they mostly follow one
    // another: each run of one code becomes one list of its exact size.
    if (code != m_runCode) {
        endRun();
        m_runCode = code;
    }
    m_run.push_back(*group);
}

void StyleBindings::endRun()
{
    if (m_run.empty())
        return;
    QList<StyleInfo> &list = m_byCode[m_runCode];
    if (list.isEmpty())
        list = QList<StyleInfo>(m_run.begin(), m_run.end());
    else
        list.append(QList<StyleInfo>(m_run.begin(), m_run.end()));
    m_run.clear();
}

QHash<QString, QList<StyleInfo>> StyleBindings::Take()
{
    endRun();
    m_runCode.clear();
    return std::exchange(m_byCode, {});
}

/*
 * Builds the unstored root category, recognises it, and turns a tree node into the query
 * restriction used to read products below or at that node.
 */
#include "PdtDefineInfo.h"

PdtDefineInfo PdtDefineInfo::Root()
{
    PdtDefineInfo root;
    root.Pdt_Name = QStringLiteral("所有类别");
    root.Pdt_FullName = root.Pdt_Name;
    root.PdtCode = QStringLiteral("P");
    root.ParentCode = QStringLiteral("-1");
    root.SortFlg = true;
    return root;
}

bool PdtDefineInfo::IsRoot() const
{
    // The Id test matters: a record with any Id other than -1 is not the root, even with code "P"
    // and parent "-1".
    return Id == -1 && PdtCode == QLatin1String("P") && ParentCode == QLatin1String("-1");
}

ProductNodeFilter PdtDefineInfo::Filter(const QString &stylePattern) const
{
    ProductNodeFilter f;
    f.code = PdtCode;
    f.isCategory = SortFlg;
    if (!SortFlg)
        f.stylePattern = stylePattern;
    return f;
}

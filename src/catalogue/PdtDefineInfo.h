#pragma once

#include "QueryClauses.h"
#include "StyleInfo.h"

#include <QList>
#include <QString>

// One node of the product tree: a category (SortFlg true) or a product. The
// text "0" in Pdt_Name and Rem means not set. A fresh record (the default) has
// Id -1 and "0" in both names and both codes.
struct PdtDefineInfo
{
    int Id = -1;
    QString Pdt_Name = QStringLiteral("0");
    QString Pdt_FullName = QStringLiteral("0");
    QString PdtCode = QStringLiteral("0");
    QString ParentCode = QStringLiteral("0");
    QString Rem;
    bool SortFlg = false;
    QString WebId;
    QString WebUrl;
    int PdtIndex = 0;
    int PdtCodeInt = 0;
    // Not stored: the highest PdtCodeInt among the node's children in memory.
    int MaxChildCodeInt = 0;
    // The bound style groups in binding order; empty when there are none.
    QList<StyleInfo> Styles;

    // The record of the unstored root "所有类别" (code "P").
    static PdtDefineInfo Root();
    bool IsRoot() const;

    // The query restriction for this node: every product below a category
    // (the root covers the whole catalogue), or this product narrowed by a
    // style pattern (empty for any style).
    ProductNodeFilter Filter(const QString &stylePattern = QString()) const;
};

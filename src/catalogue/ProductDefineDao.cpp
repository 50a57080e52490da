#include "ProductDefineDao.h"

#include "QueryClauses.h"

namespace {
// The tree is ordered in memory, so the load is the plain table read. A full
// name equal to the name (the usual case) comes back as NULL: one text less
// to carry and convert per row.
const char *const kAllNodes =
    "select Id, Pdt_Name, case when Pdt_FullName = Pdt_Name then null else Pdt_FullName end,"
    " ParentCode, PdtIndex, PdtCodeInt, PdtCode, SortFlg, WebId, WebUrl, Rem from ProductDefine";
const char *const kDeleteAll = "delete from ProductDefine";
const char *const kInsertNodes =
    "insert into ProductDefine(Pdt_Name,Pdt_FullName,ParentCode,PdtCode,PdtCodeInt,PdtIndex,SortFlg,"
    "WebId,WebUrl,Rem) values";
const char *const kCodeInUse =
    "select PdtCode from ProductDefine where PdtCode <> %1 and PdtCode = %2";
const char *const kProductInStock = "select 1 from PdtCount where PdtCode = %1 limit 1";
const char *const kSubtreeInStock = "select 1 from PdtCount a where %1 limit 1";
const char *const kCodesInStock = "select 1 from PdtCount where PdtCode in (%1) limit 1";
const char *const kStockOrMovements =
    "select 1 from PdtCount where PdtCode = %1"
    " union all select 1 from PdtIncRecord where PdtCode = %1"
    " union all select 1 from SupplierPdtReturn where PdtCode = %1"
    " union all select 1 from PdtDecRecord where PdtCode = %1"
    " union all select 1 from ClientPdtReturn where PdtCode = %1"
    " union all select 1 from PdtLoss where PdtCode = %1"
    " union all select 1 from PdtChange where PdtCode = %1 limit 1";

constexpr int kRowsPerInsert = 250;
constexpr int kCodesPerCheck = 500;

QString sql(const char *text)
{
    return QString::fromLatin1(text);
}

// The engines hand integers back as int or as qlonglong; reading the one held
// avoids QVariant's general conversion on every row of a large table.
int intOf(const QVariant &v)
{
    return v.metaType().id() == QMetaType::Int ? v.value<int>() : int(v.value<qlonglong>());
}

QString nodeValues(const PdtDefineInfo &n)
{
    return QStringLiteral("(%1,%2,%3,%4,%5,%6,%7,%8,%9,%10)")
        .arg(SqlText::Quote(n.Pdt_Name), SqlText::Quote(n.Pdt_FullName), SqlText::Quote(n.ParentCode),
             SqlText::Quote(n.PdtCode), QString::number(n.PdtCodeInt), QString::number(n.PdtIndex),
             QString::number(n.SortFlg ? 1 : 0), SqlText::Quote(n.WebId), SqlText::Quote(n.WebUrl),
             SqlText::Quote(n.Rem));
}
} // namespace

QList<PdtDefineInfo> ProductDefineDao::AllNodes()
{
    QList<PdtDefineInfo> nodes;
    ForEachNode([&](PdtDefineInfo &row) { nodes << row; });
    return nodes;
}

void ProductDefineDao::ForEachNode(const std::function<void(PdtDefineInfo &row)> &take)
{
    DbRows q = Select(sql(kAllNodes));
    PdtDefineInfo n;
    // Values that repeat from row to row (the parent of siblings, the full
    // name equal to the name, WebId, WebUrl, an empty remark) share one
    // string, so a large tree holds far fewer of them.
    QString parent, webId, webUrl, rem;
    const auto shared = [](QString &last, QString value) {
        if (value != last)
            last = std::move(value);
        return last;
    };
    while (q.next()) {
        n.Id = intOf(q.value(0));
        n.Pdt_Name = q.value(1).toString();
        const QVariant fullName = q.value(2);
        n.Pdt_FullName = fullName.isNull() ? n.Pdt_Name : fullName.toString();
        n.ParentCode = shared(parent, q.value(3).toString());
        n.PdtIndex = intOf(q.value(4));
        n.PdtCodeInt = intOf(q.value(5));
        n.PdtCode = q.value(6).toString();
        n.SortFlg = intOf(q.value(7)) != 0;
        n.WebId = shared(webId, q.value(8).toString());
        n.WebUrl = shared(webUrl, q.value(9).toString());
        n.Rem = shared(rem, q.value(10).toString());
        take(n);
    }
}

void ProductDefineDao::RewriteTree(const QList<PdtDefineInfo> &nodes)
{
    ExecSql(sql(kDeleteAll));
    for (qsizetype first = 0; first < nodes.size(); first += kRowsPerInsert) {
        QStringList values;
        for (qsizetype i = first; i < qMin(nodes.size(), first + kRowsPerInsert); ++i)
            values << nodeValues(nodes[i]);
        ExecSql(sql(kInsertNodes) + values.join(QLatin1Char(',')));
    }
}

bool ProductDefineDao::CodeInUse(const QString &code, const QString &ownCode)
{
    return Select(sql(kCodeInUse).arg(SqlText::Quote(ownCode), SqlText::Quote(code))).next();
}

bool ProductDefineDao::NodeInStock(const QString &code, bool isCategory)
{
    if (!isCategory)
        return Select(sql(kProductInStock).arg(SqlText::Quote(code))).next();
    ProductNodeFilter node;
    node.code = code;
    node.isCategory = true;
    return Select(sql(kSubtreeInStock).arg(QueryClauses::ProductFilter(node))).next();
}

bool ProductDefineDao::AnyInStock(const QStringList &codes)
{
    for (qsizetype first = 0; first < codes.size(); first += kCodesPerCheck) {
        QStringList quoted;
        for (qsizetype i = first; i < qMin(codes.size(), first + kCodesPerCheck); ++i)
            quoted << SqlText::Quote(codes[i]);
        if (Select(sql(kCodesInStock).arg(quoted.join(QLatin1Char(',')))).next())
            return true;
    }
    return false;
}

bool ProductDefineDao::HasStockOrMovements(const QString &code)
{
    return Select(sql(kStockOrMovements).arg(SqlText::Quote(code))).next();
}

#include "ReversalClauses.h"

namespace ReversalClauses {

namespace {
QString exists(EntryKind kind, const char *side, const QString &idColumn)
{
    return QStringLiteral("exists (select 1 from EntryReversal er where er.Kind = %1 and er.%2 = %3)")
        .arg(static_cast<int>(kind))
        .arg(QString::fromLatin1(side), idColumn);
}
} // namespace

QString TableOf(EntryKind kind)
{
    switch (kind) {
    case EntryKind::Purchase:
        return QStringLiteral("PdtIncRecord");
    case EntryKind::SupplierReturn:
        return QStringLiteral("SupplierPdtReturn");
    case EntryKind::Sale:
        return QStringLiteral("PdtDecRecord");
    case EntryKind::ClientReturn:
        return QStringLiteral("ClientPdtReturn");
    case EntryKind::Loss:
        return QStringLiteral("PdtLoss");
    case EntryKind::StockChange:
        return QStringLiteral("PdtChange");
    case EntryKind::Money:
        return QStringLiteral("OtherIncome");
    }
    return QString();
}

QString IsReversal(EntryKind kind, const QString &idColumn)
{
    return exists(kind, "ReversalId", idColumn);
}

QString IsReversed(EntryKind kind, const QString &idColumn)
{
    return exists(kind, "OriginalId", idColumn);
}

QString OriginalSign(EntryKind kind, const QString &amount, const QString &idColumn)
{
    return QStringLiteral("(case when %1 then -(%2) else %2 end)").arg(IsReversal(kind, idColumn), amount);
}

QString MarkedRemark(EntryKind kind, const QString &remColumn, const QString &idColumn)
{
    return QStringLiteral("(case when %1 then rtrim('已冲销 ' || COALESCE(%3, '')) when %2 then rtrim('冲销单 ' || "
                          "COALESCE(%3, '')) else %3 end)")
        .arg(IsReversed(kind, idColumn), IsReversal(kind, idColumn), remColumn);
}

} // namespace ReversalClauses

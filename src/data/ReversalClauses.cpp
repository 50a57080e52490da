/*
 * Builds SQL text that marks stock and money entries involved in reversals, using the
 * EntryReversal table, which links an original entry (OriginalId) to its reversal (ReversalId)
 * within a Kind. The free functions embed a correlated exists subquery per use. Joined instead
 * adds two left joins, aliased rvo and rvr, and its Remark and Sign test those aliases, so its
 * Joins text must be in the same statement's from clause.
 */
#include "ReversalClauses.h"

namespace ReversalClauses {

namespace {
// `side` names the EntryReversal column matched against `idColumn`; Kind is compared with the
// enum's integer value.
QString exists(EntryKind kind, const char *side, const QString &idColumn)
{
    return QStringLiteral("exists (select 1 from EntryReversal er where er.Kind = %1 and er.%2 = %3)")
        .arg(static_cast<int>(kind))
        .arg(QString::fromLatin1(side), idColumn);
}

QString signedAmount(const QString &isReversal, const QString &amount)
{
    // The amount is parenthesised before negating, so "a - b" becomes "-(a - b)" rather than "-a -
    // b".
    return QStringLiteral("(case when %1 then -(%2) else %2 end)").arg(isReversal, amount);
}

QString remark(const QString &isReversed, const QString &isReversal, const QString &remColumn)
{
    // The reversed test comes first, so an entry that is both gets '已冲销'; with a null remark,
    // COALESCE keeps the prefix and rtrim drops its trailing space.
    return QStringLiteral("(case when %1 then rtrim('已冲销 ' || COALESCE(%3, '')) when %2 then rtrim('冲销单 ' || "
                          "COALESCE(%3, '')) else %3 end)")
        .arg(isReversed, isReversal, remColumn);
}

// The aliases of the joined links.
const QString kReversedLink = QStringLiteral("rvo");
const QString kReversalLink = QStringLiteral("rvr");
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
    // Reached only for a value outside the listed kinds, giving an empty table name.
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
    return signedAmount(IsReversal(kind, idColumn), amount);
}

QString MarkedRemark(EntryKind kind, const QString &remColumn, const QString &idColumn)
{
    return remark(IsReversed(kind, idColumn), IsReversal(kind, idColumn), remColumn);
}

Joined::Joined(EntryKind kind, const QString &idColumn)
{
    const QString link = QStringLiteral(" left join EntryReversal %1 on %1.Kind = %2 and %1.%3 = %4");
    const QString k = QString::number(static_cast<int>(kind));
    Joins = link.arg(kReversedLink, k, QStringLiteral("OriginalId"), idColumn)
        + link.arg(kReversalLink, k, QStringLiteral("ReversalId"), idColumn);
}

QString Joined::Remark(const QString &remColumn) const
{
    return remark(kReversedLink + QStringLiteral(".Id is not null"), kReversalLink + QStringLiteral(".Id is not null"),
                  remColumn);
}

QString Joined::Sign(const QString &amount) const
{
    // Only a matching reversal link (rvr) negates; originals keep their sign.
    return signedAmount(kReversalLink + QStringLiteral(".Id is not null"), amount);
}

} // namespace ReversalClauses

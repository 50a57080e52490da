#pragma once

#include <QString>

// The kinds of saved entry that can be taken back, as stored in
// EntryReversal.Kind. Imports and transfers-out share one table and one
// kind (the sign of the count tells them apart).
enum class EntryKind {
    Purchase = 1,       // PdtIncRecord
    SupplierReturn = 2, // SupplierPdtReturn
    Sale = 3,           // PdtDecRecord
    ClientReturn = 4,   // ClientPdtReturn
    Loss = 5,           // PdtLoss
    StockChange = 6,    // PdtChange: imports and transfers-out
    Money = 7,          // OtherIncome
};

// Conditions and columns the record queries use to show reversals.
namespace ReversalClauses {

// The entry's table.
QString TableOf(EntryKind kind);

// True when the row whose Id is `idColumn` is a reversal (is reversed).
QString IsReversal(EntryKind kind, const QString &idColumn);
QString IsReversed(EntryKind kind, const QString &idColumn);

// `amount` with the sign its original had, for queries that tell kinds
// apart by sign: a reversal lists with the kind of what it took back.
QString OriginalSign(EntryKind kind, const QString &amount, const QString &idColumn);

// The remark `remColumn` marked "已冲销" on a reversed entry and "冲销单" on
// a reversal; as it stands on every other row.
QString MarkedRemark(EntryKind kind, const QString &remColumn, const QString &idColumn);

// The same marks for a statement over many rows of one table: the links are
// joined once (two index lookups a row) instead of looked up per mark. Put
// `Joins` after the statement's other joins; `Remark` and `Sign` then stand
// where MarkedRemark and OriginalSign would. An entry is linked at most once
// from either side, so the joins never add rows.
struct Joined
{
    Joined(EntryKind kind, const QString &idColumn);
    QString Joins;
    QString Remark(const QString &remColumn) const;
    QString Sign(const QString &amount) const;
};

} // namespace ReversalClauses

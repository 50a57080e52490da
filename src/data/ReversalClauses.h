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

} // namespace ReversalClauses

#pragma once

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>

#include <optional>

// One thing the self-check of the books found wrong.
struct BooksFinding
{
    enum class Kind {
        StockValue,     // the latest month's stock value is not the value of the stock rows
        StockCount,     // with such a value: a stock row whose count is not the sum of its movements
        Balance,        // a party's running balance is not the sum of its postings
        HistoryMissing, // a month with postings has no month-end balance
        HistoryBalance, // a month-end balance is not the sum of the postings up to that month's end
        Orphan,         // a record names a product, client or supplier the registers do not hold
        Integrity,      // the database engine finds the storage damaged
    };

    Kind kind = Kind::Integrity;
    // What it concerns: a product code, a product with its code and style
    // ("T恤(P0101) 红色"), a month ("2026年6月"), "客户 5", "供应商 2",
    // "普通客户" or "数据库文件".
    QString object;
    // The figure in the books and the figure it should be (only when
    // `hasFigures`).
    bool hasFigures = false;
    double found = 0;
    double expected = 0;
    QString meaning; // what is wrong, in plain words
    QString advice;  // what to do about it

    // The kind as the user reads it ("库存金额", "往来余额", ...).
    static QString KindName(Kind kind);
    // One line: kind, object, figures, meaning and advice.
    QString Line() const;
};

// The self-check of the books: whether the figures the ledger keeps agree
// with the records they come from, and whether the engine finds the storage
// sound. Reads only, within one snapshot of the books, so bookings made by
// other computers meanwhile cannot make it disagree with itself.
namespace BooksCheck {

// How deep the engine's own check of the storage goes: Full cross-checks
// every index against its table (seconds per hundred megabytes), Quick reads
// every page and row only (about a tenth of that).
enum class Depth { Full, Quick };

// Runs every check on `db`. An empty list means the books are sound. Throws
// DbError when the books cannot be read to the end.
QList<BooksFinding> Run(QSqlDatabase db, Depth depth = Depth::Full);

// The text shown to an administrator when findings were made: each finding
// on its own line with its advice.
QString Report(const QList<BooksFinding> &findings);

// The check at an administrator's first login of a day, with the quick
// storage check: due once per `today` for these books, which remember the
// day once it has run (several computers may share the books: the check
// runs once a day for all of them). Throws DbError.
bool DueToday(QSqlDatabase db, const QDate &today);
void RememberDone(QSqlDatabase db, const QDate &today);

} // namespace BooksCheck

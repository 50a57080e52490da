#pragma once

#include "BaseDao.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The reads of the self-check of the books (BooksCheck). Each returns whole
// results or throws DbError (a failure part-way through the rows included).
class BooksCheckDao : public BaseDao
{
public:
    using BaseDao::BaseDao;

    // The stock rows: how many, and the sum of count × unit cost.
    struct StockTotal
    {
        qint64 Rows = 0;
        double Value = 0;
    };
    StockTotal ReadStockTotal();

    // A stock row (product and style) whose count is not the sum of its
    // movements: what the row holds and what the movements add up to. A row
    // without movements, and movements without a row, count as 0.
    struct CountGap
    {
        QString PdtCode;
        QString ProductName; // empty when the catalogue no longer holds the product
        QString StyleName;   // empty for a product without styles
        double Counted = 0;
        double Moved = 0;
    };
    QList<CountGap> ReadCountGaps();

    // How many movement records of every kind there are.
    qint64 CountMovements();

    // The latest month's stock value; none when no month is booked.
    struct MonthValue
    {
        int Year = 0;
        int Month = 0;
        double Value = 0;
    };
    std::optional<MonthValue> ReadLatestMonthValue();

    // A party as the running accounts key it: a client (SupplierId -1), a
    // supplier (ClientId -1), or both -1 for the ordinary clients.
    struct PartyMonth
    {
        int ClientId = -1;
        int SupplierId = -1;
        int Year = 0;
        int Month = 0;
        double Amount = 0;
    };
    // The sum of every party's postings per month of their dates, from the
    // movement records and money entries that post to the running accounts
    // (only amounts that round to a cent or more are posted).
    QList<PartyMonth> ReadPostingsByMonth();
    // The running balances (Year and Month 0).
    QList<PartyMonth> ReadBalances();
    // The balances at the end of each month.
    QList<PartyMonth> ReadHistory();

    // Records naming a product, client or supplier the registers do not hold.
    struct Orphan
    {
        enum class Register { Product, Client, Supplier };
        Register Names;
        QString Key;    // the product code or the party's id
        QString Table;
        qint64 Rows = 0;
    };
    QList<Orphan> ReadOrphans();

    // What the engine itself finds wrong with the storage of the books; empty
    // when it finds nothing (or has no such check).
    QStringList ReadIntegrityProblems(bool quick = false);
};

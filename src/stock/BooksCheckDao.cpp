/*
 * Builds and runs the read-only queries that the self-check of the books compares. They cover the
 * stock total, the per-style gaps between stock counts and movement sums, and the latest month's
 * value. They also cover postings per party and month, the running and month-end balances, records
 * whose product or party key has no register row, and the engine's own integrity output. The SQL
 * lives in constant templates. The posting and orphan templates are filled once per source or
 * table from the constant arrays below, with year and month extraction taken from the connection's
 * SqlDialect. Every reader steps through all its rows before returning.
 */
#include "BooksCheckDao.h"

#include "SqlDialect.h"

namespace {
const QString kStockTotal = QStringLiteral("select count(*), sum(PdtCount * PdtPrice) from PdtCount");
// Adds the row counts of the six movement tables in one row, so the result is 0 only when every
// movement table is empty.
const QString kMovementCount = QStringLiteral(
    "select (select count(*) from PdtIncRecord) + (select count(*) from SupplierPdtReturn) "
    "+ (select count(*) from PdtDecRecord) + (select count(*) from ClientPdtReturn) "
    "+ (select count(*) from PdtLoss) + (select count(*) from PdtChange)");
// Each stock row against the movements of its product and style, with the
// sign each kind of movement gives the stock (a reversal is a movement of
// the opposite sign in the same table).
const QString kCountGaps = QStringLiteral(
    "select s.PdtCode, s.PdtStyleString, s.Counted, s.Moved, "
    "(select min(p.Pdt_Name) from ProductDefine p where p.PdtCode = s.PdtCode), "
    "(select min(m.PdtStyleStringName) from PdtStyleStringMap m where m.PdtStyleString = s.PdtStyleString) "
    "from (select u.PdtCode, u.PdtStyleString, sum(u.Counted) as Counted, sum(u.Moved) as Moved from ("
    "select PdtCode, PdtStyleString, PdtCount as Counted, 0 as Moved from PdtCount "
    "union all select PdtCode, PdtStyleString, 0, IncCount from PdtIncRecord "
    "union all select PdtCode, PdtStyleString, 0, -ReturnCount from SupplierPdtReturn "
    "union all select PdtCode, PdtStyleString, 0, -PdtCount from PdtDecRecord "
    "union all select PdtCode, PdtStyleString, 0, PdtCount from ClientPdtReturn "
    "union all select PdtCode, PdtStyleString, 0, -PdtCount from PdtLoss "
    "union all select PdtCode, PdtStyleString, 0, PdtCount from PdtChange"
    ") u group by u.PdtCode, u.PdtStyleString) s "
    "where abs(s.Counted - s.Moved) > 0.000001 order by s.PdtCode, s.PdtStyleString");
// Descending year then month with limit 1 gives the newest booked month, or no row when PdtCost is
// empty.
const QString kLatestMonth = QStringLiteral(
    "select CostYear, CostMonth, PdtPrice from PdtCost order by CostYear desc, CostMonth desc limit 1");
// %1: client, %2: supplier, %3: year, %4: month, %5: amount, %6: table, %7: condition.
const QString kPosting = QStringLiteral(
    "select %1 as ClientId, %2 as SupplierId, %3 as Y, %4 as M, %5 as Amount from %6 where %7");
// %1 is the union of the per-source posting selects. Rows are grouped per party and month and
// ordered by party, then year and month, the same order kHistory uses.
const QString kPostingsByMonth = QStringLiteral(
    "select p.ClientId, p.SupplierId, p.Y, p.M, sum(p.Amount) from (%1) p "
    "group by p.ClientId, p.SupplierId, p.Y, p.M order by p.ClientId, p.SupplierId, p.Y, p.M");
// Same party key order as kHistory, so both lists can be walked side by side.
const QString kBalances = QStringLiteral(
    "select ClientId, SupplierId, ShouldIncomeAmount from ShouldIncomeAmount order by ClientId, SupplierId");
const QString kHistory = QStringLiteral(
    "select ClientId, SupplierId, ShouldIncomeYear, ShouldIncomeMonth, ShouldIncomeAmount "
    "from ShouldIncomeHistory order by ClientId, SupplierId, ShouldIncomeYear, ShouldIncomeMonth");
// %1 is a table from kProductTables. Each code without a ProductDefine row comes back once, with
// the number of rows in that table that carry it.
const QString kProductOrphans = QStringLiteral(
    "select a.PdtCode, count(*) from %1 a where not exists "
    "(select 1 from ProductDefine b where b.PdtCode = a.PdtCode) group by a.PdtCode order by a.PdtCode");
// Id -1 names no party (an ordinary client, a record without a supplier).
const QString kPartyOrphans = QStringLiteral(
    "select a.%2, count(*) from %1 a where a.%2 <> -1 and not exists "
    "(select 1 from %3 b where b.Id = a.%2) group by a.%2 order by a.%2");

// What each record posts to the running accounts, with the sign the ledger
// gives it.
struct PostingSource
{
    // Spliced in as %6 of kPosting.
    const char *table;
    // The date column. The dialect turns it into the year and month expressions %3 and %4.
    const char *date;
    // Either the client column or the literal -1. Each entry sets exactly one of client and
    // supplier to a column.
    const char *client;
    const char *supplier;
    // The posted amount with the sign the ledger gives it, e.g. "-ShouldPay" for a purchase.
    const char *amount;
    // The where clause. It keeps only amounts of at least half a cent, and for OtherIncome it also
    // selects the income types.
    const char *condition;
};
// The signs match what PdtStockDao posts: a purchase and a client return post their open amount
// negated, and a supplier return and a sale post it as it stands. OtherIncome appears twice: types
// 40 and 43 post to the supplier, and 39 and 42 post to the client.
constexpr PostingSource kPostings[] = {
    {"PdtIncRecord", "IncDate", "-1", "SupplierId", "-ShouldPay", "abs(ShouldPay) >= 0.005"},
    {"SupplierPdtReturn", "ReturnDate", "-1", "SupplierId", "ShouldIncome", "abs(ShouldIncome) >= 0.005"},
    {"PdtDecRecord", "DecDate", "ClientId", "-1", "ShouldIncome", "abs(ShouldIncome) >= 0.005"},
    {"ClientPdtReturn", "ReturnDate", "ClientId", "-1", "-ShouldPay", "abs(ShouldPay) >= 0.005"},
    {"OtherIncome", "IncomeDate", "-1", "SupplierId", "-IncomeAmount",
     "IncomeType in (40, 43) and abs(IncomeAmount) >= 0.005"},
    {"OtherIncome", "IncomeDate", "ClientId", "-1", "-IncomeAmount",
     "IncomeType in (39, 42) and abs(IncomeAmount) >= 0.005"},
};

// PdtCount is listed too, so stock rows of products missing from the catalogue are reported as
// well as movements.
constexpr const char *kProductTables[] = {"PdtCount",        "PdtIncRecord", "SupplierPdtReturn", "PdtDecRecord",
                                          "ClientPdtReturn", "PdtLoss",      "PdtChange"};
// OtherIncome appears in both party lists, because a money entry may name either kind of party.
constexpr const char *kClientTables[] = {"PdtDecRecord", "ClientPdtReturn", "OtherIncome", "ShouldIncomeAmount",
                                         "ShouldIncomeHistory"};
constexpr const char *kSupplierTables[] = {"PdtIncRecord", "SupplierPdtReturn", "OtherIncome",
                                           "ShouldIncomeAmount", "ShouldIncomeHistory"};
} // namespace

// The query yields a single row. If no row came back, the zero-initialised StockTotal is returned.
BooksCheckDao::StockTotal BooksCheckDao::ReadStockTotal()
{
    DbRows q = Select(kStockTotal);
    StockTotal total;
    while (q.next())
        total = StockTotal{q.value(0).toLongLong(), q.value(1).toDouble()};
    return total;
}

// Columns 4 and 5 hold the product and style names and 2 and 3 the figures, so the CountGap fields
// take them out of select order.
QList<BooksCheckDao::CountGap> BooksCheckDao::ReadCountGaps()
{
    QList<CountGap> gaps;
    DbRows q = Select(kCountGaps);
    while (q.next())
        gaps << CountGap{q.value(0).toString(), q.value(4).toString(), q.value(5).toString(), q.value(2).toDouble(),
                         q.value(3).toDouble()};
    return gaps;
}

// Returns 0 if no row is read.
qint64 BooksCheckDao::CountMovements()
{
    DbRows q = Select(kMovementCount);
    qint64 count = 0;
    while (q.next())
        count = q.value(0).toLongLong();
    return count;
}

// The optional stays empty when no month is booked.
std::optional<BooksCheckDao::MonthValue> BooksCheckDao::ReadLatestMonthValue()
{
    DbRows q = Select(kLatestMonth);
    std::optional<MonthValue> latest;
    while (q.next())
        latest = MonthValue{q.value(0).toInt(), q.value(1).toInt(), q.value(2).toDouble()};
    return latest;
}

// Each kPostings entry becomes one select. For example, the first gives "select -1 as ClientId,
// SupplierId as SupplierId, <year of IncDate> as Y, <month of IncDate> as M, -ShouldPay as Amount
// from PdtIncRecord where abs(ShouldPay) >= 0.005".
QList<BooksCheckDao::PartyMonth> BooksCheckDao::ReadPostingsByMonth()
{
    const SqlDialect &dialect = Dialect();
    QStringList parts;
    for (const PostingSource &p : kPostings) {
        const QString date = QString::fromLatin1(p.date);
        parts << kPosting.arg(QString::fromLatin1(p.client), QString::fromLatin1(p.supplier), dialect.yearOf(date),
                              dialect.monthOf(date), QString::fromLatin1(p.amount), QString::fromLatin1(p.table),
                              QString::fromLatin1(p.condition));
    }
    QList<PartyMonth> rows;
    // The parts are joined with "union all" because a plain union would merge identical rows, such
    // as two equal sales of one client in one month, before they are summed.
    DbRows q = Select(kPostingsByMonth.arg(parts.join(QStringLiteral(" union all "))));
    while (q.next())
        rows << PartyMonth{q.value(0).toInt(), q.value(1).toInt(), q.value(2).toInt(), q.value(3).toInt(),
                           q.value(4).toDouble()};
    return rows;
}

// Year and Month stay 0, since the running balance has no month.
QList<BooksCheckDao::PartyMonth> BooksCheckDao::ReadBalances()
{
    QList<PartyMonth> rows;
    DbRows q = Select(kBalances);
    while (q.next())
        rows << PartyMonth{q.value(0).toInt(), q.value(1).toInt(), 0, 0, q.value(2).toDouble()};
    return rows;
}

QList<BooksCheckDao::PartyMonth> BooksCheckDao::ReadHistory()
{
    QList<PartyMonth> rows;
    DbRows q = Select(kHistory);
    while (q.next())
        rows << PartyMonth{q.value(0).toInt(), q.value(1).toInt(), q.value(2).toInt(), q.value(3).toInt(),
                           q.value(4).toDouble()};
    return rows;
}

// Each query returns a key and a row count. The key is read as a string, so product codes and
// party ids share the Orphan type.
QList<BooksCheckDao::Orphan> BooksCheckDao::ReadOrphans()
{
    QList<Orphan> orphans;
    const auto collect = [&](Orphan::Register names, const QString &sql, const char *table) {
        DbRows q = Select(sql);
        while (q.next())
            orphans << Orphan{names, q.value(0).toString(), QString::fromLatin1(table), q.value(1).toLongLong()};
    };
    for (const char *table : kProductTables)
        collect(Orphan::Register::Product, kProductOrphans.arg(QString::fromLatin1(table)), table);
    // The -1 party id is excluded in kPartyOrphans, so ordinary clients and records without a
    // party are not reported.
    for (const char *table : kClientTables)
        collect(Orphan::Register::Client,
                kPartyOrphans.arg(QString::fromLatin1(table), QStringLiteral("ClientId"), QStringLiteral("ClientInfo")),
                table);
    for (const char *table : kSupplierTables)
        collect(Orphan::Register::Supplier,
                kPartyOrphans.arg(QString::fromLatin1(table), QStringLiteral("SupplierId"),
                                  QStringLiteral("SupplierInfo")),
                table);
    return orphans;
}

// An empty SQL text from the dialect means the engine has no such check, and the result is then
// empty. Every returned line other than "ok" is kept as one problem.
QStringList BooksCheckDao::ReadIntegrityProblems(bool quick)
{
    const QString sql = Dialect().integrityCheckSql(20, quick);
    if (sql.isEmpty())
        return {};
    QStringList problems;
    DbRows q = Select(sql);
    while (q.next()) {
        const QString line = q.value(0).toString();
        if (line != QLatin1String("ok"))
            problems << line;
    }
    return problems;
}

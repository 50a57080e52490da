// The record queries and the receivables, payables, income and expense
// lists mark reversed entries and reversals, on books where many entries of
// every kind were taken back: each listed row's remark is checked against
// the entry's own remark and its links, and the rows listed against the
// entries of the period read straight from their table.

#include "FinanceDao.h"
#include "PdtStockDao.h"
#include "RandomBooks.h"
#include "RecordQueryKit.h"
#include "ReversalClauses.h"
#include "SqlValue.h"
#include "TestDatabase.h"

#include <QMap>
#include <QSet>
#include <gtest/gtest.h>

namespace {

using Engine = SqlDialect::Engine;
using RecordQueryKit::Row;
using RecordQueryKit::rows;

// How an entry stands: its remark as stored, and its links.
struct Entry
{
    QString rem;
    double amount = 0; // the column a list tells kinds apart by
    bool reversed = false;
    bool reversal = false;
};

QString marked(const Entry &e)
{
    if (e.reversed)
        return (QStringLiteral("已冲销 ") + e.rem).trimmed();
    if (e.reversal)
        return (QStringLiteral("冲销单 ") + e.rem).trimmed();
    return e.rem;
}

// The entries of `kind` dated from `begin` to `end`, by Id, read from
// their table and the links.
QMap<qint64, Entry> entries(EntryKind kind, const char *date, const char *amount, const QDate &begin,
                            const QDate &end)
{
    const QString table = ReversalClauses::TableOf(kind);
    QMap<qint64, Entry> found;
    for (const Row &r : rows(QStringLiteral("select Id, Rem, %1 from %2 where %3 >= %4 and %3 <= %5")
                                 .arg(QString::fromUtf8(amount), table, QString::fromUtf8(date),
                                      SqlText::Quote(SqlText::Date(begin)), SqlText::Quote(SqlText::Date(end)))))
        found[r[0].toLongLong()] = Entry{r[1].toString(), r[2].toDouble()};
    const int k = static_cast<int>(kind);
    for (const Row &r : rows(QStringLiteral("select OriginalId, ReversalId from EntryReversal where Kind = %1").arg(k))) {
        if (found.contains(r[0].toLongLong()))
            found[r[0].toLongLong()].reversed = true;
        if (found.contains(r[1].toLongLong()))
            found[r[1].toLongLong()].reversal = true;
    }
    return found;
}

// The amount with the sign of the kind it lists with.
double originalSign(const Entry &e)
{
    return e.reversal ? -e.amount : e.amount;
}

class ReversalMarksTest : public ::testing::TestWithParam<Engine>
{
protected:
    void SetUp() override
    {
        LUMORA_SKIP_WITHOUT_ENGINE(GetParam());
        m_db = std::make_unique<TestDatabase>(GetParam());
        RecordQueryKit::AddSmallRegisters();
        RandomBooks books(20240311);
        PdtStockDao ledger;
        const QDate first(2024, 1, 1);
        for (int i = 0; i < 300; ++i)
            books.BookOne(ledger, first.addDays(i * 90 / 300));
        // Every third entry of each kind taken back where the ledger allows
        // it, a month after it was booked.
        const EntryKind kinds[] = {EntryKind::Purchase, EntryKind::SupplierReturn, EntryKind::Sale,
                                   EntryKind::ClientReturn, EntryKind::Loss, EntryKind::StockChange,
                                   EntryKind::Money};
        for (EntryKind kind : kinds) {
            const QList<Row> ids =
                rows(QStringLiteral("select Id from %1 order by Id").arg(ReversalClauses::TableOf(kind)));
            for (qsizetype i = 0; i < ids.size(); i += 3)
                if (ledger.Reverse(kind, ids[i][0].toLongLong(), QDate(2024, 4, 15), QStringLiteral("错了"), 1) > 0)
                    ++m_reversed[kind];
        }
    }

    // Checks the listed rows (id column `idColumn`, remark column `remColumn`,
    // counted from the end) against the entries that should be listed.
    void expectListed(const char *what, const QList<Row> &result, int idColumn, int remColumn,
                      const QMap<qint64, Entry> &want)
    {
        SCOPED_TRACE(what);
        QSet<qint64> seen;
        int marks = 0;
        for (const Row &r : result) {
            const qint64 id = r[r.size() - idColumn].toLongLong();
            if (id == 0)
                continue; // the sum row
            EXPECT_FALSE(seen.contains(id)) << "listed twice: " << id;
            seen.insert(id);
            ASSERT_TRUE(want.contains(id)) << "not to be listed: " << id;
            const Entry &e = want[id];
            EXPECT_EQ(r[r.size() - remColumn].toString(), marked(e)) << "id " << id;
            marks += e.reversed || e.reversal;
        }
        EXPECT_EQ(seen.size(), want.size());
        // The books hold marked rows of this list, so the marks were checked.
        EXPECT_GT(marks, 0);
    }

    std::unique_ptr<TestDatabase> m_db;
    QMap<EntryKind, int> m_reversed;
};

TEST_P(ReversalMarksTest, RecordQueriesListEveryEntryOnceWithItsMark)
{
    for (auto [kind, count] : m_reversed.asKeyValueRange())
        ASSERT_GT(count, 0) << "no reversal of kind " << static_cast<int>(kind);
    const ProductNodeFilter all{"P", true, {}};
    const QDate begin(2024, 1, 1), end(2024, 4, 30);
    FinanceDao finance;
    PdtStockDao stock;
    // Id last, IsSum before it, the remark before IsSum.
    expectListed("purchases", rows(finance.GetPurchaseQuerySql(all, begin, end, -1)), 1, 3,
                 entries(EntryKind::Purchase, "IncDate", "IncCount", begin, end));
    expectListed("returns to suppliers", rows(finance.GetSupplierReturnQuerySql(all, begin, end)), 1, 3,
                 entries(EntryKind::SupplierReturn, "ReturnDate", "ReturnCount", begin, end));
    expectListed("sales", rows(finance.GetSaleQuerySql(all, begin, end, -1)), 1, 3,
                 entries(EntryKind::Sale, "DecDate", "PdtCount", begin, end));
    expectListed("returns from clients", rows(finance.GetClientReturnQuerySql(all, begin, end)), 1, 3,
                 entries(EntryKind::ClientReturn, "ReturnDate", "PdtCount", begin, end));
    expectListed("losses", rows(stock.LossQuery(begin, end)), 1, 3,
                 entries(EntryKind::Loss, "LossDate", "PdtCount", begin, end));
    // Imports and transfers-out by the sign of the count, a reversal with
    // the kind of its original.
    const QMap<qint64, Entry> changes = entries(EntryKind::StockChange, "ChangeDate", "PdtCount", begin, end);
    QMap<qint64, Entry> imports, exports;
    for (auto [id, e] : changes.asKeyValueRange())
        (originalSign(e) > 0 ? imports : exports)[id] = e;
    expectListed("imports", rows(stock.ImportQuery(begin, end)), 1, 3, imports);
    expectListed("transfers out", rows(stock.ExportQuery(begin, end)), 1, 3, exports);
}

TEST_P(ReversalMarksTest, MoneyListsCountTheRowsOfTheirKindWithTheirMarks)
{
    const QDate begin(2024, 1, 1), end(2024, 4, 30);
    FinanceDao finance;
    // Per record: fRem, fSort, fKind, fId last (after IsSum is taken off);
    // the rows of one table are told apart by fKind (the kind's rank).
    const auto part = [](const QList<Row> &result, int rank) {
        QList<Row> kept;
        for (const Row &r : result)
            if (r[r.size() - 2].toInt() == rank && r[r.size() - 1].toLongLong() != 0)
                kept << r;
        return kept;
    };
    const auto open = [](const QMap<qint64, Entry> &all, bool positive) {
        QMap<qint64, Entry> kept;
        for (auto [id, e] : all.asKeyValueRange())
            if (positive ? originalSign(e) > 0 : originalSign(e) < 0)
                kept[id] = e;
        return kept;
    };
    // The per-record lists end with IsSum after fId.
    const auto listed = [&](const QString &sql, int rank) {
        QList<Row> result;
        for (Row r : rows(sql)) {
            r.removeLast(); // IsSum
            result << r;
        }
        return part(result, rank);
    };
    const QString receivable = finance.GetReceivableSql(begin, end, StatMode::PerRecord);
    expectListed("receivable from suppliers", listed(receivable, 1), 1, 4,
                 open(entries(EntryKind::SupplierReturn, "ReturnDate", "ShouldIncome", begin, end), true));
    expectListed("receivable from clients", listed(receivable, 2), 1, 4,
                 open(entries(EntryKind::Sale, "DecDate", "ShouldIncome", begin, end), true));
    const QString payable = finance.GetPayableSql(begin, end, StatMode::PerRecord);
    expectListed("payable to clients", listed(payable, 1), 1, 4,
                 open(entries(EntryKind::ClientReturn, "ReturnDate", "ShouldPay", begin, end), true));
    expectListed("payable to suppliers", listed(payable, 2), 1, 4,
                 open(entries(EntryKind::Purchase, "IncDate", "ShouldPay", begin, end), true));
    const QMap<qint64, Entry> money = entries(EntryKind::Money, "IncomeDate", "IncomeAmount", begin, end);
    expectListed("other income", listed(finance.GetIncomeQuerySql(begin, end, StatMode::PerRecord), 1), 1, 4,
                 open(money, true));
    expectListed("expenses", listed(finance.GetExpenseQuerySql(begin, end, StatMode::PerRecord), 1), 1, 4,
                 open(money, false));
}

INSTANTIATE_TEST_SUITE_P(Engines, ReversalMarksTest, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         [](const auto &info) { return TestDatabase::EngineName(info.param).toStdString(); });

} // namespace

namespace {

// The lists of open amounts read the records through the indexes of the
// records that left an amount open: their filter implies the indexes'
// condition (checked where the engine's plan names its indexes).
TEST(OpenAmountPlans, ReceivablesAndPayablesReadTheOpenAmountIndexes)
{
    TestDatabase tdb(SqlDialect::Engine::SQLite);
    FinanceDao finance;
    const QDate begin(2024, 1, 1), end(2024, 12, 31);
    const struct
    {
        QString sql;
        QStringList indexes;
    } lists[] = {{finance.GetReceivableSql(begin, end, StatMode::PerRecord),
                  {"ix_SupplierPdtReturn_Open_Date", "ix_PdtDecRecord_Open_Date"}},
                 {finance.GetReceivableSql(begin, end, StatMode::PerMonth),
                  {"ix_SupplierPdtReturn_Open_Date", "ix_PdtDecRecord_Open_Date"}},
                 {finance.GetPayableSql(begin, end, StatMode::PerDay),
                  {"ix_ClientPdtReturn_Open_Date", "ix_PdtIncRecord_Open_Date"}}};
    for (const auto &list : lists) {
        QString plan;
        for (const Row &r : rows(QStringLiteral("explain query plan ") + list.sql))
            plan += r.last().toString() + QLatin1Char('\n');
        for (const QString &index : list.indexes)
            EXPECT_TRUE(plan.contains(index)) << index.toStdString() << " not in\n" << plan.toStdString();
    }
}

} // namespace

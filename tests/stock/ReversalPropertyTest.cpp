// Random movements with random reversals among them: the books stay sound
// after every step, and in the end hold the counts and balances of the same
// entries booked without the reversed ones.

#include "BaseDao.h"
#include "BooksCheck.h"
#include "PdtStockDao.h"
#include "RandomBooks.h"
#include "TestDatabase.h"

#include <QMap>
#include <cmath>
#include <gtest/gtest.h>

namespace {

using Engine = SqlDialect::Engine;

// Each run pairs a database engine with a seed for the random books; the fixture has no setup, so
// each test builds its own database.
class ReversalPropertyTest : public ::testing::TestWithParam<std::tuple<Engine, unsigned>>
{
};

// One booked entry, kept so it can later be picked for a reversal or replayed on separate books.
struct Entry
{
    EntryKind kind;
    // Id in the kind's own table, read as that table's max(Id) right after booking.
    qint64 id;
    QDate date;
    // Set once a reversal of this entry is accepted; such entries are left out of the replay.
    bool reversed = false;
};

QMap<QString, double> counts(BaseDao &dao)
{
    QMap<QString, double> out;
    DbRows q = dao.Select("select PdtCode, PdtStyleString, PdtCount from PdtCount");
    while (q.next())
        out[q.value(0).toString() + '|' + q.value(1).toString()] += q.value(2).toDouble();
    return out;
}

QMap<QString, double> balances(BaseDao &dao)
{
    QMap<QString, double> out;
    DbRows q = dao.Select("select ClientId, SupplierId, ShouldIncomeAmount from ShouldIncomeAmount");
    // Uses = so a later row for the same client/supplier pair replaces an earlier one.
    while (q.next())
        out[q.value(0).toString() + '/' + q.value(1).toString()] = q.value(2).toDouble();
    return out;
}

// Books on `to` the entry `e` as it stands in the books `from`.
void replay(BaseDao &from, PdtStockDao &to, const Entry &e)
{
    const QString table = ReversalClauses::TableOf(e.kind);
    // Reads the whole row back by Id, so the replay books the figures the ledger actually stored.
    DbRows q = from.Select(QStringLiteral("select * from %1 where Id = %2").arg(table).arg(e.id));
    ASSERT_TRUE(q.next());
    const auto num = [&q](const char *c) { return q.value(QString::fromLatin1(c)).toDouble(); };
    const auto id = [&q](const char *c) { return q.value(QString::fromLatin1(c)).toInt(); };
    // Money entries carry no product, so their code and style stay empty.
    const bool movement = e.kind != EntryKind::Money;
    const QString code = movement ? q.value("PdtCode").toString() : QString();
    const QString style = movement ? q.value("PdtStyleString").toString() : QString();
    switch (e.kind) {
    case EntryKind::Purchase:
        // Only the stored figures, party and date come from the row; the other arguments are the
        // same for every replay.
        to.SavePurchase(code, style, num("IncCount"), num("IncPrice"), num("ExtraPay"), num("ActuallyPay"), "",
                        id("SupplierId"), 1, e.date, "", {}, {});
        break;
    case EntryKind::SupplierReturn:
        to.SaveSupplierReturn(code, style, num("ReturnCount"), num("ReturnPrice"), num("ExtraPay"),
                              num("ActuallyIncome"), "", id("SupplierId"), 1, e.date, "", {}, {});
        break;
    case EntryKind::Sale:
        to.SaveSale(code, style, num("PdtCount"), num("PdtPrice"), num("ExtraPay"), num("ActuallyIncome"), "",
                    id("SaleId"), e.date, id("ClientFromType"), id("ClientId"), "", {}, {});
        break;
    case EntryKind::ClientReturn:
        to.SaveClientReturn(code, style, num("PdtCount"), num("PdtPrice"), num("ExtraPay"), num("ActuallyPay"), "",
                            id("SaleId"), e.date, id("ClientFromType"), id("ClientId"), "", {}, {});
        break;
    case EntryKind::Loss:
        to.SaveLoss(code, style, num("PdtCount"), e.date, 1, "", {}, {});
        break;
    case EntryKind::StockChange:
        to.SaveStockChange(code, style, "", num("PdtCount"), num("PdtPrice"), e.date, 1, "", {}, {});
        break;
    case EntryKind::Money:
        to.SaveOtherIncome(e.date, id("IncomeType"), num("IncomeAmount"), id("ClientId"), id("SupplierId"),
                           id("EmployeeId"), 1, "");
        break;
    }
}

TEST_P(ReversalPropertyTest, TheBooksStaySoundAndEqualThoseWithoutTheReversedEntries)
{
    const auto [engine, seed] = GetParam();
    LUMORA_SKIP_WITHOUT_ENGINE(engine);
    TestDatabase tdb(engine);
    RandomBooks books(seed);
    PdtStockDao dao;
    BaseDao reader;
    // The registers the random entries name.
    for (int id = 0; id <= 3; ++id)
        reader.InsertRow("ClientInfo", {"Id", "ClientName"}, {id, QStringLiteral("客户%1").arg(id)});
    for (int id = 1; id <= 2; ++id)
        reader.InsertRow("SupplierInfo", {"Id", "SupplierName"}, {id, QStringLiteral("供应商%1").arg(id)});
    for (const char *code : {"P0101", "P0102", "P0201"})
        reader.InsertRow("ProductDefine", {"PdtCode", "ParentCode", "SortFlg", "Pdt_Name"}, {code, "P", 0, code});
    const QDate today = QDate::currentDate();
    QList<Entry> entries;
    int reversals = 0;
    int refusals = 0;

    for (int step = 0; step < 150; ++step) {
        // Dates are drawn anywhere in the last 150 days, so entries are not booked in date order.
        const QDate date = today.addDays(-books.uniform(0, 150));
        SCOPED_TRACE(QStringLiteral("step %1").arg(step).toStdString());
        // BookOne's result is shifted by one to give the EntryKind of the entry it just booked.
        const EntryKind kind = EntryKind(int(books.BookOne(dao, date)) + 1);
        // The new entry's Id is taken as its table's highest Id.
        DbRows last = reader.Select(QStringLiteral("select max(Id) from %1").arg(ReversalClauses::TableOf(kind)));
        ASSERT_TRUE(last.next());
        entries << Entry{kind, last.value(0).toLongLong(), date};
        // Releases the query before the next step writes to the books.
        last.finish();

        // With inclusive bounds, about one step in three tries a reversal.
        if (books.uniform(0, 2) == 0) {
            // Any earlier entry may be picked, including one already reversed, so refusals are
            // exercised too.
            Entry &e = entries[books.uniform(0, int(entries.size()) - 1)];
            // The reversal is dated from the entry's own day up to today, never before the entry.
            const QDate on = e.date.addDays(books.uniform(0, int(e.date.daysTo(today))));
            DbRows n = reader.Select("select count(*) from EntryReversal");
            const int before = n.next() ? n.value(0).toInt() : -1;
            n.finish();
            // Snapshots taken before the attempt, so a refusal can be shown to have changed
            // nothing.
            const auto countsBefore = counts(reader);
            const auto balancesBefore = balances(reader);
            QString refusal;
            const qint64 id = dao.Reverse(e.kind, e.id, on, QStringLiteral("随机冲销"), 1, &refusal);
            DbRows m = reader.Select("select count(*) from EntryReversal");
            const int after = m.next() ? m.value(0).toInt() : -1;
            m.finish();
            // A positive Id means the reversal was booked.
            if (id > 0) {
                // Accepting a second reversal of the same entry fails the test.
                EXPECT_FALSE(e.reversed);
                EXPECT_EQ(after, before + 1);
                e.reversed = true;
                ++reversals;
            } else {
                // Refused: already reversed, or the stock is gone; nothing written.
                EXPECT_TRUE(e.reversed || refusal.contains(QStringLiteral("库存"))) << refusal.toStdString();
                EXPECT_EQ(after, before);
                EXPECT_EQ(counts(reader), countsBefore);
                EXPECT_EQ(balances(reader), balancesBefore);
                ++refusals;
            }
        }
        // The books are checked after every step; the ASSERT stops the run at the first unsound
        // step.
        const QList<BooksFinding> findings = BooksCheck::Run(tdb.db());
        ASSERT_TRUE(findings.isEmpty()) << findings.first().Line().toStdString();
    }
    // Of about 50 attempts, more than 10 must succeed, or the run proves too little.
    EXPECT_GT(reversals, 10);

    // The same entries without the reversed ones, on books of their own.
    TestDatabase plain(engine, false);
    PdtStockDao other(plain.db());
    // Replays the unreversed entries in booking order, reading their rows from the first books.
    for (const Entry &e : entries)
        if (!e.reversed)
            replay(reader, other, e);
    BaseDao plainReader(plain.db());
    const auto expectedCounts = counts(plainReader);
    const auto actualCounts = counts(reader);
    // Every actual count must match the replay's, a key missing there counting as 0.
    for (auto it = actualCounts.cbegin(); it != actualCounts.cend(); ++it)
        EXPECT_NEAR(it.value(), expectedCounts.value(it.key()), 1e-9) << it.key().toStdString();
    // The reverse direction: every key the replay holds must also exist in the first books.
    for (auto it = expectedCounts.cbegin(); it != expectedCounts.cend(); ++it)
        EXPECT_TRUE(actualCounts.contains(it.key())) << it.key().toStdString();
    const auto expectedBalances = balances(plainReader);
    const auto actualBalances = balances(reader);
    // The union of both sides' keys, so a balance present on one side only is compared against 0.
    QStringList parties = expectedBalances.keys() + actualBalances.keys();
    parties.removeDuplicates();
    for (const QString &p : parties)
        EXPECT_NEAR(actualBalances.value(p), expectedBalances.value(p), 1e-6) << p.toStdString();
}

// Four runs in all: two engines, each with seeds 3 and 11.
INSTANTIATE_TEST_SUITE_P(Seeds, ReversalPropertyTest,
                         ::testing::Combine(::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                                            ::testing::Values(3u, 11u)),
                         [](const auto &info) { return EngineAndSeedName(info); });

} // namespace

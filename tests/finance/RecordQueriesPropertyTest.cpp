#include "PdtStockDao.h"
#include "RandomBooks.h"
#include "RecordQueryKit.h"
#include "TestDatabase.h"

#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

namespace {

using Engine = SqlDialect::Engine;
using namespace RecordQueryKit;

// A stored movement as the test selects it on its own.
struct Stored
{
    qint64 id;
    QDate date;
    QString code;
    QString style;
    int party;
    double count;
};

QDate dateOf(const QVariant &v)
{
    return v.typeId() == QMetaType::QDate ? v.toDate()
                                          : QDate::fromString(v.toString().left(10), Qt::ISODate);
}

// Every row of `table` (the party column may be null, the count column
// decides the transfer direction of stock changes).
QList<Stored> storedRows(const char *table, const char *date, const char *party, const char *count)
{
    const QString sql = QStringLiteral("select Id, %1, PdtCode, PdtStyleString, %2, %3 from %4")
                            .arg(QString::fromUtf8(date), party ? QString::fromUtf8(party) : QStringLiteral("-1"),
                                 QString::fromUtf8(count), QString::fromUtf8(table));
    QList<Stored> out;
    for (const Row &r : rows(sql))
        out << Stored{r[0].toLongLong(), dateOf(r[1]), r[2].toString(), r[3].toString(), r[4].toInt(),
                      r[5].toDouble()};
    return out;
}

// A LIKE pattern ('%' any run, '_' one character) as the engines read it.
bool likeMatches(const QString &pattern, const QString &text)
{
    QString re;
    for (QChar ch : pattern)
        re += ch == u'%' ? QStringLiteral(".*") : ch == u'_' ? QStringLiteral(".") : QRegularExpression::escape(ch);
    return QRegularExpression(QRegularExpression::anchoredPattern(re)).match(text).hasMatch();
}

// A query node and, for the test's own selection, the products it covers.
struct NodeCase
{
    const char *name;
    ProductNodeFilter filter;
    QSet<QString> products;
};

const NodeCase kNodes[] = {
    {"all", {"P", true, {}}, {"P0101", "P0102", "P0201"}},
    {"category P01", {"P01", true, {}}, {"P0101", "P0102"}},
    {"category P02", {"P02", true, {}}, {"P0201"}},
    {"product P0101", {"P0101", false, {}}, {"P0101"}},
    {"P0101 value 3", {"P0101", false, "1:3"}, {"P0101"}},
    {"P0101 value 4, any size", {"P0101", false, "1:4,2:%"}, {"P0101"}},
};

bool covers(const NodeCase &node, const Stored &s)
{
    return node.products.contains(s.code)
        && (node.filter.stylePattern.isEmpty() || likeMatches(node.filter.stylePattern, s.style));
}

struct Period
{
    QDate begin;
    QDate end;
};

// Checks one result against the test's own selection: the record rows are
// exactly `expected`, newest first, and the sum row (last) holds the sum of
// the record rows in every summed column.
void checkResult(const QList<Row> &result, const QList<qint64> &expected, const QList<int> &summed)
{
    ASSERT_FALSE(result.isEmpty());
    EXPECT_TRUE(isSum(result.last()));
    EXPECT_EQ(recordIds(result), newestFirst(expected));
    for (int c : summed) {
        double sum = 0;
        for (qsizetype i = 0; i + 1 < result.size(); ++i)
            sum += result[i][c].toDouble();
        EXPECT_NEAR(result.last()[c].toDouble(), sum, 1e-6) << "column " << c;
    }
}

// A few hundred movements of all kinds, booked through the ledger from
// January to June 2024, between three products of two categories.
class RecordQueriesPropertyTest : public ::testing::TestWithParam<Engine>
{
protected:
    void SetUp() override
    {
        LUMORA_SKIP_WITHOUT_ENGINE(GetParam());
        m_db = std::make_unique<TestDatabase>(GetParam());
        RecordQueryKit::AddSmallRegisters();
        RandomBooks books(20240616);
        PdtStockDao ledger;
        const int entries = 400;
        for (int i = 0; i < entries; ++i)
            books.BookOne(ledger, QDate(2024, 1, 1).addDays(i * 181 / entries));
        m_someDay = QDate(2024, 1, 1).addDays(123 * 181 / entries);
    }

    QList<Period> periods() const
    {
        return {{QDate(2024, 1, 1), QDate(2024, 6, 30)},
                {QDate(2024, 1, 1), QDate(2024, 1, 31)},
                {QDate(2024, 2, 10), QDate(2024, 3, 20)},
                {m_someDay, m_someDay},
                {QDate(2024, 7, 1), QDate(2024, 7, 31)}};
    }

    std::unique_ptr<TestDatabase> m_db;
    QDate m_someDay;
};

TEST_P(RecordQueriesPropertyTest, TradeQueriesListTheirRecordsAndSumThem)
{
    for (const TradeShape &t : kTrades) {
        const QList<Stored> all = storedRows(t.table, t.date, t.party, "Id");
        ASSERT_GT(all.size(), 20) << t.name;   // the generator drew this kind often
        const QList<int> parties = t.trade == Trade::Purchase ? QList<int>{-1, 1, 2}
            : t.trade == Trade::Sale                         ? QList<int>{-1, 0, 2, 3}
                                                             : QList<int>{-1};
        int combinations = 0, nonEmpty = 0;
        for (const Period &p : periods())
            for (const NodeCase &node : kNodes)
                for (int party : parties) {
                    SCOPED_TRACE(QStringLiteral("%1, %2 to %3, %4, party %5")
                                     .arg(QString::fromUtf8(t.name), p.begin.toString(Qt::ISODate),
                                          p.end.toString(Qt::ISODate), QString::fromUtf8(node.name))
                                     .arg(party)
                                     .toStdString());
                    QList<qint64> expected;
                    for (const Stored &s : all)
                        if (s.date >= p.begin && s.date <= p.end && covers(node, s)
                            && (party == -1 || s.party == party))
                            expected << s.id;
                    ++combinations;
                    nonEmpty += expected.isEmpty() ? 0 : 1;
                    checkResult(rows(querySql(t.trade, node.filter, p.begin, p.end, party)), expected,
                                t.summed);
                }
        // Most combinations list records (July, after the books, none).
        EXPECT_GT(nonEmpty * 3, combinations) << t.name;
    }
}

TEST_P(RecordQueriesPropertyTest, StockQueriesListTheirRecordsAndSumThem)
{
    PdtStockDao dao;
    struct Case
    {
        const char *name;
        QString (PdtStockDao::*query)(const QDate &, const QDate &) const;
        const char *table;
        const char *date;
        int direction;   // the sign of the count the records have, 0 for any
    };
    const Case cases[] = {{"losses", &PdtStockDao::LossQuery, "PdtLoss", "LossDate", 0},
                          {"imports", &PdtStockDao::ImportQuery, "PdtChange", "ChangeDate", 1},
                          {"transfers out", &PdtStockDao::ExportQuery, "PdtChange", "ChangeDate", -1}};
    for (const Case &c : cases) {
        const QList<Stored> all = storedRows(c.table, c.date, nullptr, "PdtCount");
        for (const Period &p : periods()) {
            SCOPED_TRACE(QStringLiteral("%1, %2 to %3")
                             .arg(QString::fromUtf8(c.name), p.begin.toString(Qt::ISODate),
                                  p.end.toString(Qt::ISODate))
                             .toStdString());
            QList<qint64> expected;
            for (const Stored &s : all)
                if (s.date >= p.begin && s.date <= p.end && (c.direction == 0 || s.count * c.direction > 0))
                    expected << s.id;
            // Count and total cost are summed.
            checkResult(rows((dao.*c.query)(p.begin, p.end)), expected, {3, 5});
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, RecordQueriesPropertyTest, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         [](const auto &info) { return TestDatabase::EngineName(info.param).toStdString(); });

} // namespace

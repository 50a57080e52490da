#include "BaseDao.h"
#include "DbTransaction.h"
#include "DBMgr.h"
#include "DbError.h"
#include "TestDatabase.h"

#include <QSqlQuery>
#include <cmath>
#include <gtest/gtest.h>

namespace {

using Engine = SqlDialect::Engine;

class BoundStatementsTest : public ::testing::TestWithParam<Engine>
{
protected:
    void SetUp() override
    {
        LUMORA_SKIP_WITHOUT_ENGINE(GetParam());
        m_db = std::make_unique<TestDatabase>(GetParam());
    }
    void TearDown() override
    {
        BaseDao::SetStatementHook({});
        m_db.reset();
    }

    std::unique_ptr<TestDatabase> m_db;
};

// A value bound to a placeholder is stored exactly as the same value written
// into the statement as a literal: numbers with the same digits, an empty
// text as an empty text (not NULL), a null as NULL.
TEST_P(BoundStatementsTest, BoundValuesAreStoredAsTheirLiteralsAre)
{
    const struct
    {
        const char *name;
        SqlValue count;
        SqlValue style;
    } cases[] = {
        {"a sum with a long tail", 0.1 + 0.2, "3:12"},
        {"a third", 1.0 / 3.0, "it's"},
        {"a large figure", 123456789.123456789, "中文'%\\--_"},
        {"minus zero", -0.0, ""},
        {"a whole number", 42, "x' or '1'='1"},
        {"a wide whole number", qint64(9007199254740993LL), "''"},
        {"no count", SqlValue::Null(), "a -- comment"},
    };
    BaseDao dao;
    int n = 0;
    for (const auto &c : cases) {
        const QString literalCode = QStringLiteral("L%1").arg(n);
        const QString boundCode = QStringLiteral("B%1").arg(n++);
        dao.ExecSql(QStringLiteral("insert into PdtCount (PdtCode, PdtStyleString, PdtCount, PdtPrice) "
                                   "values (%1, %2, %3, 0)")
                        .arg(SqlText::Quote(literalCode), c.style.Literal(), c.count.Literal()));
        dao.ExecBound(QStringLiteral("insert into PdtCount (PdtCode, PdtStyleString, PdtCount, PdtPrice) "
                                     "values (?, ?, ?, 0)"),
                      {boundCode, c.style, c.count});
        const auto read = [&](const QString &code) {
            const QList<QVariantList> rows = dao.SelectBound(
                QStringLiteral("select PdtStyleString, PdtCount, PdtStyleString is null, PdtCount is null "
                               "from PdtCount where PdtCode = ?"),
                {code});
            return rows;
        };
        const QList<QVariantList> literal = read(literalCode);
        const QList<QVariantList> bound = read(boundCode);
        ASSERT_EQ(literal.size(), 1) << c.name;
        ASSERT_EQ(bound.size(), 1) << c.name;
        EXPECT_EQ(bound[0][0].toString(), literal[0][0].toString()) << c.name;
        EXPECT_EQ(bound[0][1].toDouble(), literal[0][1].toDouble()) << c.name;
        EXPECT_EQ(bound[0][2].toInt(), literal[0][2].toInt()) << c.name << ": NULL where the literal is not";
        EXPECT_EQ(bound[0][3].toInt(), literal[0][3].toInt()) << c.name;
    }
    // An empty style string is found by an empty text, never taken for NULL.
    EXPECT_EQ(dao.SelectBound(QStringLiteral("select count(*) from PdtCount where PdtStyleString = ?"), {""})
                  .value(0)
                  .value(0)
                  .toInt(),
              2);
}

// The kept statement answers every call with that call's values.
TEST_P(BoundStatementsTest, AKeptStatementAnswersEachCallWithItsOwnValues)
{
    BaseDao dao;
    for (int i = 1; i <= 5; ++i)
        dao.InsertRow("PdtCost", {"PdtPrice", "CostYear", "CostMonth"}, {i * 10.5, 2024, i});
    const QString later = QStringLiteral("select CostMonth from PdtCost where CostYear = ? and CostMonth > ? "
                                         "order by CostMonth");
    for (int month = 0; month <= 5; ++month) {
        QList<int> months;
        for (const QVariantList &row : dao.SelectBound(later, {2024, month}))
            months << row[0].toInt();
        QList<int> expected;
        for (int m = month + 1; m <= 5; ++m)
            expected << m;
        EXPECT_EQ(months, expected) << "after month " << month;
    }
    // The builders' statements are kept too: each update reaches only its row.
    for (int i = 1; i <= 5; ++i)
        dao.UpdateByKeyId("PdtCost", {"PdtPrice"}, {i * 100.0}, "CostMonth", i);
    EXPECT_EQ(dao.SelectBound(QStringLiteral("select sum(PdtPrice) from PdtCost"), {}).value(0).value(0).toDouble(),
              1500.0);
}

// The statement hook and the errors show the statement as a hand-built one
// reads: whole numbers bare, texts quoted, the builders' texts unchanged.
TEST_P(BoundStatementsTest, HookAndErrorsSeeTheStatementWithItsValues)
{
    QStringList seen;
    BaseDao dao;
    // Inside an operation whose record is known, so no statement of the
    // trail's own comes between them.
    DbTransaction tx(DBMgr::GetInstance().GetConnection(), Operation{QStringLiteral("测试"), QStringLiteral("PdtCost"), 0});
    BaseDao::SetStatementHook([&](const QString &sql) { seen << sql; });
    dao.SelectBound(QStringLiteral("select Id from PdtCount where PdtCode = ? and Id > ?"), {"it's", 7});
    dao.InsertRow("PdtCost", {"PdtPrice", "CostYear", "CostMonth"}, {2.5, 2024, 3});
    dao.UpdateByKeyId("PdtCost", {"PdtPrice"}, {3.5}, "Id", 9);
    dao.DeleteByKeyId("PdtCost", "Id", 9);
    BaseDao::SetStatementHook({});
    tx.Commit();
    EXPECT_EQ(seen, QStringList({
                        "select Id from PdtCount where PdtCode = 'it''s' and Id > 7",
                        BaseDao::InsertRowSql("PdtCost", {"PdtPrice", "CostYear", "CostMonth"}, {2.5, 2024, 3}),
                        BaseDao::UpdateByKeyIdSql("PdtCost", {"PdtPrice"}, {3.5}, "Id", 9),
                        BaseDao::DeleteByKeyIdSql("PdtCost", "Id", 9),
                    }));

    // A failing statement reports itself with its values, and is prepared
    // afresh once the database can run it.
    const QString read = QStringLiteral("select Note from BoundLater where Id = ?");
    try {
        dao.SelectBound(read, {5});
        FAIL() << "a missing table was read";
    } catch (const DbError &e) {
        EXPECT_EQ(e.Sql(), QStringLiteral("select Note from BoundLater where Id = 5"));
    }
    dao.ExecSql(QStringLiteral("create table BoundLater (Id integer, Note varchar(20))"));
    dao.ExecSql(QStringLiteral("insert into BoundLater (Id, Note) values (5, 'here')"));
    EXPECT_EQ(dao.SelectBound(read, {5}).value(0).value(0).toString(), QStringLiteral("here"));
}

// Statements kept for a connection go with it: a new connection of the same
// name prepares its own, whether the old one was released or removed.
TEST_P(BoundStatementsTest, KeptStatementsDoNotOutliveTheirConnection)
{
    BaseDao(m_db->db()).InsertRow("PdtCost", {"PdtPrice", "CostYear", "CostMonth"}, {1.5, 2024, 1});
    const QString name = QStringLiteral("bound-second");
    const QString count = QStringLiteral("select count(*) from PdtCost where CostYear = ?");
    for (int round = 0; round < 3; ++round) {
        {
            QSqlDatabase second = m_db->openSecondConnection(name);
            BaseDao dao(second);
            EXPECT_EQ(dao.SelectBound(count, {2024}).value(0).value(0).toInt(), 1 + round) << "round " << round;
            dao.InsertRow("PdtCost", {"PdtPrice", "CostYear", "CostMonth"}, {1.5, 2024, 2 + round});
        }
        if (round % 2 == 0) {
            ReleaseConnection(name);
        } else {
            // Removed behind the data layer's back: the kept statements see
            // their driver gone.
            {
                QSqlDatabase second = QSqlDatabase::database(name, false);
                second.close();
            }
            QSqlDatabase::removeDatabase(name);
        }
    }
    EXPECT_EQ(BaseDao(m_db->db()).SelectBound(count, {2024}).value(0).value(0).toInt(), 4);
}

INSTANTIATE_TEST_SUITE_P(Engines, BoundStatementsTest, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         [](const auto &info) { return TestDatabase::EngineName(info.param).toStdString(); });

} // namespace

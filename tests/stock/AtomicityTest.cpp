/*
 * Checks that each ledger operation is all or nothing. The first test counts how many statements
 * an operation runs on a separate probe database, through the statement hook. It then reruns the
 * operation on the main database once per statement, throwing DbError at statement k. After each
 * run, a text snapshot of every ledger table must be unchanged. The second test breaks a read of
 * later months partway through a back-dated purchase and expects the same unchanged snapshot. Both
 * tests run on each engine.
 */
#include "BaseDao.h"
#include "DbError.h"
#include "PdtStockDao.h"
#include "ReadFault.h"
#include "TestDatabase.h"

#include <QSqlRecord>
#include <functional>
#include <gtest/gtest.h>

namespace {

using Engine = SqlDialect::Engine;

// Every row of every table the ledger writes, as text.
QStringList snapshot()
{
    // Each row is rendered as its table name and cell texts joined by '|', in Id order, so any
    // inserted, deleted or changed row changes the list.
    BaseDao dao;
    QStringList rows;
    for (const char *table : {"PdtCount", "PdtCost", "PdtIncRecord", "SupplierPdtReturn", "PdtDecRecord",
                              "ClientPdtReturn", "PdtLoss", "PdtChange", "ShouldIncomeAmount", "ShouldIncomeHistory",
                              "OtherIncome", "PdtStyleStringMap", "StyleDefine", "AllStyle"}) {
        DbRows q = dao.Select(QStringLiteral("select * from %1 order by Id").arg(table));
        while (q.next()) {
            QStringList cells{QString::fromLatin1(table)};
            for (int i = 0; i < q.record().count(); ++i)
                cells << q.value(i).toString();
            rows << cells.join('|');
        }
    }
    return rows;
}

// `run` receives the dao to use, so the same operation can run against the probe database and the
// main one.
struct Operation
{
    const char *name;
    std::function<void(PdtStockDao &)> run;
};

class AtomicityTest : public ::testing::TestWithParam<Engine>
{
};

TEST_P(AtomicityTest, AFailureAtAnyStatementLeavesNothingBehind)
{
    LUMORA_SKIP_WITHOUT_ENGINE(GetParam());
    TestDatabase tdb(GetParam());
    const QDate day(2024, 3, 10);
    BaseDao setup;
    setup.InsertRow("StyleDefine", {"Id", "StyleName", "InUse"}, {3, "颜色", 0});
    setup.InsertRow("AllStyle", {"Id", "StyleId", "ItemName", "InUse"}, {12, 3, "红", 0});
    PdtStockDao base;
    // Existing stock, accounts and month rows, so every branch that updates runs too.
    base.SavePurchase("P01", "3:12", 10, 6, 0, 0, "红", 7, 1, day, "", {3}, {12});
    base.SaveSale("P01", "3:12", 1, 9, 0, 0, "红", 1, day, 1, 5, "", {3}, {12});

    // The first purchase is back-dated a month and the sale is dated a month later, so month walks
    // are among the counted statements.
    const Operation operations[] = {
        {"purchase of a new style", [&](PdtStockDao &d) { d.SavePurchase("P01", "3:13", 2, 5, 1, 0, "蓝", 7, 1, day.addMonths(-1), "", {3}, {13}); }},
        {"purchase", [&](PdtStockDao &d) { d.SavePurchase("P01", "3:12", 2, 5, 1, 3, "红", 7, 1, day, "", {3}, {12}); }},
        {"supplier return", [&](PdtStockDao &d) { d.SaveSupplierReturn("P01", "3:12", 1, 7, 0, 0, "红", 7, 1, day, "", {3}, {12}); }},
        {"sale", [&](PdtStockDao &d) { d.SaveSale("P01", "3:12", 2, 9, 1, 5, "红", 1, day.addMonths(1), 1, 5, "", {3}, {12}); }},
        {"client return", [&](PdtStockDao &d) { d.SaveClientReturn("P01", "3:12", 1, 9, 0, 0, "红", 1, day, 1, 5, "", {3}, {12}); }},
        {"loss", [&](PdtStockDao &d) { d.SaveLoss("P01", "3:12", 1, day, 1, "", {3}, {12}); }},
        {"import", [&](PdtStockDao &d) { d.SaveStockChange("P02", "", "", 5, 4, day, 1, "", {}, {}); }},
        {"adjustment", [&](PdtStockDao &d) { EXPECT_TRUE(d.AdjustStock(d.ReadStock("P01", "3:12").Id, "P01", "3:12", "红", 20, 6, {3}, {12}, day)); }},
        {"other income", [&](PdtStockDao &d) { d.SaveOtherIncome(day, 42, 3, 5, -1, -1, 1, ""); }},
    };
    for (const Operation &op : operations) {
        // How many statements the operation runs.
        int statements = 0;
        {
            // The probe is built with the same base bookings, so the operation runs the same
            // statements there as on the main database, and counting leaves the main database
            // untouched.
            TestDatabase probe(GetParam(), false);
            BaseDao p(probe.db());
            p.InsertRow("StyleDefine", {"Id", "StyleName", "InUse"}, {3, "颜色", 0});
            p.InsertRow("AllStyle", {"Id", "StyleId", "ItemName", "InUse"}, {12, 3, "红", 0});
            PdtStockDao b(probe.db());
            b.SavePurchase("P01", "3:12", 10, 6, 0, 0, "红", 7, 1, day, "", {3}, {12});
            b.SaveSale("P01", "3:12", 1, 9, 0, 0, "红", 1, day, 1, 5, "", {3}, {12});
            PdtStockDao d(probe.db());
            // The hook is cleared right after the run, so later setup statements are neither
            // counted nor failed.
            BaseDao::SetStatementHook([&](const QString &) { ++statements; });
            op.run(d);
            BaseDao::SetStatementHook({});
        }
        // More than two statements means some injected failures land between the first and the
        // last statement.
        ASSERT_GT(statements, 2) << op.name;
        // Every run below fails, so this snapshot stays the reference for all k.
        const QStringList before = snapshot();
        for (int k = 1; k <= statements; ++k) {
            int seen = 0;
            // Only the k-th statement throws; the statements before it have already run and must
            // be rolled back.
            BaseDao::SetStatementHook([&](const QString &sql) {
                if (++seen == k)
                    throw DbError("injected failure", sql);
            });
            PdtStockDao d;
            EXPECT_THROW(op.run(d), DbError) << op.name << " statement " << k;
            BaseDao::SetStatementHook({});
            EXPECT_EQ(snapshot(), before) << op.name << " failing at statement " << k << " of " << statements;
        }
    }
}

// A back-dated movement walks the later months of the stock value and of the
// party's account. A read of those months that breaks after its first row
// must not leave the movement half booked.
TEST_P(AtomicityTest, AReadBreakingInTheLaterMonthsRollsBackTheWholeMovement)
{
    LUMORA_SKIP_WITHOUT_ENGINE(GetParam());
    TestDatabase tdb(GetParam());
    BaseDao setup;
    setup.InsertRow("StyleDefine", {"Id", "StyleName", "InUse"}, {3, "颜色", 0});
    setup.InsertRow("AllStyle", {"Id", "StyleId", "ItemName", "InUse"}, {12, 3, "红", 0});
    PdtStockDao base;
    // Two later months for the stock value and for supplier 7's account.
    base.SavePurchase("P01", "3:12", 10, 6, 0, 0, "红", 7, 1, QDate(2024, 2, 10), "", {3}, {12});
    base.SavePurchase("P01", "3:12", 4, 7, 0, 0, "红", 7, 1, QDate(2024, 3, 10), "", {3}, {12});

    const struct
    {
        const char *table;
        const char *laterMonthsRead;
    } cases[] = {
        {"PdtCost", "select Id, PdtPrice from PdtCost where CostYear >"},
        {"ShouldIncomeHistory", "select Id, ShouldIncomeAmount from ShouldIncomeHistory where ClientId"},
    };
    for (const auto &c : cases) {
        const QStringList before = snapshot();
        {
            const QString read = QString::fromLatin1(c.laterMonthsRead);
            // The predicate picks that later-months read; the fault is expected to let one row
            // through before breaking.
            ReadFault fault(tdb.db(), QString::fromLatin1(c.table),
                            [read](const QString &sql) { return sql.startsWith(read) && sql.contains(" > 2024"); }, 1);
            PdtStockDao d;
            EXPECT_THROW(d.SavePurchase("P01", "3:12", 5, 5, 0, 0, "红", 7, 1, QDate(2024, 1, 10), "", {3}, {12}),
                         DbError)
                << c.table;
            if (GetParam() == Engine::SQLite) {
                // Only on SQLite is exactly one row expected to pass before the break, proving
                // that the failure came midway through the walk.
                EXPECT_EQ(fault.RowsPassed(), 1) << c.table;
            }
            EXPECT_EQ(snapshot(), before) << c.table;
        }
        // The view goes; the table takes its own name back for the next case.
        setup.ExecSql(QStringLiteral("drop view %1").arg(c.table));
        setup.ExecSql(QStringLiteral("alter table %1_rows rename to %1").arg(c.table));
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, AtomicityTest, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         [](const auto &info) { return TestDatabase::EngineName(info.param).toStdString(); });

} // namespace

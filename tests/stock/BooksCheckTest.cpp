/*
 * Tests BooksCheck::Run, which returns findings about stored books. Books booked through the
 * ledger must give no findings, whether a small shop or random movements. Faults planted by direct
 * SQL must give findings whose sorted (kind, object) pairs match exactly, each with meaning and
 * advice text, and where figures apply, the amounts found and expected. The tests also check that
 * the check leaves no transaction open, and that on embedded SQLite books the engine's own
 * integrity check reports a damaged index. BooksCheckTest runs on each engine; the storage test
 * runs only on SQLite.
 */
#include "BaseDao.h"
#include "BooksCheck.h"
#include "DBMgr.h"
#include "DbConnector.h"
#include "PdtStockDao.h"
#include "RandomBooks.h"
#include "TestDatabase.h"

#include <QDate>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <tuple>
#include <vector>

// Findings' kinds by name in failure messages.
static void PrintTo(BooksFinding::Kind kind, std::ostream *os)
{
    *os << BooksFinding::KindName(kind).toStdString();
}

namespace {

using Engine = SqlDialect::Engine;
using Kind = BooksFinding::Kind;

// Joins each finding's Line() with newlines for failure messages.
std::string listed(const QList<BooksFinding> &findings)
{
    QStringList lines;
    for (const BooksFinding &f : findings)
        lines << f.Line();
    return lines.join('\n').toStdString();
}

// The kinds and objects of the findings, in a fixed order.
std::vector<std::pair<Kind, QString>> kindsAndObjects(const QList<BooksFinding> &findings)
{
    // Sorting makes the comparison independent of the order in which the check reports findings;
    // expected lists are sorted the same way.
    std::vector<std::pair<Kind, QString>> out;
    for (const BooksFinding &f : findings)
        out.emplace_back(f.kind, f.object);
    std::sort(out.begin(), out.end());
    return out;
}

void addProduct(const QString &code)
{
    // The parent code is the first three characters, e.g. "P0101" gives "P01"; the name equals the
    // code, hence objects such as "P0101(P0101)".
    BaseDao().InsertRow("ProductDefine", {"PdtCode", "ParentCode", "SortFlg", "Pdt_Name"},
                        {code, code.left(3), 0, code});
}

// Clients and suppliers with the ids the books name.
void addParties(const QList<int> &clients, const QList<int> &suppliers)
{
    BaseDao b;
    for (int id : clients)
        b.InsertRow("ClientInfo", {"Id", "ClientName", "ClientType", "ClientLevel"},
                    {id, QStringLiteral("客户%1").arg(id), 1, 1});
    for (int id : suppliers)
        b.InsertRow("SupplierInfo", {"Id", "SupplierName", "SupplierType", "SupplierLevel"},
                    {id, QStringLiteral("供应商%1").arg(id), 1, 1});
}

bool isSound(const TestDatabase &tdb)
{
    return BooksCheck::Run(tdb.db()).isEmpty();
}

class BooksCheckTest : public ::testing::TestWithParam<Engine>
{
protected:
    void SetUp() override
    {
        LUMORA_SKIP_WITHOUT_ENGINE(GetParam());
        m_db = std::make_unique<TestDatabase>(GetParam());
    }
    void TearDown() override { m_db.reset(); }

    // Checks over the shared connection that the DAOs write through, so it sees exactly what they
    // booked.
    QList<BooksFinding> check() { return BooksCheck::Run(DBMgr::GetInstance().GetConnection()); }

    // A few months of a small shop, booked through the ledger: the shop owes
    // supplier 7 30.00 since March; client 5 owes 26.00 - 6.00 = 20.00 at the
    // end of April; the ordinary clients owe nothing.
    void bookSmallShop()
    {
        // P0101 ends with 10 - 4 - 1 = 5 pieces at 5.00, and P0102 with 3 - 1 = 2 pieces at 7.50,
        // so May's stock value is 25 + 15 = 40.
        addProduct("P0101");
        addProduct("P0102");
        addParties({5}, {7});
        PdtStockDao dao;
        dao.SavePurchase("P0101", "", 10, 5, 0, 20, "", 7, 1, QDate(2026, 3, 10), "", {}, {});
        dao.SaveSale("P0101", "", 4, 9, 0, 10, "", 1, QDate(2026, 4, 5), 1, 5, "", {}, {});
        dao.SavePurchase("P0102", "1:3", 3, 7.5, 0, 22.5, "", 7, 1, QDate(2026, 4, 8), "", {}, {});
        dao.SaveOtherIncome(QDate(2026, 4, 20), 42, 6, 5, -1, -1, 1, "");
        dao.SaveLoss("P0102", "1:3", 1, QDate(2026, 5, 2), 1, "", {}, {});
        dao.SaveSale("P0101", "", 1, 9, 0, 9, "", 1, QDate(2026, 5, 3), 1, -1, "", {}, {});
    }

    std::unique_ptr<TestDatabase> m_db;
};

TEST_P(BooksCheckTest, SoundBooksPass)
{
    EXPECT_TRUE(check().isEmpty()) << "empty books: " << listed(check());
    bookSmallShop();
    const QList<BooksFinding> findings = check();
    EXPECT_TRUE(findings.isEmpty()) << listed(findings);
}

// Each fault is planted behind the ledger's back in otherwise sound books.
TEST_P(BooksCheckTest, FindsEachPlantedFault)
{
    struct Case
    {
        const char *name;
        std::vector<QString> plant;
        std::vector<std::pair<Kind, QString>> expected;
    };
    // Each case plants SQL behind the ledger's back and lists every finding it must cause, no
    // more.
    const std::vector<Case> cases = {
        // The month whose value disagrees, and the stock row whose count does.
        {"stock count changed", {"update PdtCount set PdtCount = PdtCount + 5 where PdtCode = 'P0101'"},
         {{Kind::StockValue, "2026年5月"}, {Kind::StockCount, "P0101(P0101)"}}},
        {"stock row deleted", {"delete from PdtCount where PdtCode = 'P0101'"},
         {{Kind::StockValue, "2026年5月"}, {Kind::StockCount, "P0101(P0101)"}}},
        {"stock cost changed", {"update PdtCount set PdtPrice = PdtPrice + 1 where PdtCode = 'P0102'"},
         {{Kind::StockValue, "2026年5月"}}},
        {"month stock value changed", {"update PdtCost set PdtPrice = PdtPrice - 0.5"},
         {{Kind::StockValue, "2026年5月"}}},
        {"month-end balance deleted", {"delete from ShouldIncomeHistory where ClientId = 5"},
         {{Kind::HistoryMissing, "客户 5"}}},
        {"month-end balance changed",
         {"update ShouldIncomeHistory set ShouldIncomeAmount = ShouldIncomeAmount + 3 where SupplierId = 7"},
         {{Kind::HistoryBalance, "供应商 7"}}},
        {"client balance changed", {"update ShouldIncomeAmount set ShouldIncomeAmount = 99 where ClientId = 5"},
         {{Kind::Balance, "客户 5"}}},
        {"supplier balance row deleted", {"delete from ShouldIncomeAmount where SupplierId = 7"},
         {{Kind::Balance, "供应商 7"}}},
        {"movement of a product that does not exist",
         {"insert into PdtLoss (PdtCode, PdtStyleString, PdtCount, PdtPrice, LossDate, OperatorId) "
          "values ('P0999', '', 1, 2, '2026-05-01', 1)"},
         {{Kind::Orphan, "P0999"}}},
        {"product deleted while in stock", {"delete from ProductDefine where PdtCode = 'P0102'"},
         // Its stock row, its purchase and its loss.
         {{Kind::Orphan, "P0102"}, {Kind::Orphan, "P0102"}, {Kind::Orphan, "P0102"}}},
        {"client deleted while named", {"delete from ClientInfo where Id = 5"},
         // The sale, the receipt, the balance and the month-end balance.
         {{Kind::Orphan, "客户 5"}, {Kind::Orphan, "客户 5"}, {Kind::Orphan, "客户 5"}, {Kind::Orphan, "客户 5"}}},
        {"money entry naming a supplier that does not exist",
         {"insert into OtherIncome (IncomeType, IncomeAmount, IncomeDate, ClientId, SupplierId, EmployeeId, "
          "OperatorId) values (19, 8, '2026-05-06', -1, 55, -1, 1)"},
         {{Kind::Orphan, "供应商 55"}}},
        {"sale moved to a client that does not exist", {"update PdtDecRecord set ClientId = 77 where ClientId = 5"},
         // Client 5's figures now lack the sale; client 77's have no rows.
         {{Kind::Balance, "客户 5"},
          {Kind::Balance, "客户 77"},
          {Kind::HistoryMissing, "客户 77"},
          {Kind::HistoryBalance, "客户 5"},
          {Kind::Orphan, "客户 77"}}},
        // Users who left stay named by their old records by design.
        {"operator deleted", {"delete from SysUser where Id = 1", "delete from LoginUser where UserId = 1"}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The old database is released before a fresh one is made, so each case starts from the
        // same sound small shop.
        m_db.reset();
        m_db = std::make_unique<TestDatabase>(GetParam());
        bookSmallShop();
        BaseDao b;
        for (const QString &sql : c.plant)
            b.ExecSql(sql);
        const QList<BooksFinding> findings = check();
        std::vector<std::pair<Kind, QString>> expected = c.expected;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(kindsAndObjects(findings), expected) << listed(findings);
        // Every finding must explain itself and give advice.
        for (const BooksFinding &f : findings) {
            EXPECT_FALSE(f.meaning.isEmpty());
            EXPECT_FALSE(f.advice.isEmpty());
        }
    }
}

TEST_P(BooksCheckTest, FindingsCarryTheFiguresFoundAndExpected)
{
    bookSmallShop();
    // Two plants give three findings: client 5's balance, P0101's count, and the May stock value
    // that the count changes.
    BaseDao().ExecSql("update ShouldIncomeAmount set ShouldIncomeAmount = 99 where ClientId = 5");
    BaseDao().ExecSql("update PdtCount set PdtCount = PdtCount + 2 where PdtCode = 'P0101'");
    const QList<BooksFinding> findings = check();
    ASSERT_EQ(findings.size(), 3) << listed(findings);
    for (const BooksFinding &f : findings) {
        ASSERT_TRUE(f.hasFigures);
        if (f.kind == Kind::StockCount) {
            // 10 bought, 5 sold: 5 pieces, but the row says 7.
            EXPECT_DOUBLE_EQ(f.found, 7);
            EXPECT_DOUBLE_EQ(f.expected, 5);
        } else if (f.kind == Kind::Balance) {
            EXPECT_DOUBLE_EQ(f.found, 99);
            EXPECT_DOUBLE_EQ(f.expected, 20);
            EXPECT_TRUE(f.Line().contains("99.00") && f.Line().contains("20.00")) << f.Line().toStdString();
        } else {
            EXPECT_EQ(f.kind, Kind::StockValue);
            // 5 + 2 of P0101 at 5.00 and 2 of P0102 at 7.50; the month says 40.00.
            EXPECT_DOUBLE_EQ(f.expected, 50);
            EXPECT_DOUBLE_EQ(f.found, 40);
        }
    }
}

// A stock value that disagrees names the product, its code and its style
// for each stock row whose count is not what its movements add up to; a
// count set by a stocktaking adjustment (the value following it) is no
// finding on its own.
TEST_P(BooksCheckTest, AStockValueThatDisagreesNamesTheRowsWhoseCountsDisagree)
{
    BaseDao().InsertRow("ProductDefine", {"PdtCode", "ParentCode", "SortFlg", "Pdt_Name"},
                        {"P0201", "P02", 0, QStringLiteral("T恤")});
    PdtStockDao dao;
    const QDate day(2026, 6, 1);
    // Red gets 10 at 4, and blue gets 5 at 4, then loses 2 to a sale, leaving 3. The stocktaking
    // sets blue to 4, and since the value follows that adjustment, the books stay sound.
    dao.SaveStockChange("P0201", "1:3", QStringLiteral("红色"), 10, 4, day, 1, "", {}, {});
    dao.SaveStockChange("P0201", "1:4", QStringLiteral("蓝色"), 5, 4, day, 1, "", {}, {});
    dao.SaveSale("P0201", "1:4", 2, 9, 0, 18, QStringLiteral("蓝色"), 1, day, 1, -1, "", {}, {});
    const PdtStockDao::Stock blue = dao.ReadStock("P0201", "1:4");
    ASSERT_TRUE(dao.AdjustStock(blue.Id, "P0201", "1:4", QStringLiteral("蓝色"), 4, 4, {}, {}, day));
    EXPECT_TRUE(check().isEmpty()) << listed(check());

    // With red at 12, the value disagrees. Both rows whose counts differ from their movements are
    // named: red as 12 against 10, and blue as 4 against 3.
    BaseDao().ExecSql("update PdtCount set PdtCount = 12 where PdtStyleString = '1:3'");
    const QList<BooksFinding> findings = check();
    EXPECT_EQ(kindsAndObjects(findings),
              (std::vector<std::pair<Kind, QString>>{{Kind::StockValue, QStringLiteral("2026年6月")},
                                                     {Kind::StockCount, QStringLiteral("T恤(P0201) 红色")},
                                                     {Kind::StockCount, QStringLiteral("T恤(P0201) 蓝色")}}))
        << listed(findings);
    for (const BooksFinding &f : findings) {
        if (f.object == QStringLiteral("T恤(P0201) 红色")) {
            EXPECT_DOUBLE_EQ(f.found, 12);
            EXPECT_DOUBLE_EQ(f.expected, 10);
            EXPECT_TRUE(f.Line().startsWith(QStringLiteral("[库存数量] T恤(P0201) 红色:账上 12.00,应为 10.00。")))
                << f.Line().toStdString();
        }
        if (f.object == QStringLiteral("T恤(P0201) 蓝色")) {
            // Adjusted by the stocktaking: told so in the advice.
            EXPECT_TRUE(f.advice.contains(QStringLiteral("库存盘点"))) << f.advice.toStdString();
        }
    }
}

// The check ends its read transaction: the ledger books on the same
// connection right after it, and the next check sees that booking.
TEST_P(BooksCheckTest, LeavesNoTransactionOpen)
{
    bookSmallShop();
    // With client 5's month-end rows gone, the check must report only HistoryMissing.
    BaseDao().ExecSql("delete from ShouldIncomeHistory where ClientId = 5");
    EXPECT_EQ(kindsAndObjects(check()), (std::vector<std::pair<Kind, QString>>{{Kind::HistoryMissing, "客户 5"}}));
    PdtStockDao().SaveSale("P0101", "", 1, 9, 0, 0, "", 1, QDate(2026, 6, 3), 1, 5, "", {}, {});
    // A HistoryBalance finding can only come from the June row written by the sale after the first
    // check, so the second check must see that booking.
    BaseDao().ExecSql("update ShouldIncomeHistory set ShouldIncomeAmount = 0 where ClientId = 5");
    const QList<BooksFinding> after = check();
    EXPECT_EQ(kindsAndObjects(after), (std::vector<std::pair<Kind, QString>>{{Kind::HistoryMissing, "客户 5"},
                                                                              {Kind::HistoryBalance, "客户 5"}}))
        << listed(after);
}

TEST_P(BooksCheckTest, PassesOnBooksOfRandomMovements)
{
    for (const char *code : {"P0101", "P0102", "P0201"})
        addProduct(code);
    addParties({0, 1, 2, 3}, {1, 2});
    RandomBooks books(GetParam() == Engine::SQLite ? 17 : 23);
    PdtStockDao dao;
    const QDate first(2026, 1, 1);
    for (int i = 0; i < 300; ++i) {
        // Mostly forward in time, now and then back-dated into an earlier month.
        const int day = books.uniform(0, 4) == 0 ? books.uniform(0, i / 2) : i / 2;
        books.BookOne(dao, first.addDays(day));
    }
    const QList<BooksFinding> findings = check();
    EXPECT_TRUE(findings.isEmpty()) << listed(findings);

    // 100 more pieces of the first stock row priced above 1 changes the value by more than 100,
    // far beyond any cent of rounding, so exactly one count and one value finding follow.
    BaseDao().ExecSql("update PdtCount set PdtCount = PdtCount + 100 where Id = (select min(Id) from PdtCount "
                      "where PdtPrice > 1)");
    const std::vector<std::pair<Kind, QString>> after = kindsAndObjects(check());
    ASSERT_EQ(after.size(), 2) << listed(check());
    EXPECT_EQ(after[0].first, Kind::StockValue);
    EXPECT_EQ(after[1].first, Kind::StockCount);
}

// The engine's own check of embedded books, on a connection that only reads.
TEST(BooksCheckStorage, FindsADamagedIndexOfEmbeddedBooks)
{
    TestDatabase tdb(Engine::SQLite);
    addProduct("P0101");
    PdtStockDao().SaveStockChange("P0101", "", "", 5, 2, QDate(2026, 5, 1), 1, "", {}, {});
    PdtStockDao().SaveLoss("P0101", "", 1, QDate(2026, 5, 2), 1, "", {}, {});
    ASSERT_TRUE(isSound(tdb));
    {
        // The index of the losses is pointed at the pages of another index.
        sqlite3 *raw = nullptr;
        // The damage is done through a raw connection to the file, outside the application's
        // connections.
        ASSERT_EQ(sqlite3_open(tdb.location().toUtf8().constData(), &raw), SQLITE_OK);
        // Writable schema points the losses index at the root page of the PdtChange index, so its
        // pages no longer match its table.
        const char *damage = "PRAGMA writable_schema=ON; update sqlite_master set rootpage = (select rootpage from "
                             "sqlite_master where name = 'ix_PdtChange_Date') where name = 'ix_PdtLoss_Date';";
        EXPECT_EQ(sqlite3_exec(raw, damage, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(raw);
        sqlite3_close(raw);
    }
    QList<BooksFinding> findings;
    {
        // The database handle is scoped so that it is gone before the named connection is
        // released.
        QSqlDatabase db = DbConnector::OpenForReading(DbLocation::File(tdb.location()), QString(), "damaged");
        findings = BooksCheck::Run(db);
    }
    ReleaseConnection("damaged");
    ASSERT_FALSE(findings.isEmpty());
    bool namesTheIndex = false;
    // Each finding must be an integrity finding about the database file on a single line, and at
    // least one must name the damaged index.
    for (const BooksFinding &f : findings) {
        EXPECT_EQ(f.kind, Kind::Integrity) << f.Line().toStdString();
        EXPECT_EQ(f.object, QStringLiteral("数据库文件"));
        EXPECT_FALSE(f.Line().contains('\n'));
        namesTheIndex = namesTheIndex || f.meaning.contains("ix_PdtLoss_Date");
    }
    EXPECT_TRUE(namesTheIndex) << listed(findings);
}

INSTANTIATE_TEST_SUITE_P(Engines, BooksCheckTest, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         [](const auto &info) { return TestDatabase::EngineName(info.param).toStdString(); });

} // namespace

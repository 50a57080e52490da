#include "PdtDefineInfo.h"
#include "PdtStockDao.h"
#include "RecordQueryKit.h"
#include "StyleTexts.h"
#include "TestDatabase.h"

#include <QRegularExpression>
#include <map>
#include <optional>
#include <gtest/gtest.h>

namespace {

using Engine = SqlDialect::Engine;
using namespace RecordQueryKit;

ProductNodeFilter category(const QString &code)
{
    return {code, true, {}};
}

// The books of the edge cases: two clients (5, 6), two suppliers (7, 8), a
// user (9) and a tree where P100 shares the prefix of P10 but is not under it:
//   P10 上衣: P1001 T恤 (colour 1: values 3, 4, 30; size 2: values 7, 8),
//             P1002 衬衫, P1003 外套: P100301 夹克
//   P100 鞋:  P10001 跑鞋
class RecordQueriesTest : public ::testing::TestWithParam<Engine>
{
protected:
    void SetUp() override
    {
        LUMORA_SKIP_WITHOUT_ENGINE(GetParam());
        m_db = std::make_unique<TestDatabase>(GetParam());
        BaseDao b;
        b.InsertRow("ClientInfo", {"Id", "ClientName"}, {5, "王小姐"});
        b.InsertRow("ClientInfo", {"Id", "ClientName"}, {6, "李先生"});
        b.InsertRow("SupplierInfo", {"Id", "SupplierName"}, {7, "义乌工厂"});
        b.InsertRow("SupplierInfo", {"Id", "SupplierName"}, {8, "广州批发"});
        b.InsertRow("SysUser", {"Id", "UserName"}, {9, "老板"});
        node(b, "P10", "P", true, "上衣");
        node(b, "P1001", "P10", false, "T恤");
        node(b, "P1002", "P10", false, "衬衫");
        node(b, "P1003", "P10", true, "外套");
        node(b, "P100301", "P1003", false, "夹克");
        node(b, "P100", "P", true, "鞋");
        node(b, "P10001", "P100", false, "跑鞋");
    }

    static void node(BaseDao &b, const QString &code, const QString &parent, bool isCategory, const QString &name)
    {
        b.InsertRow("ProductDefine", {"PdtCode", "ParentCode", "SortFlg", "Pdt_Name", "Pdt_FullName"},
                    {code, parent, isCategory ? 1 : 0, name, name});
    }

    // Books one movement of kind `t` for the party (client or supplier id,
    // -1 for none) at count 2, price 10 and no extra cost.
    void book(Trade t, const QString &code, const QString &style, const QDate &date, int party = -1)
    {
        PdtStockDao ledger;
        const int supplier = party == -1 ? 7 : party;
        switch (t) {
        case Trade::Purchase:
            ledger.SavePurchase(code, style, 2, 10, 0, 20, style, supplier, 9, date, "", {}, {});
            break;
        case Trade::SupplierReturn:
            ledger.SaveSupplierReturn(code, style, 2, 10, 0, 20, style, supplier, 9, date, "", {}, {});
            break;
        case Trade::Sale:
            ledger.SaveSale(code, style, 2, 10, 0, 20, style, 9, date, 1, party, "", {}, {});
            break;
        case Trade::ClientReturn:
            ledger.SaveClientReturn(code, style, 2, 10, 0, 20, style, 9, date, 1, party, "", {}, {});
            break;
        }
    }

    static qint64 lastId(const TradeShape &t)
    {
        DbRows q = BaseDao().Select(QStringLiteral("select max(Id) from %1").arg(QString::fromUtf8(t.table)));
        return q.next() ? q.value(0).toLongLong() : -1;
    }

    // The stored value of one column of one record.
    static QVariant stored(const char *table, const char *column, qint64 id)
    {
        DbRows q = BaseDao().Select(QStringLiteral("select %1 from %2 where Id = %3")
                                        .arg(QString::fromUtf8(column), QString::fromUtf8(table))
                                        .arg(id));
        return q.next() ? q.value(0) : QVariant();
    }

    std::unique_ptr<TestDatabase> m_db;
};

// One record of each kind, every column in its place; the sum row has the
// same columns.
TEST_P(RecordQueriesTest, EachQueryShowsItsColumnsInOrder)
{
    const QDate day(2024, 3, 5);
    PdtStockDao ledger;
    ledger.SavePurchase("P1001", "1:3,2:7", 10, 5, 2, 40, "红 M", 7, 9, day, "首批", {}, {});
    ledger.SaveSupplierReturn("P1001", "1:3,2:7", 2, 6, 1, 5, "红 M", 7, 9, day, "有瑕疵", {}, {});
    ledger.SaveSale("P1001", "1:3,2:7", 3, 20, 1, 50, "红 M", 9, day, 1, 5, "老客户", {}, {});
    ledger.SaveClientReturn("P1001", "1:3,2:7", 1, 20, 0.5, 15, "红 M", 9, day, 2, 6, "尺码不合", {}, {});
    const QString saleProfit = cell(stored("PdtDecRecord", "PdtProfit", 1));
    const QString returnProfit = cell(stored("ClientPdtReturn", "PdtProfit", 1));
    const ProductNodeFilter tshirtAnyStyle{"P1001", false, {}};

    struct Case
    {
        Trade trade;
        QStringList record;   // without the Id
        QStringList sum;
    };
    const Case cases[] = {
        {Trade::Purchase,
         {"2024-03-05", "P1001", "T恤", "红 M", "10", "5", "2", "52", "40", "12", "义乌工厂", "老板", "首批", "0"},
         {"合计", "", "", "", "10", "0", "2", "52", "40", "12", "", "", "", "1", "0"}},
        // Average cost 5.2 when returned: (6 − 5.2) × 2 − 1 = 0.6, not 2 × 6 − 1.
        {Trade::SupplierReturn,
         {"2024-03-05", "P1001", "T恤", "红 M", "2", "6", "1", "0.6", "5", "6", "义乌工厂", "老板", "有瑕疵", "0"},
         {"合计", "", "", "", "2", "0", "1", "0.6", "5", "6", "", "", "", "1", "0"}},
        {Trade::Sale,
         {"2024-03-05", "P1001", "T恤", "红 M", "3", "20", "60", "1", saleProfit, "50", "9", "王小姐", "淘宝网",
          "老板", "老客户", "0"},
         {"合计", "", "", "", "3", "0", "60", "1", saleProfit, "50", "9", "", "", "", "", "1", "0"}},
        {Trade::ClientReturn,
         {"2024-03-05", "P1001", "T恤", "红 M", "1", "20", "20", "0.5", returnProfit, "15", "5.5", "李先生",
          "拍拍网", "老板", "尺码不合", "0"},
         {"合计", "", "", "", "1", "0", "20", "0.5", returnProfit, "15", "5.5", "", "", "", "", "1", "0"}},
    };
    for (const Case &c : cases) {
        const TradeShape &shape = kTrades[int(c.trade)];
        SCOPED_TRACE(shape.name);
        const QList<Row> result = rows(querySql(c.trade, tshirtAnyStyle, day, day));
        ASSERT_EQ(result.size(), 2);
        ASSERT_EQ(result[0].size(), shape.columns);
        QStringList record = cells(result[0]);
        EXPECT_EQ(record.takeLast(), QString::number(lastId(shape)));
        EXPECT_EQ(record, c.record);
        EXPECT_EQ(cells(result[1]), c.sum);
    }
}

// "所有的" lists every party's records, sales to ordinary clients (-1) with
// an empty client name; a chosen party only its own.
TEST_P(RecordQueriesTest, APartyNarrowsTheListAndAllPartiesIncludeOrdinaryClients)
{
    const QDate day(2024, 4, 1);
    book(Trade::Sale, "P1002", "", day, 5);
    book(Trade::Sale, "P1002", "", day, -1);
    book(Trade::Sale, "P1002", "", day, 6);
    book(Trade::Purchase, "P1002", "", day, 7);
    book(Trade::Purchase, "P1002", "", day, 8);

    struct Case
    {
        Trade trade;
        int party;
        QStringList names;   // newest first
    };
    const Case cases[] = {
        {Trade::Sale, -1, {"李先生", "", "王小姐"}},
        {Trade::Sale, 5, {"王小姐"}},
        {Trade::Sale, 6, {"李先生"}},
        {Trade::Purchase, -1, {"广州批发", "义乌工厂"}},
        {Trade::Purchase, 8, {"广州批发"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.party);
        const int nameColumn = c.trade == Trade::Sale ? 11 : 10;
        QStringList names;
        for (const Row &r : rows(querySql(c.trade, category("P"), day, day, c.party)))
            if (!isSum(r))
                names << r[nameColumn].toString();
        EXPECT_EQ(names, c.names);
    }
    // The ordinary client's name is an empty text, not missing.
    const QList<Row> all = rows(querySql(Trade::Sale, category("P"), day, day, -1));
    ASSERT_EQ(all.size(), 4);
    EXPECT_FALSE(all[1][11].isNull());
}

// A category lists the records of every product below it, at any depth, and
// nothing of a category that merely shares its code's beginning.
TEST_P(RecordQueriesTest, ACategoryListsExactlyItsSubtree)
{
    const QDate day(2024, 4, 2);
    for (const TradeShape &t : kTrades) {
        SCOPED_TRACE(t.name);
        std::map<QString, qint64> idOfProduct;
        for (const char *code : {"P1001", "P1002", "P100301", "P10001"}) {
            book(t.trade, QString::fromUtf8(code), "", day);
            idOfProduct[QString::fromUtf8(code)] = lastId(t);
        }
        const auto ids = [&](std::initializer_list<const char *> codes) {
            QList<qint64> out;
            for (const char *code : codes)
                out << idOfProduct.at(QString::fromUtf8(code));
            return newestFirst(out);
        };
        EXPECT_EQ(recordIds(rows(querySql(t.trade, category("P10"), day, day))), ids({"P1001", "P1002", "P100301"}));
        EXPECT_EQ(recordIds(rows(querySql(t.trade, category("P1003"), day, day))), ids({"P100301"}));
        EXPECT_EQ(recordIds(rows(querySql(t.trade, category("P100"), day, day))), ids({"P10001"}));
        EXPECT_EQ(recordIds(rows(querySql(t.trade, category("P"), day, day))),
                  ids({"P1001", "P1002", "P100301", "P10001"}));
        const ProductNodeFilter shoe{"P10001", false, {}};
        EXPECT_EQ(recordIds(rows(querySql(t.trade, shoe, day, day))), ids({"P10001"}));
    }
}

// A product with "不限" in every group lists all its styles; a chosen value
// lists only its own (value 3 never catches value 30).
TEST_P(RecordQueriesTest, StyleValuesNarrowAProduct)
{
    const QDate day(2024, 4, 3);
    PdtDefineInfo tshirt;
    tshirt.PdtCode = "P1001";
    tshirt.Pdt_Name = "T恤";
    tshirt.Styles = {{"", "颜色", 1}, {"", "尺码", 2}};
    const StyleAttrInfo red{3, "红"}, blue{4, "蓝"}, pink{30, "粉"}, m{7, "M"};
    const auto filter = [&](std::optional<StyleAttrInfo> colour, std::optional<StyleAttrInfo> size) {
        const StyleSelection chosen{{tshirt.Styles[0], colour}, {tshirt.Styles[1], size}};
        return tshirt.Filter(StyleTexts::StylePattern(chosen));
    };
    for (const TradeShape &t : kTrades) {
        SCOPED_TRACE(t.name);
        std::map<QString, qint64> idOfStyle;
        for (const char *style : {"1:3,2:7", "1:3,2:8", "1:4,2:7", "1:30,2:7"}) {
            book(t.trade, "P1001", QString::fromUtf8(style), day);
            idOfStyle[QString::fromUtf8(style)] = lastId(t);
        }
        book(t.trade, "P1002", "", day);   // another product, never listed
        const auto ids = [&](std::initializer_list<const char *> styles) {
            QList<qint64> out;
            for (const char *style : styles)
                out << idOfStyle.at(QString::fromUtf8(style));
            return newestFirst(out);
        };
        const auto listed = [&](const ProductNodeFilter &node) {
            return recordIds(rows(querySql(t.trade, node, day, day)));
        };
        EXPECT_EQ(listed(filter({}, {})), ids({"1:3,2:7", "1:3,2:8", "1:4,2:7", "1:30,2:7"}));
        EXPECT_EQ(listed(filter(red, {})), ids({"1:3,2:7", "1:3,2:8"}));
        EXPECT_EQ(listed(filter({}, m)), ids({"1:3,2:7", "1:4,2:7", "1:30,2:7"}));
        EXPECT_EQ(listed(filter(red, m)), ids({"1:3,2:7"}));
        EXPECT_EQ(listed(filter(pink, {})), ids({"1:30,2:7"}));
        EXPECT_EQ(listed(filter(blue, StyleAttrInfo{8, "L"})), QList<qint64>());
    }
}

// A period without records shows the sum row alone, with 0 in every summed
// column; records just outside the period (the day before, the day after)
// stay out.
TEST_P(RecordQueriesTest, AnEmptyPeriodShowsOnlyTheSumRowWithZeros)
{
    for (const TradeShape &t : kTrades) {
        SCOPED_TRACE(t.name);
        book(t.trade, "P1001", "", QDate(2024, 5, 9));
        book(t.trade, "P1001", "", QDate(2024, 5, 12));
        const QString sql = querySql(t.trade, category("P"), QDate(2024, 5, 10), QDate(2024, 5, 11));
        const QList<Row> result = rows(sql);
        ASSERT_EQ(result.size(), 1);
        ASSERT_EQ(result[0].size(), t.columns);
        EXPECT_EQ(result[0][0].toString(), QStringLiteral("合计"));
        EXPECT_TRUE(isSum(result[0]));
        EXPECT_EQ(idOf(result[0]), 0);
        for (int c : t.summed) {
            EXPECT_FALSE(result[0][c].isNull()) << "column " << c;
            EXPECT_EQ(result[0][c].toDouble(), 0) << "column " << c;
        }
        // Both ends of a period are whole days.
        EXPECT_EQ(recordIds(rows(querySql(t.trade, category("P"), QDate(2024, 5, 9), QDate(2024, 5, 12)))).size(), 2);
    }
}

// The profit or loss of a return to a supplier is the one stored at booking
// (against the average cost of that day), summed as such.
TEST_P(RecordQueriesTest, SupplierReturnsShowTheStoredProfit)
{
    PdtStockDao ledger;
    ledger.SavePurchase("P1002", "", 10, 5, 0, 50, "", 7, 9, QDate(2024, 6, 1), "", {}, {});
    ledger.SaveSupplierReturn("P1002", "", 2, 4, 1, 0, "", 7, 9, QDate(2024, 6, 2), "", {}, {});   // (4−5)×2−1 = −3
    ledger.SavePurchase("P1002", "", 8, 8, 0, 64, "", 7, 9, QDate(2024, 6, 3), "", {}, {});   // cost 6.5 then
    ledger.SaveSupplierReturn("P1002", "", 4, 7, 0, 0, "", 7, 9, QDate(2024, 6, 4), "", {}, {});  // (7−6.5)×4 = 2
    const QList<Row> result = rows(querySql(Trade::SupplierReturn, category("P10"), QDate(2024, 6, 1),
                                            QDate(2024, 6, 30)));
    ASSERT_EQ(result.size(), 3);
    for (int i : {0, 1})
        EXPECT_DOUBLE_EQ(result[i][7].toDouble(),
                         stored("SupplierPdtReturn", "Profit", idOf(result[i])).toDouble());
    EXPECT_DOUBLE_EQ(result[0][7].toDouble(), 2);
    EXPECT_DOUBLE_EQ(result[1][7].toDouble(), -3);
    EXPECT_DOUBLE_EQ(result[2][7].toDouble(), -1);
}

// Every record query reaches its movement table through an index that
// bounds the date (a month of a long history is one short range), whether it
// covers the whole catalogue, a category, a product's style or one party.
TEST_P(RecordQueriesTest, AMonthIsReadThroughAnIndexOnTheDate)
{
    const bool sqlite = GetParam() == Engine::SQLite;
    BaseDao b;
    if (!sqlite) {
        // Years of one product's style before the month, so that the server
        // weighs its indexes as in a long history instead of a handful of rows.
        for (const TradeShape &t : kTrades)
            b.ExecSql(QStringLiteral("insert into %1 (%2, PdtCode, PdtStyleString) select date '2020-01-01' + n, "
                                     "'P1001', '1:3,2:5' from generate_series(0, 1500) n")
                          .arg(QString::fromUtf8(t.table), QString::fromUtf8(t.date)));
        b.ExecSql("ANALYZE");
        b.ExecSql("SET enable_seqscan = off");   // otherwise tiny tables are read whole
    }
    const QDate begin(2024, 5, 1), end(2024, 5, 31);
    struct Case
    {
        QString name;
        QString sql;
        QString table;
        QString date;
    };
    QList<Case> cases;
    const ProductNodeFilter nodes[] = {category("P"), category("P10"), {"P1001", false, "1:3,2:%"}};
    for (const TradeShape &t : kTrades)
        for (const ProductNodeFilter &node : nodes)
            for (int party : {-1, 7})
                cases << Case{QStringLiteral("%1 %2 %3").arg(QString::fromUtf8(t.name), node.code).arg(party),
                              querySql(t.trade, node, begin, end, party), QString::fromUtf8(t.table),
                              QString::fromUtf8(t.date)};
    PdtStockDao ledger;
    cases << Case{"losses", ledger.LossQuery(begin, end), "PdtLoss", "LossDate"}
          << Case{"imports", ledger.ImportQuery(begin, end), "PdtChange", "ChangeDate"}
          << Case{"transfers out", ledger.ExportQuery(begin, end), "PdtChange", "ChangeDate"};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        QStringList plan;
        for (const Row &r : rows((sqlite ? "EXPLAIN QUERY PLAN " : "EXPLAIN ") + c.sql))
            plan << (sqlite ? r[3] : r[0]).toString();
        const QString text = plan.join('\n');
        if (sqlite) {
            // "SEARCH a USING INDEX ix_... (PdtCode=? AND DecDate>? AND DecDate<?)"
            const QStringList reads = plan.filter(QRegularExpression("^(SCAN|SEARCH) a\\b"));
            EXPECT_EQ(reads.size(), 1) << text.toStdString();   // once, for the records and the sum row
            for (const QString &read : reads)
                EXPECT_TRUE(read.startsWith("SEARCH a USING") && read.contains(c.date + ">?")
                            && read.contains(c.date + "<?"))
                    << read.toStdString();
        } else {
            const QString table = c.table.toLower();
            EXPECT_FALSE(text.contains("Seq Scan on " + table)) << text.toStdString();
            const QRegularExpression dated("Index Cond: .*\\b" + c.date.toLower() + " >= '2024-05-01'::date\\) AND \\("
                                           + c.date.toLower() + " < '2024-06-01'::date\\)");
            EXPECT_GE(plan.filter(dated).size(), 1) << text.toStdString();
        }
    }
    if (!sqlite)
        b.ExecSql("RESET enable_seqscan");
}

INSTANTIATE_TEST_SUITE_P(Engines, RecordQueriesTest, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         [](const auto &info) { return TestDatabase::EngineName(info.param).toStdString(); });

} // namespace

// Taking back a saved entry: for every kind of entry, booking it and then
// its reversal leaves the books as they were before the pair, and the
// statements of the period net the pair to zero.

#include "BaseDao.h"
#include "BooksCheck.h"
#include "FinanceDao.h"
#include "NumberFormat.h"
#include "PdtStockDao.h"
#include "StatisticsDao.h"
#include "TestDatabase.h"

#include <QMap>
#include <QSqlRecord>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>

namespace {

using Engine = SqlDialect::Engine;

const QDate feb{2024, 2, 5};
const QDate march{2024, 3, 10};
const QDate april{2024, 4, 2};

double number(const QString &sql)
{
    DbRows q = BaseDao().Select(sql);
    return q.next() ? q.value(0).toDouble() : 0;
}

qint64 lastId(const QString &table)
{
    return qint64(number(QStringLiteral("select max(Id) from %1").arg(table)));
}

// The books as the tests compare them: stock count and value per stock row,
// balances, each party's month-end balance and the month stock value for
// February to April (the latest row at or before each month).
struct Books
{
    QMap<QString, double> count;
    QMap<QString, double> value;
    QMap<QString, double> balance;
    QMap<QString, double> monthEnd;
    QMap<int, double> monthValue;

    static Books Read()
    {
        Books b;
        BaseDao dao;
        DbRows s = dao.Select("select PdtCode, PdtStyleString, PdtCount, PdtPrice from PdtCount");
        while (s.next()) {
            const QString key = s.value(0).toString() + '|' + s.value(1).toString();
            b.count[key] = s.value(2).toDouble();
            b.value[key] = s.value(2).toDouble() * s.value(3).toDouble();
        }
        DbRows a = dao.Select("select ClientId, SupplierId, ShouldIncomeAmount from ShouldIncomeAmount");
        while (a.next())
            b.balance[a.value(0).toString() + '/' + a.value(1).toString()] = a.value(2).toDouble();
        for (int month = 2; month <= 4; ++month) {
            const int key = 2024 * 100 + month;
            DbRows h = dao.Select(QStringLiteral(
                "select ClientId, SupplierId, ShouldIncomeAmount, ShouldIncomeYear * 100 + ShouldIncomeMonth "
                "from ShouldIncomeHistory where ShouldIncomeYear * 100 + ShouldIncomeMonth <= %1 "
                "order by ShouldIncomeYear, ShouldIncomeMonth").arg(key));
            while (h.next())
                b.monthEnd[QStringLiteral("%1/%2@%3").arg(h.value(0).toString(), h.value(1).toString()).arg(month)] =
                    h.value(2).toDouble();
            b.monthValue[month] = number(QStringLiteral("select PdtPrice from PdtCost where CostYear * 100 + CostMonth "
                                                        "<= %1 order by CostYear desc, CostMonth desc limit 1")
                                             .arg(key));
        }
        return b;
    }
};

// Equal figures, a key missing on one side standing for 0.
void expectSameFigures(const QMap<QString, double> &before, const QMap<QString, double> &after, double within = 0)
{
    QStringList keys = before.keys() + after.keys();
    keys.removeDuplicates();
    for (const QString &k : keys)
        EXPECT_NEAR(after.value(k), before.value(k), within) << k.toStdString();
}

// A sale's or a return's unit cost follows from its profit, booked to the
// cent: the value taken back is the original's within half a cent. The month
// value is booked to the cent at each movement: one more half cent.
constexpr double kValueCents = 0.005 + 1e-6;
constexpr double kMonthCents = 0.01 + 1e-6;

void expectSameBooks(const Books &before, const Books &after)
{
    EXPECT_EQ(after.count, before.count);
    expectSameFigures(before.value, after.value, kValueCents);
    expectSameFigures(before.balance, after.balance);
    for (auto it = before.monthValue.cbegin(); it != before.monthValue.cend(); ++it)
        EXPECT_NEAR(after.monthValue[it.key()], it.value(), kMonthCents) << "month " << it.key();
}

// The statements of March and of 2024: every record query's sum row, the
// money queries, the account histories, the profit table and the year
// summary, as numbers (texts left out).
QList<double> statementFigures()
{
    const ProductNodeFilter p0101{"P0101", false, {}};
    const ProductNodeFilter p0102{"P0102", false, {}};
    const QDate first(2024, 3, 1), last(2024, 3, 31);
    FinanceDao f;
    PdtStockDao s;
    const auto sumRow = [](const QString &sql) {
        DbRows q = BaseDao().Select(sql);
        QList<QVariant> row;
        while (q.next()) {
            row.clear();
            for (int i = 0; i < q.record().count(); ++i)
                row << q.value(i);
        }
        return row;
    };
    QList<QList<QVariant>> rows;
    for (const ProductNodeFilter &node : {p0101, p0102}) {
        rows << sumRow(f.GetPurchaseQuerySql(node, first, last, -1)) << sumRow(f.GetSupplierReturnQuerySql(node, first, last))
             << sumRow(f.GetSaleQuerySql(node, first, last, -1)) << sumRow(f.GetClientReturnQuerySql(node, first, last));
    }
    rows << sumRow(s.LossQuery(first, last)) << sumRow(s.ImportQuery(first, last)) << sumRow(s.ExportQuery(first, last));
    for (StatMode mode : {StatMode::PerRecord, StatMode::PerMonth}) {
        rows << sumRow(f.GetIncomeQuerySql(first, last, mode)) << sumRow(f.GetExpenseQuerySql(first, last, mode))
             << sumRow(f.GetReceivableSql(first, last, mode)) << sumRow(f.GetPayableSql(first, last, mode));
    }
    rows << sumRow(f.GetClientAccountSql(3)) << sumRow(f.GetSupplierAccountSql(2));
    for (const QString &sql : {StatisticsDao().GetProfitTableSql(2024), f.GetYearSummarySql(2024)}) {
        DbRows q = BaseDao().Select(sql);
        while (q.next()) {
            QList<QVariant> row;
            for (int i = 0; i < q.record().count(); ++i)
                row << q.value(i);
            rows << row;
        }
    }
    QList<double> figures;
    for (const auto &row : rows)
        for (const QVariant &v : row) {
            bool ok = false;
            const double d = v.toDouble(&ok);
            if (ok && v.typeId() != QMetaType::QString)
                figures << d;
        }
    return figures;
}

// One kind of entry: how it is booked on a day and where it lands.
struct EntryCase
{
    const char *name;
    EntryKind kind;
    std::function<void(PdtStockDao &, const QDate &)> book;
};

const EntryCase kCases[] = {
    {"purchase", EntryKind::Purchase,
     [](PdtStockDao &d, const QDate &day) { d.SavePurchase("P0101", "1:3", 7, 8.17, 2.3, 20, "红", 2, 1, day, "", {}, {}); }},
    {"supplier return", EntryKind::SupplierReturn,
     [](PdtStockDao &d, const QDate &day) { d.SaveSupplierReturn("P0101", "1:3", 4, 7, 0.5, 10, "红", 2, 1, day, "", {}, {}); }},
    {"sale", EntryKind::Sale,
     [](PdtStockDao &d, const QDate &day) { d.SaveSale("P0101", "1:3", 5, 11.9, 1, 30, "红", 1, day, 1, 3, "", {}, {}); }},
    {"sale to an ordinary client", EntryKind::Sale,
     [](PdtStockDao &d, const QDate &day) { d.SaveSale("P0101", "1:3", 3, 10.01, 0, 30.03, "红", 1, day, 1, -1, "", {}, {}); }},
    {"client return", EntryKind::ClientReturn,
     [](PdtStockDao &d, const QDate &day) { d.SaveClientReturn("P0101", "1:3", 2, 12, 0.8, 5, "红", 1, day, 1, 3, "", {}, {}); }},
    {"loss", EntryKind::Loss, [](PdtStockDao &d, const QDate &day) { d.SaveLoss("P0101", "1:3", 3, day, 1, "", {}, {}); }},
    {"import", EntryKind::StockChange,
     [](PdtStockDao &d, const QDate &day) { d.SaveStockChange("P0102", "", "", 6, 4.21, day, 1, "", {}, {}); }},
    {"transfer-out", EntryKind::StockChange,
     [](PdtStockDao &d, const QDate &day) { d.SaveStockChange("P0101", "1:3", "红", -4, std::nullopt, day, 1, "", {}, {}); }},
    {"other income", EntryKind::Money, [](PdtStockDao &d, const QDate &day) { d.SaveOtherIncome(day, 19, 25.5, -1, -1, -1, 1, ""); }},
    {"expense", EntryKind::Money, [](PdtStockDao &d, const QDate &day) { d.SaveOtherIncome(day, 6, -13.2, -1, -1, -1, 1, ""); }},
    {"payment received from a client", EntryKind::Money,
     [](PdtStockDao &d, const QDate &day) { d.SaveOtherIncome(day, 42, 8, 3, -1, -1, 1, ""); }},
    {"payment to a supplier", EntryKind::Money,
     [](PdtStockDao &d, const QDate &day) { d.SaveOtherIncome(day, 40, -20, -1, 2, -1, 1, ""); }},
};

class ReversalTest : public ::testing::TestWithParam<Engine>
{
protected:
    void SetUp() override
    {
        LUMORA_SKIP_WITHOUT_ENGINE(GetParam());
        m_db = std::make_unique<TestDatabase>(GetParam());
        ledger = PdtStockDao();
        BaseDao b;
        for (int id = 1; id <= 3; ++id)
            b.InsertRow("ClientInfo", {"Id", "ClientName"}, {id, QStringLiteral("客户%1").arg(id)});
        for (int id = 1; id <= 2; ++id)
            b.InsertRow("SupplierInfo", {"Id", "SupplierName"}, {id, QStringLiteral("供应商%1").arg(id)});
        for (const char *code : {"P0101", "P0102"})
            b.InsertRow("ProductDefine", {"PdtCode", "ParentCode", "SortFlg", "Pdt_Name"}, {code, "P01", 0, code});
        // February: stock of both products at uneven costs, open balances.
        ledger.SavePurchase("P0101", "1:3", 20, 7.33, 1.5, 50, "红", 2, 1, feb, "", {}, {});
        ledger.SaveSale("P0101", "1:3", 3, 12, 0, 10, "红", 1, feb.addDays(1), 1, 3, "", {}, {});
        ledger.SavePurchase("P0102", "", 10, 3, 0, 30, "", 1, 1, feb.addDays(2), "", {}, {});
    }
    void TearDown() override
    {
        ledger = PdtStockDao(QSqlDatabase());
        m_db.reset();
    }

    PdtStockDao ledger;
    std::unique_ptr<TestDatabase> m_db;
};

TEST_P(ReversalTest, EachKindOfEntryAndItsReversalLeaveTheBooksAsBefore)
{
    for (const EntryCase &c : kCases) {
        SCOPED_TRACE(c.name);
        const Books before = Books::Read();
        const QList<double> statements = statementFigures();
        c.book(ledger, march);
        const qint64 original = lastId(ReversalClauses::TableOf(c.kind));

        const PdtStockDao::ReversalPreview preview = ledger.PreviewReversal(c.kind, original, march);
        ASSERT_TRUE(preview.CanReverse()) << preview.refusal.toStdString();
        const Books entered = Books::Read();
        QString refusal;
        const qint64 reversal = ledger.Reverse(c.kind, original, march, QStringLiteral("数量打错"), 4, &refusal);
        ASSERT_GT(reversal, original) << refusal.toStdString();
        const Books after = Books::Read();
        expectSameBooks(before, after);
        expectSameFigures(before.monthEnd, after.monthEnd);

        // The preview told what the reversal did.
        if (preview.movesStock) {
            const QString key = preview.code + '|' + preview.style;
            EXPECT_EQ(preview.countBefore, entered.count[key]);
            EXPECT_EQ(preview.countAfter, after.count[key]);
            EXPECT_NEAR(preview.countAfter * preview.priceAfter, after.value[key], 1e-6);
            EXPECT_NEAR(preview.monthValueChange, after.monthValue[3] - entered.monthValue[3], 1e-6);
        }
        if (preview.hasParty) {
            const QString key = QStringLiteral("%1/%2").arg(preview.clientId).arg(preview.supplierId);
            EXPECT_EQ(preview.balanceBefore, entered.balance[key]);
            EXPECT_EQ(preview.balanceAfter, after.balance[key]);
            EXPECT_NE(preview.balanceBefore, preview.balanceAfter);
        }

        // The statements of the month net the pair to zero.
        const QList<double> figures = statementFigures();
        ASSERT_EQ(figures.size(), statements.size());
        for (int i = 0; i < figures.size(); ++i)
            EXPECT_NEAR(figures[i], statements[i], 1e-6) << "figure " << i;
        EXPECT_EQ(number(QStringLiteral("select count(*) from EntryReversal where Kind = %1 and OriginalId = %2 and "
                                        "ReversalId = %3 and Reason = '数量打错' and OperatorId = 4")
                             .arg(int(c.kind))
                             .arg(original)
                             .arg(reversal)),
                  1);
        EXPECT_TRUE(BooksCheck::Run(m_db->db()).isEmpty());
    }
}

// Dated in a later month, the reversal moves that month and the months after
// it: the balances, counts and the months from then on are those before the
// entry, and the books stay sound.
TEST_P(ReversalTest, AReversalInALaterMonthRestoresTheBooksFromItsMonthOn)
{
    for (const EntryCase &c : kCases) {
        SCOPED_TRACE(c.name);
        const Books before = Books::Read();
        c.book(ledger, march);
        const qint64 original = lastId(ReversalClauses::TableOf(c.kind));
        ASSERT_GT(ledger.Reverse(c.kind, original, april, QStringLiteral("退回"), 1), 0);
        const Books after = Books::Read();
        EXPECT_EQ(after.count, before.count);
        expectSameFigures(before.value, after.value, kValueCents);
        expectSameFigures(before.balance, after.balance);
        EXPECT_NEAR(after.monthValue[4], before.monthValue[4], kMonthCents);
        for (auto it = after.monthEnd.cbegin(); it != after.monthEnd.cend(); ++it)
            if (it.key().endsWith(QLatin1String("@4"))) {
                EXPECT_DOUBLE_EQ(it.value(), before.monthEnd.value(it.key())) << it.key().toStdString();
            }
        EXPECT_TRUE(BooksCheck::Run(m_db->db()).isEmpty());
    }
}

// Whatever the ledger refuses, it writes nothing.
TEST_P(ReversalTest, ReversalsThatCannotBeExactAreRefusedAndWriteNothing)
{
    ledger.SavePurchase("P0102", "", 5, 4, 0, 20, "", 1, 1, march, "", {}, {});
    const qint64 purchase = lastId("PdtIncRecord");
    ledger.SaveSale("P0102", "", 5, 9, 0, 0, "", 1, march, 1, 3, "", {}, {});
    const qint64 sale = lastId("PdtDecRecord");
    const qint64 reversedSale = ledger.Reverse(EntryKind::Sale, sale, march, QStringLiteral("错了"), 1);
    ASSERT_GT(reversedSale, 0);
    ledger.SaveSale("P0102", "", 12, 9, 0, 0, "", 1, march, 1, 3, "", {}, {});
    // A purchase whose stock row an adjustment moved onto another style.
    ledger.SavePurchase("P0101", "9:1", 2, 4, 0, 8, "", 1, 1, march, "", {}, {});
    const qint64 movedAway = lastId("PdtIncRecord");
    ASSERT_TRUE(ledger.AdjustStock(ledger.ReadStock("P0101", "9:1").Id, "P0101", "9:2", "", 2, 4, {}, {}, march));
    // 10 at 5 and 2 at 50 make 12 at 12.5; 9 sold leave 3 worth 37.5, and
    // the 2 at 50 are worth 100.
    ledger.SavePurchase("P0101", "8:1", 10, 5, 0, 50, "", 1, 1, march, "", {}, {});
    ledger.SavePurchase("P0101", "8:1", 2, 50, 0, 100, "", 1, 1, march, "", {}, {});
    const qint64 dear = lastId("PdtIncRecord");
    ledger.SaveSale("P0101", "8:1", 9, 20, 0, 180, "", 1, march, 1, 3, "", {}, {});

    const auto snapshot = [] {
        QStringList all;
        for (const char *t : {"PdtCount", "PdtCost", "PdtIncRecord", "PdtDecRecord", "ShouldIncomeAmount",
                              "ShouldIncomeHistory", "EntryReversal"}) {
            DbRows q = BaseDao().Select(QStringLiteral("select * from %1 order by Id").arg(QString::fromLatin1(t)));
            while (q.next()) {
                QStringList cells{QString::fromLatin1(t)};
                for (int i = 0; i < q.record().count(); ++i)
                    cells << q.value(i).toString();
                all << cells.join('|');
            }
        }
        return all;
    };
    const QStringList books = snapshot();

    const struct
    {
        const char *what;
        EntryKind kind;
        qint64 id;
        QDate date;
        const char *reason;
        const char *refusal; // a part of the message
    } cases[] = {
        // 3 left of the 15 bought: taking back the purchase's 5 would leave
        // -2, which is booked only when the user agreed (below).
        {"stock already sold, not agreed", EntryKind::Purchase, purchase, march, "错了", "库存不足"},
        {"stock row moved onto another style", EntryKind::Purchase, movedAway, march, "错了", "已没有库存记录"},
        {"what is left would be worth less than nothing", EntryKind::Purchase, dear, march, "错了", "库存金额不足"},
        {"second reversal", EntryKind::Sale, sale, march, "错了", "已经冲销过"},
        {"reversal of a reversal", EntryKind::Sale, reversedSale, march, "错了", "冲销单不能再冲销"},
        {"before the entry", EntryKind::Sale, lastId("PdtDecRecord"), march.addDays(-1), "错了", "不能早于"},
        {"no such entry", EntryKind::Loss, 999, march, "错了", "不存在"},
        {"no reason", EntryKind::Sale, lastId("PdtDecRecord"), march, "  ", "原因"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        if (QLatin1String(c.reason).trimmed().size() > 0) {
            const PdtStockDao::ReversalPreview preview = ledger.PreviewReversal(c.kind, c.id, c.date);
            if (preview.stockShort) {
                EXPECT_TRUE(preview.CanReverse()) << preview.refusal.toStdString();
            } else {
                EXPECT_FALSE(preview.CanReverse());
                EXPECT_TRUE(preview.refusal.contains(QString::fromUtf8(c.refusal))) << preview.refusal.toStdString();
            }
        }
        QString refusal;
        EXPECT_EQ(ledger.Reverse(c.kind, c.id, c.date, QString::fromUtf8(c.reason), 1, &refusal), -1);
        EXPECT_TRUE(refusal.contains(QString::fromUtf8(c.refusal))) << refusal.toStdString();
        EXPECT_EQ(snapshot(), books);
    }
    // The refusal was the stock's: once it is back, the purchase can be taken back.
    ledger.SavePurchase("P0102", "", 5, 4, 0, 20, "", 1, 1, march, "", {}, {});
    EXPECT_GT(ledger.Reverse(EntryKind::Purchase, purchase, march, QStringLiteral("错了"), 1), 0);
}

// A reversal that takes a row below zero is booked once the user agreed, as
// a sale of more than the stock is: a restock mistyped for a product sold
// short, or a purchase whose goods were sold since. The row keeps its unit
// cost; the books stay sound.
TEST_P(ReversalTest, AReversalBelowZeroIsBookedOnceAgreed)
{
    const struct
    {
        const char *what;
        std::function<qint64()> book;   // the entry to take back
        double countBefore, countAfter, price;
    } cases[] = {
        // 3 sold with no stock, then 10 typed for a restock: nothing sold since.
        {"restock of a product sold short", [this] {
             ledger.SaveSale("P0102", "7:1", 3, 9, 0, 27, "", 1, march, 1, -1, "", {}, {});
             ledger.SavePurchase("P0102", "7:1", 10, 5, 0, 0, "", 1, 1, march, "", {}, {});
             return lastId("PdtIncRecord");
         }, 7, -3, 5},
        {"purchase sold since", [this] {
             ledger.SavePurchase("P0102", "7:2", 5, 4, 0, 20, "", 1, 1, march, "", {}, {});
             ledger.SaveSale("P0102", "7:2", 4, 9, 0, 36, "", 1, march, 1, -1, "", {}, {});
             return lastId("PdtIncRecord");
         }, 1, -4, 4},
        {"import sent out since", [this] {
             ledger.SaveStockChange("P0102", "7:3", "", 6, 2.5, march, 1, "", {}, {});
             const qint64 import = lastId("PdtChange");
             ledger.SaveStockChange("P0102", "7:3", "", -5, std::nullopt, march, 1, "", {}, {});
             return import;
         }, 1, -5, 2.5},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const qint64 id = c.book();
        const EntryKind kind = QString::fromUtf8(c.what).startsWith("import") ? EntryKind::StockChange
                                                                              : EntryKind::Purchase;
        const Books entered = Books::Read();
        const PdtStockDao::ReversalPreview preview = ledger.PreviewReversal(kind, id, march);
        ASSERT_TRUE(preview.CanReverse()) << preview.refusal.toStdString();
        EXPECT_TRUE(preview.stockShort);
        EXPECT_EQ(preview.countBefore, c.countBefore);
        EXPECT_EQ(preview.countAfter, c.countAfter);
        EXPECT_DOUBLE_EQ(preview.priceAfter, c.price);

        // Not agreed: refused, nothing written.
        QString refusal;
        EXPECT_EQ(ledger.Reverse(kind, id, march, QStringLiteral("数量打错"), 1, &refusal), -1);
        EXPECT_TRUE(refusal.contains(QStringLiteral("库存不足"))) << refusal.toStdString();
        const Books untouched = Books::Read();
        EXPECT_EQ(untouched.count, entered.count);
        expectSameFigures(entered.value, untouched.value);
        expectSameFigures(entered.balance, untouched.balance);

        // Agreed: booked as the preview said.
        ASSERT_GT(ledger.Reverse(kind, id, march, QStringLiteral("数量打错"), 1, &refusal, true), 0)
            << refusal.toStdString();
        const PdtStockDao::Stock after = ledger.ReadStock(preview.code, preview.style);
        EXPECT_EQ(after.Count, c.countAfter);
        EXPECT_DOUBLE_EQ(after.Price, c.price);
        const Books booked = Books::Read();
        EXPECT_NEAR(booked.monthValue[3] - entered.monthValue[3], preview.monthValueChange, 1e-6);
        EXPECT_TRUE(BooksCheck::Run(m_db->db()).isEmpty());
    }
}

// Taking back a purchase at its own cost leaves the rest at theirs: the
// average cost follows, whatever today's average is.
TEST_P(ReversalTest, StockIsTakenBackAtTheEntrysOwnUnitCost)
{
    // 17 left of 20 at (20 × 7.33 + 1.5) / 20 = 7.405; 10 more at 10.
    ledger.SavePurchase("P0101", "1:3", 10, 10, 0, 100, "红", 2, 1, march, "", {}, {});
    const qint64 dear = lastId("PdtIncRecord");
    const PdtStockDao::Stock mixed = ledger.ReadStock("P0101", "1:3");
    EXPECT_NEAR(mixed.Price, (17 * 7.405 + 100) / 27, 1e-9);
    const PdtStockDao::ReversalPreview preview = ledger.PreviewReversal(EntryKind::Purchase, dear, march);
    EXPECT_EQ(preview.countBefore, 27);
    EXPECT_EQ(preview.countAfter, 17);
    EXPECT_NEAR(preview.priceBefore, mixed.Price, 1e-12);
    EXPECT_NEAR(preview.priceAfter, 7.405, 1e-9);
    EXPECT_NEAR(preview.monthValueChange, -100, 1e-9);
    ASSERT_GT(ledger.Reverse(EntryKind::Purchase, dear, march, QStringLiteral("重复录入"), 1), 0);
    EXPECT_NEAR(ledger.ReadStock("P0101", "1:3").Price, 7.405, 1e-9);

    // A sale's cost comes from its price and profit: sold at the average
    // of 7.405, given back at 7.405 though a dearer lot came in since.
    ledger.SaveSale("P0101", "1:3", 4, 12, 0.6, 0, "红", 1, march, 1, 3, "", {}, {});
    const qint64 sale = lastId("PdtDecRecord");
    ledger.SavePurchase("P0101", "1:3", 13, 11, 0, 0, "红", 2, 1, march, "", {}, {});
    const PdtStockDao::Stock now = ledger.ReadStock("P0101", "1:3");
    ASSERT_GT(ledger.Reverse(EntryKind::Sale, sale, march, QStringLiteral("退单"), 1), 0);
    const PdtStockDao::Stock back = ledger.ReadStock("P0101", "1:3");
    EXPECT_EQ(back.Count, now.Count + 4);
    EXPECT_NEAR(back.Count * back.Price, now.Count * now.Price + 4 * 7.405, kValueCents);
}

// The record queries mark the reversed entry and its reversal; an income
// taken back stays among the income, negative, and never shows as an expense.
TEST_P(ReversalTest, RecordQueriesMarkThePairAndListItWithTheOriginalsKind)
{
    ledger.SaveOtherIncome(march, 19, 25.5, -1, -1, -1, 1, "房租");
    const qint64 income = lastId("OtherIncome");
    ASSERT_GT(ledger.Reverse(EntryKind::Money, income, march, QStringLiteral("记错月份"), 1), 0);
    ledger.SaveStockChange("P0102", "", "", 6, 4.21, march, 1, "盘盈", {}, {});
    ASSERT_GT(ledger.Reverse(EntryKind::StockChange, lastId("PdtChange"), march, QStringLiteral("重复导入"), 1), 0);

    const QDate first(2024, 3, 1), last(2024, 3, 31);
    const auto texts = [](const QString &sql) {
        QStringList out;
        DbRows q = BaseDao().Select(sql);
        while (q.next()) {
            QStringList cells;
            for (int i = 0; i < q.record().count(); ++i)
                cells << q.value(i).toString();
            out << cells.join('|');
        }
        return out;
    };
    const QStringList incomes = texts(FinanceDao().GetIncomeQuerySql(first, last, StatMode::PerRecord));
    ASSERT_EQ(incomes.size(), 3) << incomes.join('\n').toStdString();
    EXPECT_TRUE(incomes[0].contains(QStringLiteral("|25.5|")) && incomes[0].contains(QStringLiteral("已冲销 房租")))
        << incomes[0].toStdString();
    EXPECT_TRUE(incomes[1].contains(QStringLiteral("|-25.5|")) && incomes[1].contains(QStringLiteral("冲销单 记错月份")))
        << incomes[1].toStdString();
    EXPECT_EQ(incomes[0].section('|', 1, 1), incomes[1].section('|', 1, 1));
    const QStringList expenses = texts(FinanceDao().GetExpenseQuerySql(first, last, StatMode::PerRecord));
    EXPECT_EQ(expenses.size(), 1) << expenses.join('\n').toStdString();

    const QStringList imports = texts(PdtStockDao().ImportQuery(first, last));
    ASSERT_EQ(imports.size(), 3) << imports.join('\n').toStdString();
    EXPECT_TRUE(imports[0].contains(QStringLiteral("冲销单 重复导入"))) << imports[0].toStdString();
    EXPECT_TRUE(imports[1].contains(QStringLiteral("已冲销 盘盈"))) << imports[1].toStdString();
    EXPECT_EQ(texts(PdtStockDao().ExportQuery(first, last)).size(), 1);
}

INSTANTIATE_TEST_SUITE_P(Engines, ReversalTest, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         [](const auto &info) { return TestDatabase::EngineName(info.param).toStdString(); });

} // namespace

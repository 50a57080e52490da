// Times every screen's statement on a demo shop of a long history against
// the bare indexed range scan that returns the same rows, plus saving a sale
// against a bare durable insert, start-up and login on the big books against
// empty books, and a grid of 100,000 rows.
//
//   lumora_bench [--movements N] [--seed S] [--cache DIR] [--pg postgresql://user@host:port/db]
//                [--repeat K] [--part screens|grid|saving|start] [--plans SCREEN]
//
// --part runs only that part of the measurements.
// --plans prints the statements and plans of the screens whose name
// contains SCREEN instead of timing anything.
//
// The demo books are made once with DemoShop::Generate and kept in the cache
// folder (SQLite) or on the server (a database named after the movements,
// the seed and the schema version), and reused by later runs.

#include "AppSession.h"
#include "BaseDao.h"
#include "BooksCheck.h"
#include "CommonInfo.h"
#include "DBMgr.h"
#include "DbConnector.h"
#include "DbError.h"
#include "DbTransaction.h"
#include "DemoShop.h"
#include "EmployeeDao.h"
#include "FinanceDao.h"
#include "LoginInfo.h"
#include "NumberFormat.h"
#include "PdtCountQryDao.h"
#include "PdtDefineInfo.h"
#include "PdtStockDao.h"
#include "ProductTree.h"
#include "QueryClauses.h"
#include "ResultGrid.h"
#include "Schema.h"
#include "SqlValue.h"
#include "StatisticsDao.h"
#include "SysDao.h"
#include "TMainFrm.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QScrollBar>
#include <QSqlRecord>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

namespace {

// The bare insert the ledger's saving is measured against: one row, its own
// transaction, no entry in the operation log.
Operation bareInsert()
{
    // Logged is false so these benchmark transactions write no operation-log entry, and the bare
    // insert does no more than its one row.
    Operation insert{QStringLiteral("基准插入"), QStringLiteral("BenchInsert")};
    insert.Logged = false;
    return insert;
}

// All parts write here. Each part flushes at its end, and progress lines printed with printf come
// only after a flush, so the two streams stay in order.
QTextStream out(stdout);

struct Settings
{
    // Defaults: one million movements, seed 1 and three repeats. main overrides them from the
    // arguments.
    qint64 movements = 1000000;
    quint32 seed = 1;
    QString cache;
    QString server;
    int repeat = 3;
    QString part;  // only this part: screens, grid, saving or start (all when empty)
    QString plans; // screens whose statement and plan are printed (name contains it)
};

double elapsedMs(const std::function<void()> &work)
{
    // Returns wall time in milliseconds: 2,500,000 ns elapsed gives 2.5.
    QElapsedTimer t;
    t.start();
    work();
    return double(t.nsecsElapsed()) / 1e6;
}

// Reads every row and every value of a statement, as the grid does.
qint64 readAll(BaseDao &dao, const QString &sql)
{
    DbRows rows = dao.Select(sql);
    const int columns = rows.record().count();
    qint64 n = 0;
    while (rows.next()) {
        // Each value is fetched and thrown away, so the driver's conversion cost is timed as the
        // grid would pay it.
        for (int c = 0; c < columns; ++c)
            rows.value(c);
        ++n;
    }
    return n;
}

qint64 readAll(BaseDao &dao, const QStringList &statements)
{
    qint64 n = 0;
    // Row counts add up over the statements, so a bare scan of several tables is timed as one
    // unit.
    for (const QString &sql : statements)
        n += readAll(dao, sql);
    return n;
}

QVariant scalar(BaseDao &dao, const QString &sql)
{
    DbRows rows = dao.Select(sql);
    // Returns the first column of the first row, or an invalid QVariant when there are no rows.
    // Callers then get an invalid date or 0 from toDate or toInt.
    return rows.next() ? rows.value(0) : QVariant();
}

QString range(const QDate &first, const QDate &last, const QString &column)
{
    return QueryClauses::DayRange(first, last, column);
}

// One line of the table: a screen's statement and its bare scan.
struct Screen
{
    QString name;
    QString statement;
    QStringList bare;
    // Besides the ratio, statements marked this way must finish in under 1000 ms.
    bool yearStatement = false; // also held to under one second
};

struct Measured
{
    QString name;
    qint64 rows = 0;
    qint64 bareRows = 0;
    double statementMs = std::numeric_limits<double>::max();
    double bareMs = std::numeric_limits<double>::max();
    bool yearStatement = false;
    bool Ok() const
    {
        // For example, with a bare scan of 40 ms the statement passes at 115 ms and fails at 125
        // ms (limit 120). A year statement also fails at 1000 ms or more, whatever the ratio.
        return statementMs <= 3 * bareMs && (!yearStatement || statementMs < 1000);
    }
};

// What a user would pick on this history: the month before the current one,
// the last whole year, the biggest client, the busiest salesperson, the
// category with the most stock rows.
struct Choices
{
    QDate today;
    QDate monthFirst, monthLast;
    int year = 0;
    int client = -1;
    QString clientName;
    int seller = -1;
    ProductNodeFilter category;
    QString categoryName;
    QStringList categoryCodes;
};

Choices choose(BaseDao &dao)
{
    Choices c;
    const QDate newest = scalar(dao, QStringLiteral("select max(DecDate) from PdtDecRecord")).toDate();
    // The newest sale date stands in for today, so the month and year chosen actually hold data.
    // Empty books fall back to the current date.
    c.today = newest.isValid() ? newest : QDate::currentDate();
    // If the newest sale is in May, the month is 1–30 April and the year is the one before May's
    // year.
    c.monthFirst = QDate(c.today.year(), c.today.month(), 1).addMonths(-1);
    c.monthLast = c.monthFirst.addMonths(1).addDays(-1);
    c.year = c.today.year() - 1;
    {
        DbRows r = dao.Select(QStringLiteral(
            "select a.ClientId, b.ClientName from PdtDecRecord a join ClientInfo b on b.Id = a.ClientId "
            "group by a.ClientId, b.ClientName order by count(*) desc, a.ClientId limit 1"));
        if (r.next()) {
            c.client = r.value(0).toInt();
            c.clientName = r.value(1).toString();
        }
    }
    // The salesperson is picked the same way. With no sales the scalar is invalid and toInt gives
    // 0.
    c.seller = scalar(dao, QStringLiteral("select SaleId from PdtDecRecord group by SaleId "
                                          "order by count(*) desc, SaleId limit 1"))
                   .toInt();
    // The top categories, each with the codes of its whole subtree.
    QList<PdtDefineInfo> tops;
    {
        DbRows r = dao.Select(QStringLiteral("select PdtCode, Pdt_Name from ProductDefine "
                                             "where ParentCode = 'P' and SortFlg <> 0 order by PdtCode"));
        while (r.next()) {
            PdtDefineInfo info;
            info.PdtCode = r.value(0).toString();
            info.Pdt_Name = r.value(1).toString();
            // The query only returns rows with a nonzero SortFlg, so setting it to true matches
            // the stored row.
            info.SortFlg = true;
            tops << info;
        }
    }
    qint64 most = -1;
    for (const PdtDefineInfo &top : tops) {
        const ProductNodeFilter filter = top.Filter();
        QStringList codes;
        DbRows r = dao.Select(QStringLiteral("select distinct a.PdtCode from ProductDefine a where")
                              + QueryClauses::ProductFilter(filter));
        while (r.next())
            codes << SqlText::Quote(r.value(0).toString());
        // A category with no codes is skipped, which also avoids running an empty "in ()" list.
        if (codes.isEmpty())
            continue;
        const qint64 rows = scalar(dao, QStringLiteral("select count(*) from PdtCount where PdtCode in (%1)")
                                            .arg(codes.join(QLatin1Char(','))))
                                .toLongLong();
        // The strict comparison keeps the earlier category, lowest PdtCode first, on a tie.
        // Starting at -1 lets a category with zero stock rows still win. If no category has codes,
        // the default filter and an empty code list remain.
        if (rows > most) {
            most = rows;
            c.category = filter;
            c.categoryName = top.Pdt_Name;
            c.categoryCodes = codes;
        }
    }
    return c;
}

// Each Screen pairs the statement a window runs with bare single-table scans over the same period
// or keys. These scans return the rows the statement has to read, and runScreens compares the two.
QList<Screen> screens(const QSqlDatabase &db, const Choices &c)
{
    FinanceDao finance(db);
    StatisticsDao statistics(db);
    PdtStockDao stock(db);
    PdtCountQryDao count(db);
    EmployeeDao employees(db);
    const ProductNodeFilter all = PdtDefineInfo::Root().Filter();
    const QDate m0 = c.monthFirst, m1 = c.monthLast;
    const QDate y0(c.year, 1, 1), y1(c.year, 12, 31);
    const QString month = m0.toString(QStringLiteral("yyyy-MM"));
    const QString year = QString::number(c.year);
    const auto scan = [](const char *table, const QString &where) {
        return QStringLiteral("select * from %1 a where %2").arg(QString::fromUtf8(table), where);
    };
    // Builds a scan with a day range on a.<date>. Any `extra` is appended as is, so it must begin
    // with " and".
    const auto records = [&](const char *table, const char *date, const QDate &first, const QDate &last,
                             const QString &extra = QString()) {
        return scan(table, range(first, last, QStringLiteral("a.") + QString::fromUtf8(date)) + extra);
    };
    const QString categoryCodes = c.categoryCodes.join(QLatin1Char(','));
    // This scan is shared by the current-stock screen and the stock-distribution chart.
    const QString stockRows = QStringLiteral("select * from PdtCount a where a.PdtCode in (%1)").arg(categoryCodes);

    QList<Screen> list;
    list << Screen{QStringLiteral("销售记录 %1").arg(month), finance.GetSaleQuerySql(all, m0, m1, -1),
                   {records("PdtDecRecord", "DecDate", m0, m1)}};
    list << Screen{QStringLiteral("顾客退货记录 %1").arg(month), finance.GetClientReturnQuerySql(all, m0, m1),
                   {records("ClientPdtReturn", "ReturnDate", m0, m1)}};
    list << Screen{QStringLiteral("进货记录 %1").arg(month), finance.GetPurchaseQuerySql(all, m0, m1, -1),
                   {records("PdtIncRecord", "IncDate", m0, m1)}};
    list << Screen{QStringLiteral("供应商退货记录 %1").arg(month), finance.GetSupplierReturnQuerySql(all, m0, m1),
                   {records("SupplierPdtReturn", "ReturnDate", m0, m1)}};
    list << Screen{QStringLiteral("损耗记录 %1").arg(month), stock.LossQuery(m0, m1),
                   {records("PdtLoss", "LossDate", m0, m1)}};
    list << Screen{QStringLiteral("调入记录 %1").arg(month), stock.ImportQuery(m0, m1),
                   {records("PdtChange", "ChangeDate", m0, m1, QStringLiteral(" and a.PdtCount > 0"))}};
    list << Screen{QStringLiteral("调出记录 %1").arg(month), stock.ExportQuery(m0, m1),
                   {records("PdtChange", "ChangeDate", m0, m1, QStringLiteral(" and a.PdtCount < 0"))}};
    list << Screen{QStringLiteral("当前库存 %1").arg(c.categoryName), count.CurrentStockQuery(c.category),
                   {stockRows}};
    const QString client = QString::number(c.client);
    // The client account has no period, so its bare scans cover every row of that client in the
    // three tables.
    list << Screen{QStringLiteral("客户往来 %1").arg(c.clientName), finance.GetClientAccountSql(c.client),
                   {scan("PdtDecRecord", QStringLiteral("a.ClientId = ") + client),
                    scan("ClientPdtReturn", QStringLiteral("a.ClientId = ") + client),
                    scan("OtherIncome", QStringLiteral("a.ClientId = %1 and a.IncomeAmount <> 0").arg(client))}};

    // Each of these lists serves all four modes of its statement below.
    const QStringList receivableRows{
        records("SupplierPdtReturn", "ReturnDate", y0, y1, QStringLiteral(" and a.ShouldIncome > 0")),
        records("PdtDecRecord", "DecDate", y0, y1, QStringLiteral(" and a.ShouldIncome > 0"))};
    const QStringList payableRows{
        records("ClientPdtReturn", "ReturnDate", y0, y1, QStringLiteral(" and a.ShouldPay > 0")),
        records("PdtIncRecord", "IncDate", y0, y1, QStringLiteral(" and a.ShouldPay > 0"))};
    const QStringList incomeRows{
        records("OtherIncome", "IncomeDate", y0, y1, QStringLiteral(" and a.IncomeAmount > 0")),
        records("PdtDecRecord", "DecDate", y0, y1), records("SupplierPdtReturn", "ReturnDate", y0, y1)};
    const QStringList expenseRows{
        records("OtherIncome", "IncomeDate", y0, y1, QStringLiteral(" and a.IncomeAmount < 0")),
        records("PdtIncRecord", "IncDate", y0, y1), records("ClientPdtReturn", "ReturnDate", y0, y1)};
    // Four modes for each of the four finance statements make sixteen screens.
    const std::pair<StatMode, const char *> modes[] = {{StatMode::PerRecord, "按记录"},
                                                       {StatMode::PerDay, "按日"},
                                                       {StatMode::PerMonth, "按月"},
                                                       {StatMode::PerYear, "按年"}};
    for (const auto &[mode, label] : modes)
        list << Screen{QStringLiteral("应收款 %1 %2").arg(year, QString::fromUtf8(label)),
                       finance.GetReceivableSql(y0, y1, mode), receivableRows};
    for (const auto &[mode, label] : modes)
        list << Screen{QStringLiteral("应付款 %1 %2").arg(year, QString::fromUtf8(label)),
                       finance.GetPayableSql(y0, y1, mode), payableRows};
    for (const auto &[mode, label] : modes)
        list << Screen{QStringLiteral("收入 %1 %2").arg(year, QString::fromUtf8(label)),
                       finance.GetIncomeQuerySql(y0, y1, mode), incomeRows};
    for (const auto &[mode, label] : modes)
        list << Screen{QStringLiteral("支出 %1 %2").arg(year, QString::fromUtf8(label)),
                       finance.GetExpenseQuerySql(y0, y1, mode), expenseRows};

    // This scan reads history rows up to and including the chosen year.
    const QString history = QStringLiteral("select * from ShouldIncomeHistory a where a.ShouldIncomeYear <= %1")
                                .arg(c.year);
    // This screen and the next two pass true, which holds them to the one-second limit as well.
    list << Screen{QStringLiteral("收支汇总 %1").arg(year), finance.GetYearSummarySql(c.year),
                   {records("PdtIncRecord", "IncDate", y0, y1), records("ClientPdtReturn", "ReturnDate", y0, y1),
                    records("OtherIncome", "IncomeDate", y0, y1), records("PdtDecRecord", "DecDate", y0, y1),
                    records("SupplierPdtReturn", "ReturnDate", y0, y1), history},
                   true};
    list << Screen{QStringLiteral("利润表 %1").arg(year), statistics.GetProfitTableSql(c.year),
                   {records("PdtDecRecord", "DecDate", y0, y1), records("ClientPdtReturn", "ReturnDate", y0, y1),
                    records("SupplierPdtReturn", "ReturnDate", y0, y1), records("OtherIncome", "IncomeDate", y0, y1),
                    records("PdtLoss", "LossDate", y0, y1)},
                   true};
    {
        // OpeningMonth gives the month the balance sheet starts from. The bare scans cover that
        // month and December of the chosen year, five tables each.
        const auto [openYear, openMonth] = StatisticsDao::OpeningMonth(c.year, 12);
        const QDate o0(openYear, openMonth, 1), o1 = o0.addMonths(1).addDays(-1);
        const QDate d0(c.year, 12, 1);
        QStringList bare;
        for (const auto &[first, last] : {std::pair{o0, o1}, std::pair{d0, y1}}) {
            bare << records("PdtDecRecord", "DecDate", first, last)
                 << records("SupplierPdtReturn", "ReturnDate", first, last)
                 << records("OtherIncome", "IncomeDate", first, last)
                 << records("PdtIncRecord", "IncDate", first, last)
                 << records("ClientPdtReturn", "ReturnDate", first, last);
        }
        bare << history << QStringLiteral("select * from PdtCost a where a.CostYear <= %1").arg(c.year);
        list << Screen{QStringLiteral("资产负债表 %1年12月").arg(year),
                       statistics.GetBalanceSheetSql(openYear, openMonth, c.year, 12, c.today), bare, true};
    }

    // One year of sales is the bare scan for all three yearly charts.
    const QString yearSales = records("PdtDecRecord", "DecDate", y0, y1);
    list << Screen{QStringLiteral("月销售额图 %1").arg(year), statistics.GetMonthSalesAmountSql(c.year), {yearSales}};
    list << Screen{QStringLiteral("月利润图 %1").arg(year), statistics.GetMonthProfitSql(c.year), {yearSales}};
    list << Screen{QStringLiteral("商品销售图 %1").arg(year), statistics.GetProductSalesSql(c.year, 0), {yearSales}};
    list << Screen{QStringLiteral("客户来源图 %1").arg(month),
                   statistics.GetSourceSalesSql(m0.year(), m0.month()), {records("PdtDecRecord", "DecDate", m0, m1)}};
    list << Screen{QStringLiteral("库存分布图 %1").arg(c.categoryName),
                   statistics.GetStockDistributionSql(false, c.category), {stockRows}};

    // The salesperson condition starts with " and" so records can append it.
    const QString seller = QStringLiteral(" and a.SaleId = %1").arg(c.seller);
    list << Screen{QStringLiteral("业绩 %1 年").arg(year), employees.GetYearSalesSql(c.seller, c.year),
                   {records("PdtDecRecord", "DecDate", y0, y1, seller)}};
    list << Screen{QStringLiteral("业绩 %1 日").arg(month), employees.GetDaySalesSql(c.seller, m0.year(), m0.month()),
                   {records("PdtDecRecord", "DecDate", m0, m1, seller)}};
    list << Screen{QStringLiteral("业绩 %1 明细").arg(month),
                   employees.GetSaleRecordsSql(c.seller, m0.year(), m0.month()),
                   {records("PdtDecRecord", "DecDate", m0, m1, seller)}};
    return list;
}

QString pad(const QString &text, int width)
{
    // Chinese characters take two columns on a terminal.
    int columns = 0;
    // For example, "客户往来" counts as 8 columns, so padding to 30 adds 22 spaces. Longer text is not
    // cut.
    for (const QChar ch : text)
        columns += ch.unicode() >= 0x2E80 ? 2 : 1;
    return text + QString(std::max(0, width - columns), QLatin1Char(' '));
}

// The statement and the engine's plan of each screen whose name contains `filter`.
void printPlans(const QSqlDatabase &db, const Choices &c, const QString &filter)
{
    BaseDao dao(db);
    // SQLite takes "explain query plan" and other engines plain "explain". The last column of each
    // plan row holds the readable line in both.
    const bool sqlite = db.driverName() == QLatin1String("QSQLITE");
    for (const Screen &s : screens(db, c)) {
        if (!s.name.contains(filter))
            continue;
        out << "\n-- " << s.name << "\n" << s.statement << "\n";
        DbRows plan = dao.Select((sqlite ? QStringLiteral("explain query plan ") : QStringLiteral("explain "))
                                 + s.statement);
        while (plan.next())
            out << "   " << plan.value(plan.record().count() - 1).toString() << "\n";
    }
    out.flush();
}

bool runScreens(const QSqlDatabase &db, const Choices &c, int repeat)
{
    const QList<Screen> list = screens(db, c);
    std::vector<Measured> results;
    BaseDao dao(db);
    for (const Screen &s : list) {
        Measured m;
        m.name = s.name;
        m.yearStatement = s.yearStatement;
        // Statement and bare scan take turns, so a busy machine slows them alike.
        for (int k = 0; k < repeat; ++k) {
            // Only the fastest of the repeats is kept for each side. The row counts are
            // overwritten each round.
            m.statementMs = std::min(m.statementMs, elapsedMs([&] { m.rows = readAll(dao, s.statement); }));
            m.bareMs = std::min(m.bareMs, elapsedMs([&] { m.bareRows = readAll(dao, s.bare); }));
        }
        results.push_back(m);
    }
    out << pad(QStringLiteral("screen"), 30) << " |    rows | statement ms |  bare ms | ratio | target      | ok\n";
    bool all = true;
    for (const Measured &m : results) {
        // A bare time of zero gives a ratio of 0 instead of a division by zero.
        const double ratio = m.bareMs > 0 ? m.statementMs / m.bareMs : 0;
        const QString target = m.yearStatement ? QStringLiteral("≤3×, <1 s") : QStringLiteral("≤3×");
        out << pad(m.name, 30) << QStringLiteral(" | %1 | %2 | %3 | %4 | %5 | %6\n")
                                      .arg(m.rows, 7)
                                      .arg(m.statementMs, 12, 'f', 1)
                                      .arg(m.bareMs, 8, 'f', 1)
                                      .arg(ratio, 5, 'f', 2)
                                      .arg(pad(target, 11))
                                      .arg(m.Ok() ? QStringLiteral("yes") : QStringLiteral("NO"));
        // One failing screen makes the result false, but every line is still printed.
        all = all && m.Ok();
    }
    out.flush();
    return all;
}

// Saving a sale through the ledger against a bare one-row insert in its own
// transaction, on the same file and connection settings.
bool runSaving(const QSqlDatabase &db, int repeat)
{
    BaseDao dao(db);
    QString code, style, styleName;
    double price = 0;
    {
        DbRows r = dao.Select(QStringLiteral(
            "select a.PdtCode, a.PdtStyleString, COALESCE(c.PdtStyleStringName, ''), a.PdtPrice from PdtCount a "
            "left join PdtStyleStringMap c on c.PdtStyleString = a.PdtStyleString "
            "order by a.PdtCount desc, a.Id limit 1"));
        // With no stock rows there is nothing to sell, and the part reports a failure.
        if (!r.next()) {
            out << "saving: no stock to sell\n";
            return false;
        }
        code = r.value(0).toString();
        style = r.value(1).toString();
        styleName = r.value(2).toString();
        price = r.value(3).toDouble();
    }
    const bool sqlite = db.driverName() == QLatin1String("QSQLITE");
    // The Id type is integer on SQLite and serial on PostgreSQL, so an insert without an Id gets
    // one generated. The table is dropped at the end.
    dao.ExecSql(QStringLiteral("create table if not exists BenchInsert (Id %1 primary key, Note varchar(50))")
                    .arg(sqlite ? QStringLiteral("integer") : QStringLiteral("serial")));
    PdtStockDao ledger(db);
    const QDate today = QDate::currentDate();
    // The sale price is 1.5 times the stock price, rounded to cents: 12.34 gives round(1851) / 100
    // = 18.51.
    const double salePrice = std::round(price * 150) / 100;
    // Short blocks of each take turns, and the median block counts, so that
    // the other work on a shared disk weighs on both alike.
    const int perBlock = 20;
    // With the default repeat of 3 this makes 30 blocks, or 600 sales and 600 inserts.
    const int blocks = 10 * repeat;
    std::vector<double> saleBlocks, insertBlocks;
    for (int k = 0; k < blocks; ++k) {
        saleBlocks.push_back(elapsedMs([&] {
            // A sale paid in full, as most are, of the product with the most stock.
            for (int i = 0; i < perBlock; ++i)
                ledger.SaveSale(code, style, 0.01, salePrice, 0, RoundCents(salePrice * 0.01), styleName, 1, today,
                                -1, -1, QStringLiteral("bench"), {}, {});
        }));
        insertBlocks.push_back(elapsedMs([&] {
            for (int i = 0; i < perBlock; ++i) {
                // Each insert commits its own transaction, so each pays for one commit, as one
                // saved sale does.
                DbTransaction t(db, bareInsert());
                dao.ExecSql(QStringLiteral("insert into BenchInsert (Note) values ('bench')"));
                t.Commit();
            }
        }));
    }
    // The work of each without the wait for the disk: many of them inside
    // one transaction (rolled back).
    double saleCpuMs = 0, insertCpuMs = 0;
    {
        const int n = 200;
        DbTransaction outer(db, bareInsert());
        saleCpuMs = elapsedMs([&] {
            for (int i = 0; i < n; ++i)
                ledger.SaveSale(code, style, 0.01, salePrice, 0, RoundCents(salePrice * 0.01), styleName, 1, today,
                                -1, -1, QStringLiteral("bench"), {}, {});
        }) / n;
        insertCpuMs = elapsedMs([&] {
            for (int i = 0; i < n; ++i) {
                DbTransaction t(db, bareInsert());
                dao.ExecSql(QStringLiteral("insert into BenchInsert (Note) values ('bench')"));
                t.Commit();
            }
        }) / n;
    }
    const auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        // For an even count this takes the upper of the two middle values: 30 sorted blocks give
        // index 15.
        return v[v.size() / 2];
    };
    const int perRound = perBlock;
    const double saleMs = median(saleBlocks);
    const double insertMs = median(insertBlocks);
    dao.ExecSql(QStringLiteral("drop table BenchInsert"));
    // Rates are per second: 20 sales in a median block of 80 ms give 250 per second.
    const double saleRate = perRound * 1000.0 / saleMs;
    const double insertRate = perRound * 1000.0 / insertMs;
    // The ratio equals insertMs / saleMs, so reaching 0.5 means a sale costs at most twice a bare
    // insert.
    const double ratio = saleRate / insertRate;
    out << QStringLiteral("saving a sale: %1 per s (%2 ms each); bare durable insert: %3 per s (%4 ms each); "
                          "ratio %5 %, target ≥ 50 %: %6\n")
               .arg(saleRate, 0, 'f', 0)
               .arg(saleMs / perRound, 0, 'f', 2)
               .arg(insertRate, 0, 'f', 0)
               .arg(insertMs / perRound, 0, 'f', 2)
               .arg(ratio * 100, 0, 'f', 0)
               .arg(ratio >= 0.5 ? QStringLiteral("yes") : QStringLiteral("NO"));
    out << QStringLiteral("  without waiting for the disk (inside one transaction): sale %1 ms, insert %2 ms\n")
               .arg(saleCpuMs, 0, 'f', 3)
               .arg(insertCpuMs, 0, 'f', 3);
    out.flush();
    return ratio >= 0.5;
}

// Opening the books and what logging in loads: the user's check, the user
// list, the product tree, the main window. The daily check of the books is
// timed apart (it reads the whole history by nature, once a day).
struct StartTimes
{
    double startMs = std::numeric_limits<double>::max();
    double checkMs = std::numeric_limits<double>::max();
    bool loggedIn = false;
};

StartTimes timeStart(const DbLocation &location, const QString &password, int repeat, bool withCheck)
{
    StartTimes t;
    // Each round destroys CommonInfo and resets the connection, so every round opens the books
    // from scratch. Only the fastest round is kept.
    for (int k = 0; k < repeat; ++k) {
        CommonInfo::Destroy();
        DBMgr::GetInstance().Reset();
        t.startMs = std::min(t.startMs, elapsedMs([&] {
            DBMgr::GetInstance().SetConnection(DbConnector::OpenExisting(location, password, QStringLiteral("bench")));
            LoginInfo info;
            // This logs in as Admin with an empty password. loggedIn reflects the last round.
            t.loggedIn = SysDao().CheckLogin(QStringLiteral("Admin"), QString(), info) == SysDao::LoginOk;
            // The login info lives on the stack inside the lambda, so it is cleared again before
            // the lambda returns.
            CommonInfo::GetInstance().SetLoginInfo(&info);
            CommonInfo::GetInstance().SysUsers();
            ProductTree::LoadMaster();
            // The main window is built, its windows registered, then shown, and events processed
            // so the first paint is timed. It is destroyed when the lambda ends.
            auto main = std::make_unique<TMainFrm>();
            AppSession::RegisterWindows(main.get());
            main->show();
            QApplication::processEvents();
            CommonInfo::GetInstance().SetLoginInfo(nullptr);
        }));
        // The check runs on the connection left open by the timed start, but outside the start
        // time.
        if (withCheck)
            t.checkMs = std::min(t.checkMs, elapsedMs([&] { BooksCheck::Run(DBMgr::GetInstance().GetConnection()); }));
    }
    // Teardown after the last round, so the next timing (empty books) starts clean.
    CommonInfo::Destroy();
    DBMgr::GetInstance().Reset();
    return t;
}

bool runStart(const DbLocation &big, const DbLocation &empty, const QString &password, int repeat)
{
    const StartTimes b = timeStart(big, password, repeat, true);
    const StartTimes e = timeStart(empty, password, repeat, false);
    const double ratio = b.startMs / e.startMs;
    // Independent of the history: within a factor 1.5 of empty books (or 50 ms).
    const bool ok = b.loggedIn && e.loggedIn && (b.startMs <= 1.5 * e.startMs || b.startMs - e.startMs < 50);
    out << QStringLiteral("start-up + login: %1 ms on these books, %2 ms on empty books (ratio %3): %4\n")
               .arg(b.startMs, 0, 'f', 1)
               .arg(e.startMs, 0, 'f', 1)
               .arg(ratio, 0, 'f', 2)
               .arg(ok ? QStringLiteral("yes") : QStringLiteral("NO"));
    out << QStringLiteral("  (daily check of the books at an administrator's first login: %1 ms)\n")
               .arg(b.checkMs, 0, 'f', 1);
    out.flush();
    return ok;
}

// A grid of 100,000 rows opened as the query windows open it, then scrolled
// to the end page by page.
void runGrid(const QSqlDatabase &db)
{
    const QString sql = QStringLiteral(
        "select a.Id, a.DecDate, a.PdtCode, a.PdtStyleString, a.PdtCount, a.PdtPrice, a.ActuallyIncome, "
        "a.ShouldIncome, a.Rem, '0' as IsSum from PdtDecRecord a order by a.Id limit 100000");
    ResultGrid grid;
    // A fixed viewport size makes the page count depend only on the row count.
    grid.resize(1000, 700);
    grid.show();
    // Events are processed before timing, so showing the empty grid is not counted as opening.
    QApplication::processEvents();
    const double openMs = elapsedMs([&] {
        grid.Open(sql, db);
        grid.viewport()->repaint();
        QApplication::processEvents();
    });
    QScrollBar *bar = grid.verticalScrollBar();
    int pages = 0;
    double worstPage = 0;
    const double scrollMs = elapsedMs([&] {
        // Paging stops when the scroll bar reaches its maximum, so pages counts the page steps
        // taken.
        while (bar->value() < bar->maximum()) {
            // Every 50th page is drawn, the rest jumps as a held-down key would.
            bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
            // The last page is always drawn and timed, as well as every 50th.
            if (++pages % 50 == 0 || bar->value() == bar->maximum())
                worstPage = std::max(worstPage, elapsedMs([&] { grid.viewport()->repaint(); }));
        }
        QApplication::processEvents();
    });
    // This jumps back to the top and then to the bottom, drawing each, to time a long jump in both
    // directions.
    const double endMs = elapsedMs([&] {
        grid.scrollToTop();
        grid.viewport()->repaint();
        grid.scrollToBottom();
        grid.viewport()->repaint();
        QApplication::processEvents();
    });
    out << QStringLiteral("grid of %1 rows: open %2 ms; scrolled to the end over %3 pages in %4 ms "
                          "(slowest page drawn %5 ms); jump to the end %6 ms\n")
               .arg(grid.RowCount())
               .arg(openMs, 0, 'f', 1)
               .arg(pages)
               .arg(scrollMs, 0, 'f', 1)
               .arg(worstPage, 0, 'f', 1)
               .arg(endMs, 0, 'f', 1);
    out.flush();
}

bool copyFile(const QString &from, const QString &to)
{
    // QFile::copy does not overwrite an existing file, so the old copy is removed first.
    QFile::remove(to);
    return QFile::copy(from, to);
}

QString progressLine(qint64 done, qint64 total)
{
    // The leading carriage return sends the cursor back to the start of the line, so each update
    // overwrites the last.
    return QStringLiteral("\r演示账套: %1/%2").arg(done).arg(total);
}

// The cached SQLite demo books, made when missing.
QString sqliteBooks(const Settings &s)
{
    QDir().mkpath(s.cache);
    // The file name carries the movements, seed and schema version. A change in any of them makes
    // new books, and an existing file is reused as it is.
    const QString path = QDir(s.cache).filePath(
        QStringLiteral("demo-%1-seed%2-v%3.db").arg(s.movements).arg(s.seed).arg(Schema::CurrentVersion));
    if (!QFile::exists(path)) {
        out << "making " << path << "\n";
        out.flush();
        DemoShop::Options options;
        options.Movements = int(s.movements);
        options.Seed = s.seed;
        DemoShop::Generate(DbLocation::File(path), QString(), options, [](qint64 done, qint64 total) {
            std::printf("%s", qPrintable(progressLine(done, total)));
            std::fflush(stdout);
            return true;
        });
        std::printf("\n");
    }
    return path;
}

// The server's demo books, made when missing.
DbLocation serverBooks(const Settings &s, QString &maintenance)
{
    DbLocation location = DbLocation::Parse(s.server);
    // The database in the URL, or "postgres" if none is given, becomes the maintenance database.
    // The books get a name of their own, made from the same three values as the SQLite file.
    maintenance = location.database.isEmpty() ? QStringLiteral("postgres") : location.database;
    location.database = QStringLiteral("lumora_bench_%1_s%2_v%3").arg(s.movements).arg(s.seed).arg(Schema::CurrentVersion);
    const DbConnector::ProbeAnswer probe = DbConnector::Probe(location, QString());
    // A database recognised as Ours is reused. Anything else under that name is dropped and made
    // again from scratch.
    if (probe.kind == DbConnector::ProbeAnswer::Kind::Ours)
        return location;
    if (probe.kind != DbConnector::ProbeAnswer::Kind::NoDatabase) {
        DbConnector::DropServerDatabase(location, QString(), maintenance);
    }
    DbConnector::CreateServerDatabase(location, QString(), maintenance);
    out << "making " << location.ToString() << "\n";
    out.flush();
    DemoShop::Options options;
    options.Movements = int(s.movements);
    options.Seed = s.seed;
    DemoShop::Generate(location, QString(), options, [](qint64 done, qint64 total) {
        std::printf("%s", qPrintable(progressLine(done, total)));
        std::fflush(stdout);
        return true;
    });
    std::printf("\n");
    return location;
}

// A server database copied from `from` (the server copies the files).
void copyServerBooks(const DbLocation &from, const DbLocation &to, const QString &maintenance)
{
    // Any database already under the target name is dropped first, so the template copy starts
    // fresh.
    if (DbConnector::Probe(to, QString()).kind != DbConnector::ProbeAnswer::Kind::NoDatabase)
        DbConnector::DropServerDatabase(to, QString(), maintenance);
    const QString name = QStringLiteral("bench-maintenance");
    {
        // A connection of its own name is used. It lives only in this inner scope, because Qt
        // requires every handle to be gone before removeDatabase.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        db.setHostName(from.host);
        db.setPort(from.port);
        db.setUserName(from.user);
        db.setDatabaseName(maintenance);
        if (!db.open())
            throw DbError(QStringLiteral("cannot reach the server to copy the books"));
        BaseDao(db).ExecSql(QStringLiteral("create database \"%1\" template \"%2\"").arg(to.database, from.database));
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

bool wanted(const Settings &s, const char *part)
{
    // An empty --part selects every part.
    return s.part.isEmpty() || s.part == QLatin1String(part);
}

bool runEngine(const QString &title, const DbLocation &books, const DbLocation &scratch, const DbLocation &empty,
               const Settings &s)
{
    out << "\n== " << title << " ==\n";
    bool ok = true;
    {
        // The read-only parts use the books as they are; writes go to `scratch` further down.
        QSqlDatabase db = DbConnector::OpenExisting(books, QString(), QStringLiteral("bench-read"));
        const Choices c = [&] {
            BaseDao dao(db);
            return choose(dao);
        }();
        out << QStringLiteral("month %1, year %2, client %3 (%4), salesperson %5, category %6 (%7 products)\n")
                   .arg(c.monthFirst.toString(QStringLiteral("yyyy-MM")))
                   .arg(c.year)
                   .arg(c.clientName)
                   .arg(c.client)
                   .arg(c.seller)
                   .arg(c.categoryName)
                   .arg(c.categoryCodes.size());
        if (!s.plans.isEmpty()) {
            // Plans replace all timing for this engine, so the function returns right after
            // printing them.
            printPlans(db, c, s.plans);
            return true;
        }
        if (wanted(s, "screens"))
            ok = runScreens(db, c, s.repeat) && ok;
        if (wanted(s, "grid"))
            runGrid(db);
        // The handle is cleared before ReleaseConnection, so the named connection is not in use
        // when it is released.
        db = QSqlDatabase();
        ReleaseConnection(QStringLiteral("bench-read"));
    }
    if (wanted(s, "saving")) {
        QSqlDatabase db = DbConnector::OpenExisting(scratch, QString(), QStringLiteral("bench-write"));
        ok = runSaving(db, s.repeat) && ok;
        db = QSqlDatabase();
        ReleaseConnection(QStringLiteral("bench-write"));
    }
    // Start-up is timed on the big books against the empty ones, both opened with an empty
    // password.
    if (wanted(s, "start"))
        ok = runStart(books, empty, QString(), s.repeat) && ok;
    return ok;
}

} // namespace

int main(int argc, char **argv)
{
    // The offscreen platform is used unless one is already set, so the bench runs without a
    // display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Settings s;
    s.cache = QDir(QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation))
                  .filePath(QStringLiteral("lumora_bench"));
    const QStringList args = app.arguments();
    // Every option consumes the next argument (the ++i below). A missing value reads as empty,
    // which --movements and --repeat clamp up to 1. An unknown argument prints the usage and exits
    // with 2.
    for (int i = 1; i < args.size(); ++i) {
        const QString value = i + 1 < args.size() ? args[i + 1] : QString();
        if (args[i] == QLatin1String("--movements"))
            s.movements = std::max<qint64>(1, value.toLongLong());
        else if (args[i] == QLatin1String("--seed"))
            s.seed = value.toUInt();
        else if (args[i] == QLatin1String("--cache"))
            s.cache = value;
        else if (args[i] == QLatin1String("--pg"))
            s.server = value;
        else if (args[i] == QLatin1String("--part"))
            s.part = value;
        else if (args[i] == QLatin1String("--plans"))
            s.plans = value;
        else if (args[i] == QLatin1String("--repeat"))
            s.repeat = std::max(1, value.toInt());
        else {
            std::fprintf(stderr,
                         "usage: lumora_bench [--movements N] [--seed S] [--cache DIR] "
                         "[--pg postgresql://user@host:port/db] [--repeat K] [--part screens|grid|saving|start] [--plans SCREEN]\n");
            return 2;
        }
        ++i;
    }

    bool ok = true;
    // The temporary folder holds the write copy and the empty books, and is removed when main
    // ends.
    QTemporaryDir scratchDir;
    QString serverMaintenance;
    DbLocation serverScratch, serverCopy;
    try {
        const QString cached = sqliteBooks(s);
        // Writes go to a copy, so the cache stays as it was made.
        const QString copy = scratchDir.filePath(QStringLiteral("write.db"));
        if (!copyFile(cached, copy))
            throw DbError(QStringLiteral("cannot copy %1").arg(cached));
        const DbLocation empty = DbLocation::File(scratchDir.filePath(QStringLiteral("empty.db")));
        {
            // CreateNew makes the empty books. The handle and the named connection are released at
            // once, since runStart opens the books again itself.
            QSqlDatabase db = DbConnector::CreateNew(empty, QString(), QStringLiteral("bench-empty"));
            db = QSqlDatabase();
            ReleaseConnection(QStringLiteral("bench-empty"));
        }
        ok = runEngine(QStringLiteral("SQLite, %1 movements").arg(s.movements), DbLocation::File(cached),
                       DbLocation::File(copy), empty, s) && ok;

        // The PostgreSQL part runs only when --pg is given.
        if (!s.server.isEmpty()) {
            const DbLocation books = serverBooks(s, serverMaintenance);
            // The write test and the empty books live in databases of their own.
            serverScratch = books;
            serverScratch.database = books.database + QStringLiteral("_empty");
            DbConnector::Probe(serverScratch, QString()).kind == DbConnector::ProbeAnswer::Kind::NoDatabase
                ? void()
                : DbConnector::DropServerDatabase(serverScratch, QString(), serverMaintenance);
            DbConnector::CreateServerDatabase(serverScratch, QString(), serverMaintenance);
            {
                QSqlDatabase db = DbConnector::CreateNew(serverScratch, QString(), QStringLiteral("bench-empty"));
                db = QSqlDatabase();
                ReleaseConnection(QStringLiteral("bench-empty"));
            }
            // Writes go to a copy the server makes of the demo books.
            serverCopy = books;
            serverCopy.database = books.database + QStringLiteral("_write");
            copyServerBooks(books, serverCopy, serverMaintenance);
            ok = runEngine(QStringLiteral("PostgreSQL, %1 movements").arg(s.movements), books, serverCopy,
                           serverScratch, s) && ok;
        }
    } catch (const DbError &e) {
        std::fprintf(stderr, "database error: %s\n%s\n", qPrintable(e.Message()), qPrintable(e.Sql()));
        ok = false;
    }
    // The session is torn down before the server databases are dropped.
    CommonInfo::Destroy();
    DBMgr::GetInstance().Reset();
    // The empty and write databases are dropped even after an error, and any error while dropping
    // is ignored. An empty name means that database was never set up. The demo books themselves
    // are kept.
    for (const DbLocation &scratch : {serverScratch, serverCopy}) {
        if (scratch.database.isEmpty())
            continue;
        try {
            DbConnector::DropServerDatabase(scratch, QString(), serverMaintenance);
        } catch (const DbError &) {
        }
    }
    out << (ok ? "\nevery target met\n" : "\nsome target missed (NO above)\n");
    out.flush();
    // Exit codes: 0 when every target is met, 1 otherwise, 2 for bad arguments (above).
    return ok ? 0 : 1;
}

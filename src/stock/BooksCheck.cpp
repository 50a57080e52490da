/*
 * Runs a read-only consistency check of the books and turns what it finds into report lines. Run
 * opens a read snapshot and runs four checks, which add BooksFinding values to one list. They
 * compare the stock value with the stock records, compare party balances and month-end histories
 * with their postings, list records that name absent products, clients or suppliers, and ask the
 * database engine about the file itself. The snapshot is rolled back both on success and on an
 * exception. Report joins the lines, and DueToday and RememberDone keep the date of the last daily
 * check in a setting.
 */
#include "BooksCheck.h"

#include "BooksCheckDao.h"
#include "NumberFormat.h"
#include "SqlDialect.h"
#include "SysDao.h"

#include <QHash>
#include <QMap>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <tuple>

namespace {

// Setting that holds the ISO date of the last daily check.
const QString kDailyCheckKey = QStringLiteral("BooksCheckDate");

using PartyMonth = BooksCheckDao::PartyMonth;

// A party identified by client and supplier id, with -1 meaning none. Ordering by client, then
// supplier, serves both QMap and the sort in checkAccounts.
struct PartyKey
{
    int client;
    int supplier;
    friend bool operator<(const PartyKey &a, const PartyKey &b)
    {
        return std::tie(a.client, a.supplier) < std::tie(b.client, b.supplier);
    }
};

PartyKey keyOf(const PartyMonth &row)
{
    return {row.ClientId, row.SupplierId};
}

int monthIndex(int year, int month)
{
    // year·100 + month keeps months in time order as plain integers. checkAccounts splits them
    // again with / 100 and % 100.
    return year * 100 + month;
}

QString partyName(const PartyKey &party)
{
    // The client id wins when both are set. A party with neither is the walk-in customer.
    if (party.client != -1)
        return QStringLiteral("客户 %1").arg(party.client);
    if (party.supplier != -1)
        return QStringLiteral("供应商 %1").arg(party.supplier);
    return QStringLiteral("普通客户");
}

QString monthName(int year, int month)
{
    return QStringLiteral("%1年%2月").arg(year).arg(month);
}

QString tableName(const QString &table)
{
    static const QHash<QString, QString> names{
        {QStringLiteral("PdtCount"), QStringLiteral("库存")},
        {QStringLiteral("PdtIncRecord"), QStringLiteral("采购记录")},
        {QStringLiteral("SupplierPdtReturn"), QStringLiteral("采购退货记录")},
        {QStringLiteral("PdtDecRecord"), QStringLiteral("销售记录")},
        {QStringLiteral("ClientPdtReturn"), QStringLiteral("顾客退货记录")},
        {QStringLiteral("PdtLoss"), QStringLiteral("损耗记录")},
        {QStringLiteral("PdtChange"), QStringLiteral("调入调出记录")},
        {QStringLiteral("OtherIncome"), QStringLiteral("收支记录")},
        {QStringLiteral("ShouldIncomeAmount"), QStringLiteral("往来余额")},
        {QStringLiteral("ShouldIncomeHistory"), QStringLiteral("月末往来余额")},
    };
    // A table without a known name shows its own name twice.
    return QStringLiteral("%1(%2)").arg(names.value(table, table), table);
}

// Appended to the advice of every finding except the storage findings.
const QString kRestoreAdvice =
    QStringLiteral("请先不要删除或改动相关记录;若找不到原因,请用最近一次自检通过时的备份核对或恢复账本。");

BooksFinding figures(BooksFinding::Kind kind, const QString &object, double found, double expected,
                     const QString &meaning, const QString &advice)
{
    BooksFinding f;
    f.kind = kind;
    f.object = object;
    f.hasFigures = true;
    f.found = found;
    f.expected = expected;
    f.meaning = meaning;
    f.advice = advice;
    return f;
}

// The latest month's value follows each movement by that movement's change
// of value rounded to the cent, and is worked out from all stock again only
// now and then: it may differ from the stock by half a cent per movement
// since then. Which movements those are is not recorded, so each one counts.
void checkStockValue(BooksCheckDao &dao, QList<BooksFinding> &findings)
{
    const BooksCheckDao::StockTotal stock = dao.ReadStockTotal();
    const std::optional<BooksCheckDao::MonthValue> latest = dao.ReadLatestMonthValue();
    const qint64 movements = dao.CountMovements();
    // Example: 1000 movements and 200 stock rows allow 0.005 · 1200 = 6.00, plus a billionth of
    // the stock value.
    const double expected = RoundCents(stock.Value);
    // With no month value recorded, the found value is taken as 0.
    const double found = latest ? RoundCents(latest->Value) : 0;
    const double allowed = 0.005 * double(movements + stock.Rows) + 1e-9 * std::fabs(expected);
    // The extra 1e-9 absorbs floating error in the bound itself.
    if (std::fabs(found - expected) <= allowed + 1e-9)
        return;
    const QString month = latest ? monthName(latest->Year, latest->Month) : QStringLiteral("任何月份");
    findings << figures(
        BooksFinding::Kind::StockValue, latest ? month : QStringLiteral("全部库存"), found, expected,
        QStringLiteral("全部库存按库存记录合计值 %1 元,%2的库存金额却记为 %3 元,相差 %4 元,"
                       "超出了逐笔分位舍入所能造成的 %5 元。库存记录或月库存金额被本程序以外的方式改动过。")
            .arg(FormatStatement(expected), month, FormatStatement(found), FormatStatement(found - expected),
                 FormatStatement(allowed)),
        QStringLiteral("库存报表和资产负债表会用错的金额。请在“当前库存”中核对各商品的数量和成本;"
                       "数量或成本不对的,用库存盘点改正(保存盘点会按全部库存重算本月库存金额)。")
            + kRestoreAdvice);

    // Which stock rows to look at first: those whose count is not what their
    // movements add up to. A count set by a stocktaking adjustment differs
    // from its movements by design and is listed too.
    for (const BooksCheckDao::CountGap &gap : dao.ReadCountGaps()) {
        // Falls back to the bare code when the product has no name.
        QString product = gap.ProductName.isEmpty() ? gap.PdtCode
                                                    : QStringLiteral("%1(%2)").arg(gap.ProductName, gap.PdtCode);
        if (!gap.StyleName.isEmpty())
            product += QLatin1Char(' ') + gap.StyleName;
        findings << figures(
            BooksFinding::Kind::StockCount, product, gap.Counted, gap.Moved,
            QStringLiteral("%1的库存数记为 %2,而它的进货、销售、退货、报损和调入调出记录合计为 %3。")
                .arg(product, QString::number(gap.Counted, 'g', 12), QString::number(gap.Moved, 'g', 12)),
            QStringLiteral("库存金额不符时,请先核对这个商品:在“当前库存”中查看它的数量和成本;"
                           "若是用库存盘点调整过的,数量不同属正常,只需核对成本。")
                + kRestoreAdvice);
    }
}

void checkAccounts(BooksCheckDao &dao, QList<BooksFinding> &findings)
{
    QMap<PartyKey, QList<PartyMonth>> postings;
    for (const PartyMonth &row : dao.ReadPostingsByMonth())
        postings[keyOf(row)] << row;
    QMap<PartyKey, double> balances;
    for (const PartyMonth &row : dao.ReadBalances())
        balances[keyOf(row)] += row.Amount;
    QMap<PartyKey, QMap<int, double>> history;
    for (const PartyMonth &row : dao.ReadHistory())
        history[keyOf(row)].insert(monthIndex(row.Year, row.Month), row.Amount);

    // The balance from the postings dated up to the end of a month.
    const auto postedUpTo = [&](const PartyKey &party, int month) {
        double sum = 0;
        for (const PartyMonth &p : postings.value(party))
            if (monthIndex(p.Year, p.Month) <= month)
                sum += p.Amount;
        // Rounded so that the comparisons are made in cents.
        return RoundCents(sum);
    };

    // The union of all three sources. A party with a balance but no postings is still checked,
    // with 0 expected.
    QList<PartyKey> order;
    for (const QList<PartyKey> &keys : {postings.keys(), balances.keys(), history.keys()})
        for (const PartyKey &k : keys)
            order << k;
    std::sort(order.begin(), order.end());
    // Two keys are duplicates when neither orders before the other.
    order.erase(std::unique(order.begin(), order.end(),
                            [](const PartyKey &a, const PartyKey &b) { return !(a < b) && !(b < a); }),
                order.end());

    for (const PartyKey &party : std::as_const(order)) {
        const QString name = partyName(party);
        // Month 9999·100 + 12 is at or after every posting, so this is the full sum.
        const double expected = postedUpTo(party, monthIndex(9999, 12));
        const double found = RoundCents(balances.value(party, 0));
        if (!IsZeroCents(found - expected))
            findings << figures(
                BooksFinding::Kind::Balance, name, found, expected,
                QStringLiteral("%1的往来余额记为 %2 元,而它的各笔销售、退货、采购和收付款合计应为 %3 元。")
                    .arg(name, FormatStatement(found), FormatStatement(expected)),
                QStringLiteral("应收应付款的统计会用错的余额。请在往来账查询中逐笔核对这个%1的记录。")
                        .arg(party.client != -1 || party.supplier == -1 ? QStringLiteral("客户")
                                                                          : QStringLiteral("供应商"))
                    + kRestoreAdvice);

        const QMap<int, double> months = history.value(party);
        for (auto it = months.cbegin(); it != months.cend(); ++it) {
            // Each month-end balance is compared with the postings up to and including that month.
            const double due = postedUpTo(party, it.key());
            const double kept = RoundCents(it.value());
            if (IsZeroCents(kept - due))
                continue;
            const QString month = monthName(it.key() / 100, it.key() % 100);
            findings << figures(
                BooksFinding::Kind::HistoryBalance, name, kept, due,
                QStringLiteral("%1在%2月末的往来余额记为 %3 元,按截至当月月末的记录应为 %4 元。")
                    .arg(name, month, FormatStatement(kept), FormatStatement(due)),
                QStringLiteral("按月统计的应收应付款在这个月及以后会出错。") + kRestoreAdvice);
        }
        // Each month that has postings but no month-end row is reported once, however many
        // postings it has.
        QSet<int> missing;
        for (const PartyMonth &p : postings.value(party)) {
            const int month = monthIndex(p.Year, p.Month);
            if (months.contains(month) || missing.contains(month))
                continue;
            missing.insert(month);
            BooksFinding f;
            f.kind = BooksFinding::Kind::HistoryMissing;
            f.object = name;
            f.hasFigures = true;
            f.found = 0;
            f.expected = postedUpTo(party, month);
            f.meaning = QStringLiteral("%1在%2有往来记录,却没有这个月的月末往来余额(应为 %3 元)。")
                            .arg(name, monthName(p.Year, p.Month), FormatStatement(f.expected));
            f.advice = QStringLiteral("按月统计的应收应付款会漏掉这个月。") + kRestoreAdvice;
            findings << f;
        }
    }
}

void checkOrphans(BooksCheckDao &dao, QList<BooksFinding> &findings)
{
    using R = BooksCheckDao::Orphan::Register;
    // One finding per orphan row that the dao returns, each with that row's table and record
    // count.
    for (const BooksCheckDao::Orphan &o : dao.ReadOrphans()) {
        BooksFinding f;
        f.kind = BooksFinding::Kind::Orphan;
        QString what;
        QString advice;
        switch (o.Names) {
        case R::Product:
            f.object = o.Key;
            what = QStringLiteral("商品编码 %1,商品目录中没有这个商品").arg(o.Key);
            advice = QStringLiteral("这些记录在按商品分类的查询和统计中找不到归属。请在商品目录中按原编码 %1 "
                                    "重新建立这个商品。")
                         .arg(o.Key);
            break;
        case R::Client:
            f.object = QStringLiteral("客户 %1").arg(o.Key);
            what = QStringLiteral("编号为 %1 的客户,客户资料中没有这个客户").arg(o.Key);
            advice = QStringLiteral("这些记录在客户往来账中无法列出。");
            break;
        case R::Supplier:
            f.object = QStringLiteral("供应商 %1").arg(o.Key);
            what = QStringLiteral("编号为 %1 的供应商,供应商资料中没有这个供应商").arg(o.Key);
            advice = QStringLiteral("这些记录在供应商往来账中无法列出。");
            break;
        }
        f.meaning = QStringLiteral("%1中有 %2 条记录指向%3。").arg(tableName(o.Table)).arg(o.Rows).arg(what);
        f.advice = advice + kRestoreAdvice;
        findings << f;
    }
}

void checkStorage(BooksCheckDao &dao, QList<BooksFinding> &findings, BooksCheck::Depth depth)
{
    // Depth::Quick passes true, asking the dao for its quick integrity check.
    for (const QString &problem : dao.ReadIntegrityProblems(depth == BooksCheck::Depth::Quick)) {
        BooksFinding f;
        f.kind = BooksFinding::Kind::Integrity;
        f.object = QStringLiteral("数据库文件");
        // One finding is one line, whatever the engine's text.
        f.meaning = QStringLiteral("数据库引擎发现账本文件有损坏:%1").arg(QString(problem).replace('\n', QStringLiteral("; ")));
        f.advice = QStringLiteral("请立即停止在这个账本上记账,关闭本程序,把账本文件另外复制一份保存,"
                                  "然后从最近一次自检通过的备份恢复。");
        findings << f;
    }
}

} // namespace

QString BooksFinding::KindName(Kind kind)
{
    switch (kind) {
    case Kind::StockValue:
        return QStringLiteral("库存金额");
    case Kind::StockCount:
        return QStringLiteral("库存数量");
    case Kind::Balance:
        return QStringLiteral("往来余额");
    case Kind::HistoryMissing:
        return QStringLiteral("缺少月末余额");
    case Kind::HistoryBalance:
        return QStringLiteral("月末余额");
    case Kind::Orphan:
        return QStringLiteral("无主记录");
    case Kind::Integrity:
        return QStringLiteral("数据库损坏");
    }
    // Reached only by a value outside the enum.
    return QString();
}

QString BooksFinding::Line() const
{
    // Builds "[kind] object", adds the recorded and expected figures when there are any, and ends
    // with the meaning and advice.
    QString line = QStringLiteral("[%1] %2").arg(KindName(kind), object);
    if (hasFigures)
        line += QStringLiteral(":账上 %1,应为 %2").arg(FormatStatement(found), FormatStatement(expected));
    return line + QStringLiteral("。") + meaning + QStringLiteral(" 处理办法:") + advice;
}

namespace BooksCheck {

QList<BooksFinding> Run(QSqlDatabase db, Depth depth)
{
    BooksCheckDao dao(db);
    const SqlDialect &dialect = dao.Dialect();
    QList<BooksFinding> findings;
    // A single snapshot keeps every read consistent with the others. Nothing is written, so the
    // snapshot always ends in a rollback.
    dialect.beginReadSnapshot(db);
    try {
        checkStockValue(dao, findings);
        checkAccounts(dao, findings);
        checkOrphans(dao, findings);
        checkStorage(dao, findings, depth);
    } catch (...) {
        dialect.rollback(db);
        throw;
    }
    dialect.rollback(db);
    return findings;
}

QString Report(const QList<BooksFinding> &findings)
{
    QStringList lines;
    for (const BooksFinding &f : findings)
        lines << f.Line();
    // Gives the number of findings, then the lines separated by blank lines.
    return QStringLiteral("账务自检发现 %1 个问题:\n\n%2").arg(findings.size()).arg(lines.join(QStringLiteral("\n\n")));
}

bool DueToday(QSqlDatabase db, const QDate &today)
{
    // True unless the stored setting equals today's date in ISO form.
    return SysDao(db).LoadSetting(kDailyCheckKey) != today.toString(Qt::ISODate);
}

void RememberDone(QSqlDatabase db, const QDate &today)
{
    // Call this after a run, so that DueToday gives false for the rest of the day.
    SysDao(db).SaveSetting(kDailyCheckKey, today.toString(Qt::ISODate));
}

} // namespace BooksCheck

#include "FinanceDao.h"

#include "SqlDialect.h"
#include "StatPeriodDao.h"

namespace {
// %1: party id; %2..%4: the date columns of the four kinds as text.
const QString kClientHistory = QStringLiteral(
    "select %2 as fDate, a.PdtCode as PdtCode, b.Pdt_Name as PdtName, c.PdtStyleStringName as StyleName, "
    "'销售收入' as fType, (a.PdtCount * a.PdtPrice) as fAmount, (a.ActuallyIncome + a.ExtraPay) as fActuallyIncome, "
    "a.ShouldIncome as fShouldIncome, a.Rem as Rem, 1 as fKind, a.Id as fId "
    "from ((PdtDecRecord a left join ProductDefine b on a.PdtCode = b.PdtCode) "
    "left join PdtStyleStringMap c on a.PdtStyleString = c.PdtStyleString) where a.ClientId = %1 "
    "union all select %3, a.PdtCode, b.Pdt_Name, c.PdtStyleStringName, '顾客退货支出', (a.PdtCount * a.PdtPrice), "
    "-(a.ActuallyPay - a.ExtraPay), -a.ShouldPay, a.Rem, 2, a.Id "
    "from ((ClientPdtReturn a left join ProductDefine b on a.PdtCode = b.PdtCode) "
    "left join PdtStyleStringMap c on a.PdtStyleString = c.PdtStyleString) where a.ClientId = %1 "
    "union all select %4, '', '', '', '收销售欠款', IncomeAmount, IncomeAmount, -IncomeAmount, Rem, 3, Id "
    "from OtherIncome where ClientId = %1 and IncomeAmount > 0 "
    "union all select %4, '', '', '', '付客户应付款', -IncomeAmount, IncomeAmount, -IncomeAmount, Rem, 4, Id "
    "from OtherIncome where ClientId = %1 and IncomeAmount < 0");
const QString kSupplierHistory = QStringLiteral(
    "select %2 as fDate, a.PdtCode as PdtCode, b.Pdt_Name as PdtName, c.PdtStyleStringName as StyleName, "
    "'采购支出' as fType, (a.IncCount * a.IncPrice) as fAmount, (a.ActuallyPay - a.ExtraPay) as fActuallyPay, "
    "a.ShouldPay as fShouldPay, a.Rem as Rem, 1 as fKind, a.Id as fId "
    "from ((PdtIncRecord a left join ProductDefine b on a.PdtCode = b.PdtCode) "
    "left join PdtStyleStringMap c on a.PdtStyleString = c.PdtStyleString) where a.SupplierId = %1 "
    "union all select %3, a.PdtCode, b.Pdt_Name, c.PdtStyleStringName, '采购退货收入', (a.ReturnCount * a.ReturnPrice), "
    "-(a.ActuallyIncome + a.ExtraPay), -a.ShouldIncome, a.Rem, 2, a.Id "
    "from ((SupplierPdtReturn a left join ProductDefine b on a.PdtCode = b.PdtCode) "
    "left join PdtStyleStringMap c on a.PdtStyleString = c.PdtStyleString) where a.SupplierId = %1 "
    "union all select %4, '', '', '', '收供应商应收款', IncomeAmount, -IncomeAmount, IncomeAmount, Rem, 3, Id "
    "from OtherIncome where SupplierId = %1 and IncomeAmount > 0 "
    "union all select %4, '', '', '', '付采购欠款', -IncomeAmount, -IncomeAmount, IncomeAmount, Rem, 4, Id "
    "from OtherIncome where SupplierId = %1 and IncomeAmount < 0");
// %1: the records; %2..%4: the three amount columns; %5 and %6 their names.
// Records by date; on one day sales (purchases) first, then returns,
// receipts and payments, each kind in the order it was booked.
const QString kWithSumRow = QStringLiteral(
    "select a.fDate, a.PdtCode, a.PdtName, a.StyleName, a.fType, a.fAmount, a.%5, a.%6, a.Rem, "
    "'0' as IsSum, a.fKind, a.fId from (%1) a "
    "union all select '合计', '', '', '', '', %2, %3, %4, '', '1' as IsSum, 0, 0 from (%1) t "
    "order by IsSum, fDate, fKind, fId");

// One kind of open amount: its table, date column, open-amount column, the
// party table and key, and the handler column.
struct OpenAmounts
{
    const char *table;
    const char *date;
    const char *amount;
    const char *kind;
    const char *partyTable;
    const char *partyName;
    const char *partyKey;
    const char *handler;
    int rank;   // the kind's place among a day's rows
};

const OpenAmounts kSupplierReturns{"SupplierPdtReturn", "ReturnDate", "ShouldIncome", "采购退货应收款",
                                   "SupplierInfo", "SupplierName", "SupplierId", "OperatorId", 1};
const OpenAmounts kSales{"PdtDecRecord", "DecDate", "ShouldIncome", "销售应收款",
                         "ClientInfo", "ClientName", "ClientId", "SaleId", 2};
const OpenAmounts kClientReturns{"ClientPdtReturn", "ReturnDate", "ShouldPay", "销售退货应付款",
                                 "ClientInfo", "ClientName", "ClientId", "SaleId", 1};
const OpenAmounts kPurchases{"PdtIncRecord", "IncDate", "ShouldPay", "采购应付款",
                             "SupplierInfo", "SupplierName", "SupplierId", "OperatorId", 2};

QString openAmounts(const BaseDao &dao, const OpenAmounts &o, const QDate &begin, const QDate &end, StatMode mode)
{
    const SqlDialect &d = dao.Dialect();
    StatPeriodDao period(dao.GetConnection());
    const QString t = QString::fromUtf8(o.table);
    const QString date = t + QLatin1Char('.') + QString::fromUtf8(o.date);
    const QString amount = t + QLatin1Char('.') + QString::fromUtf8(o.amount);
    const QString party = QString::fromUtf8(o.partyTable);
    const QString where = period.PeriodCondition(begin, end, date, mode) + QStringLiteral(" and ") + amount
        + QStringLiteral(" > 0");
    const QString join = QStringLiteral(" left join %1 on %1.Id = %2.%3").arg(party, t, QString::fromUtf8(o.partyKey));
    if (mode == StatMode::PerRecord) {
        const QString chineseDate = QStringLiteral("CAST(%1 AS TEXT) || '年' || CAST(%2 AS TEXT) || '月' || "
                                                   "CAST(%3 AS TEXT) || '日'")
                                        .arg(d.yearOf(date), d.monthOf(date), d.dayOf(date));
        return QStringLiteral("select %1 as fDate, '%2' as fType, %3.%4 as fParty, %5 as SUMA, "
                              "SysUser.UserName as fUser, %6.Rem as fRem, %7 as fSort, %11 as fKind, "
                              "%6.Id as fId from (%6%8) left join SysUser on SysUser.Id = %6.%9 where %10")
            .arg(chineseDate, QString::fromUtf8(o.kind), party, QString::fromUtf8(o.partyName), amount, t,
                 d.dateText(date), join, QString::fromUtf8(o.handler), where, QString::number(o.rank));
    }
    // The party is never NULL here: the engines would sort NULL at opposite ends.
    const QString key = period.GroupKey(date, mode);
    return QStringLiteral("select %1, '%2' as fType, COALESCE(%3.%4, '') as fParty, sum(%5) as SUMA, "
                          "min(%6) as fSort, %10 as fKind, 0 as fId from %7%8 where %9 group by %1, %3.%4")
        .arg(key, QString::fromUtf8(o.kind), party, QString::fromUtf8(o.partyName), amount, d.dateText(date), t,
             join, where, QString::number(o.rank));
}

QString openAmountsWithSumRow(const BaseDao &dao, const OpenAmounts &first, const OpenAmounts &second,
                              const QDate &begin, const QDate &end, StatMode mode)
{
    const QString records = openAmounts(dao, first, begin, end, mode) + QStringLiteral(" union all ")
        + openAmounts(dao, second, begin, end, mode);
    const QString sumKeys = mode == StatMode::PerRecord
        ? QStringLiteral("'合计', '', ''")
        : StatPeriodDao(dao.GetConnection()).GroupKey(QString(), mode) + QStringLiteral(", '', ''");
    const QString tail = mode == StatMode::PerRecord ? QStringLiteral(", '', ''") : QString();
    // By date; on one day by kind, then in booking order (per record) or by party.
    const QString order = mode == StatMode::PerRecord ? QStringLiteral("IsSum, fSort, fKind, fId")
                                                      : QStringLiteral("IsSum, fSort, fKind, fParty");
    return QStringLiteral("select a.*, '0' as IsSum from (%1) a union all select %2, %3%4, '' as fSort, 0, 0, "
                          "'1' as IsSum from (%1) t order by %5")
        .arg(records, sumKeys, BaseDao::SumOrZero(QStringLiteral("SUMA")), tail, order);
}

QString withSumRow(const QString &records, const QString &paid, const QString &open)
{
    return kWithSumRow.arg(records, BaseDao::SumOrZero(QStringLiteral("fAmount")), BaseDao::SumOrZero(paid),
                           BaseDao::SumOrZero(open), paid, open);
}
} // namespace

QString FinanceDao::GetClientAccountSql(int clientId) const
{
    const SqlDialect &d = Dialect();
    const QString records = kClientHistory.arg(QString::number(clientId), d.dateText(QStringLiteral("a.DecDate")),
                                               d.dateText(QStringLiteral("a.ReturnDate")),
                                               d.dateText(QStringLiteral("IncomeDate")));
    return withSumRow(records, QStringLiteral("fActuallyIncome"), QStringLiteral("fShouldIncome"));
}

QString FinanceDao::GetSupplierAccountSql(int supplierId) const
{
    const SqlDialect &d = Dialect();
    const QString records = kSupplierHistory.arg(QString::number(supplierId), d.dateText(QStringLiteral("a.IncDate")),
                                                 d.dateText(QStringLiteral("a.ReturnDate")),
                                                 d.dateText(QStringLiteral("IncomeDate")));
    return withSumRow(records, QStringLiteral("fActuallyPay"), QStringLiteral("fShouldPay"));
}

QString FinanceDao::GetReceivableSql(const QDate &begin, const QDate &end, StatMode mode) const
{
    return openAmountsWithSumRow(*this, kSupplierReturns, kSales, begin, end, mode);
}

QString FinanceDao::GetPayableSql(const QDate &begin, const QDate &end, StatMode mode) const
{
    return openAmountsWithSumRow(*this, kClientReturns, kPurchases, begin, end, mode);
}

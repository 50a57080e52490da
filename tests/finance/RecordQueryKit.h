#pragma once

// Shared by the record query tests: running a statement into rows, and what
// the tests know of the four trade record queries.

#include "BaseDao.h"
#include "FinanceDao.h"

#include <QSqlRecord>
#include <QVariant>
#include <algorithm>
#include <functional>

namespace RecordQueryKit {

using Row = QList<QVariant>;

// Three clients, two suppliers, and three products of two categories
// (P01: P0101, P0102; P02: P0201) for the random books to be booked on.
inline void AddSmallRegisters()
{
    BaseDao b;
    for (int id = 1; id <= 3; ++id)
        b.InsertRow("ClientInfo", {"Id", "ClientName"}, {id, QStringLiteral("客户%1").arg(id)});
    for (int id = 1; id <= 2; ++id)
        b.InsertRow("SupplierInfo", {"Id", "SupplierName"}, {id, QStringLiteral("供应商%1").arg(id)});
    const struct
    {
        const char *code, *parent;
        bool category;
    } tree[] = {{"P01", "P", true}, {"P0101", "P01", false}, {"P0102", "P01", false},
               {"P02", "P", true}, {"P0201", "P02", false}};
    for (const auto &n : tree)
        b.InsertRow("ProductDefine", {"PdtCode", "ParentCode", "SortFlg", "Pdt_Name"},
                    {n.code, n.parent, n.category ? 1 : 0, n.code});
}

inline QList<Row> rows(const QString &sql)
{
    DbRows q = BaseDao().Select(sql);
    QList<Row> result;
    while (q.next()) {
        Row cells;
        for (int i = 0; i < q.record().count(); ++i)
            cells << q.value(i);
        result << cells;
    }
    return result;
}

// A cell as the test compares it: numbers in their shortest form, the rest as text.
inline QString cell(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return QString::number(v.toDouble());
    default:
        return v.toString();
    }
}

inline QStringList cells(const Row &row)
{
    QStringList out;
    for (const QVariant &v : row)
        out << cell(v);
    return out;
}

enum class Trade { Purchase, SupplierReturn, Sale, ClientReturn };

// What the tests know of each record query: its table, date and party
// columns, how many columns it returns and which of them the sum row sums.
struct TradeShape
{
    Trade trade;
    const char *name;
    const char *table;
    const char *date;
    const char *party;   // the party column the query can filter on, or null
    int columns;
    QList<int> summed;
};

inline const TradeShape kTrades[] = {
    {Trade::Purchase, "purchases", "PdtIncRecord", "IncDate", "SupplierId", 15, {4, 6, 7, 8, 9}},
    {Trade::SupplierReturn, "returns to suppliers", "SupplierPdtReturn", "ReturnDate", nullptr, 15, {4, 6, 7, 8, 9}},
    {Trade::Sale, "sales", "PdtDecRecord", "DecDate", "ClientId", 17, {4, 6, 7, 8, 9, 10}},
    {Trade::ClientReturn, "returns from clients", "ClientPdtReturn", "ReturnDate", nullptr, 17, {4, 6, 7, 8, 9, 10}},
};

inline QString querySql(Trade t, const ProductNodeFilter &node, const QDate &begin, const QDate &end, int party = -1)
{
    FinanceDao dao;
    switch (t) {
    case Trade::Purchase:
        return dao.GetPurchaseQuerySql(node, begin, end, party);
    case Trade::SupplierReturn:
        return dao.GetSupplierReturnQuerySql(node, begin, end);
    case Trade::Sale:
        return dao.GetSaleQuerySql(node, begin, end, party);
    case Trade::ClientReturn:
        return dao.GetClientReturnQuerySql(node, begin, end);
    }
    return {};
}

inline constexpr int kIdColumnFromEnd = 1;
inline constexpr int kIsSumColumnFromEnd = 2;

inline qint64 idOf(const Row &r)
{
    return r[r.size() - kIdColumnFromEnd].toLongLong();
}

inline bool isSum(const Row &r)
{
    return r[r.size() - kIsSumColumnFromEnd].toString() == QLatin1String("1");
}

// The record ids of a result, in the order listed (the sum row left out).
inline QList<qint64> recordIds(const QList<Row> &result)
{
    QList<qint64> ids;
    for (const Row &r : result)
        if (!isSum(r))
            ids << idOf(r);
    return ids;
}

inline QList<qint64> newestFirst(QList<qint64> ids)
{
    std::sort(ids.begin(), ids.end(), std::greater<>());
    return ids;
}

} // namespace RecordQueryKit

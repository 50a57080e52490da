/*
 * Loads the chooser lists by reading each query row by row into Id and name pairs, with column 0
 * as the Id and column 1 as the name, ordered by Id.
 */
#include "PartyListDao.h"

namespace {
const QString kClients = QStringLiteral("select Id, ClientName from ClientInfo order by Id");
const QString kSuppliers = QStringLiteral("select Id, SupplierName from SupplierInfo order by Id");
} // namespace

QList<PartyInfo> PartyListDao::Clients()
{
    return list(kClients);
}

QList<PartyInfo> PartyListDao::Suppliers()
{
    return list(kSuppliers);
}

QList<PartyInfo> PartyListDao::list(const QString &sql)
{
    DbRows q = Select(sql);
    QList<PartyInfo> out;
    while (q.next())
        out.append({q.value(0).toInt(), q.value(1).toString()});
    return out;
}

/*
 * Reads and writes the ClientInfo table for the client register, building every statement from the
 * fixed SQL texts below. The list query starts from kClientQuery, appends one clause for each
 * filter given and ends with the Id order. Add and update write kFields with the values valuesOf
 * builds, and the delete check counts the client's rows in each kUsedBy table.
 */
#include "ClientDao.h"

namespace {
const QString kClientList = QStringLiteral("select Id, ClientName from ClientInfo order by Id");
const QString kClientQuery = QStringLiteral(
    "select a.ClientName, b.FullName as SourceName, a.Phone, a.EMail, a.QQ, a.MSN, a.WangWang, "
    "c.FullName as LevelName, a.Addr, a.Rem, a.Id from ClientInfo a, Codes b, Codes c "
    "where a.ClientType = b.Id and a.ClientLevel = c.Id");
const QString kNameContains = QStringLiteral(" and lower(a.ClientName) like lower(%1) escape '\\'");
const QString kSourceIs = QStringLiteral(" and a.ClientType = %1");
const QString kLevelIs = QStringLiteral(" and a.ClientLevel = %1");
const QString kQueryOrder = QStringLiteral(" order by a.Id");
const QString kClientEmails = QStringLiteral("select EMail from ClientInfo order by Id");
const QStringList kUsedBy = {
    QStringLiteral("select count(*) as RecordCounts from PdtDecRecord where ClientId = %1"),
    QStringLiteral("select count(*) as RecordCounts from ClientPdtReturn where ClientId = %1"),
    QStringLiteral("select count(*) as RecordCounts from OtherIncome where ClientId = %1"),
};
const QString kTable = QStringLiteral("ClientInfo");
// The order must match valuesOf below, because the n-th value is written to the n-th field;
// reordering one without the other stores values in the wrong columns.
const QStringList kFields = {"ClientName", "ClientType", "Phone", "EMail", "QQ",
                             "MSN",        "WangWang",   "ClientLevel", "Addr", "Rem"};

SqlValues valuesOf(const ClientInfo &c)
{
    return {c.ClientName, c.ClientType, c.Phone, c.EMail, c.QQ, c.MSN, c.WangWang, c.ClientLevel, c.Addr, c.Rem};
}
} // namespace

QList<ClientInfo> ClientDao::GetClientList()
{
    QList<ClientInfo> out;
    DbRows q = Select(kClientList);
    while (q.next()) {
        ClientInfo c;
        c.Id = q.value(0).toInt();
        c.ClientName = q.value(1).toString();
        out.append(c);
    }
    return out;
}

QString ClientDao::GetClientQuerySql(const QString &nameFilter, int sourceId, int levelId)
{
    QString sql = kClientQuery;
    const QString name = nameFilter.trimmed();
    // The "0" test uses the untrimmed text, so " 0 " is searched for as "0". Example: "  Li "
    // trims to "Li". It is escaped and wrapped as %Li%, then quoted, and both sides are lowered
    // before the LIKE compares them.
    if (nameFilter != QLatin1String("0") && !name.isEmpty())
        sql += kNameContains.arg(SqlText::Quote(QLatin1Char('%') + SqlText::EscapeLike(name) + QLatin1Char('%')));
    if (sourceId != -1)
        sql += kSourceIs.arg(sourceId);
    if (levelId != -1)
        sql += kLevelIs.arg(levelId);
    return sql + kQueryOrder;
}

int ClientDao::AddClient(const ClientInfo &client)
{
    return static_cast<int>(InsertRowReturningId(kTable, kFields, valuesOf(client)));
}

void ClientDao::UpdateClient(const ClientInfo &client)
{
    UpdateByKeyId(kTable, kFields, valuesOf(client), QStringLiteral("Id"), client.Id);
}

void ClientDao::DeleteClient(int id)
{
    DeleteByKeyId(kTable, QStringLiteral("Id"), id);
}

QStringList ClientDao::GetClientEmails()
{
    QStringList out;
    DbRows q = Select(kClientEmails);
    while (q.next())
        out << q.value(0).toString();
    return out;
}

bool ClientDao::ClientCanBeDeleted(int id)
{
    // Tables are checked in order, and the first count above zero ends the loop; a query that
    // yields no row counts as zero.
    for (const QString &count : kUsedBy) {
        DbRows q = Select(count.arg(id));
        if (q.next() && q.value(0).toLongLong() > 0)
            return false;
    }
    return true;
}

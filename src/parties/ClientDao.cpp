#include "ClientDao.h"

namespace {
const PartyShape kShape{
    QStringLiteral("Client"),
    QStringLiteral("a.ClientName, b.FullName as SourceName, a.Phone, a.EMail, a.QQ, a.MSN, a.WangWang, "
                   "c.FullName as LevelName, a.Addr, a.Rem, a.Id"),
    {"ClientName", "ClientType", "Phone", "EMail", "QQ", "MSN",
     "WangWang", "ClientLevel", "Addr", "Rem"},
    {"PdtDecRecord", "ClientPdtReturn", "OtherIncome"},
};

SqlValues valuesOf(const ClientInfo &c)
{
    return {c.ClientName, c.ClientType, c.Phone, c.EMail, c.QQ, c.MSN, c.WangWang, c.ClientLevel, c.Addr, c.Rem};
}
} // namespace

ClientDao::ClientDao() : PartyDao(kShape) {}

ClientDao::ClientDao(const QSqlDatabase &db) : PartyDao(kShape, db) {}

QList<ClientInfo> ClientDao::GetClientList()
{
    return List(&ClientInfo::ClientName);
}

QString ClientDao::GetClientQuerySql(const QString &nameFilter, int sourceId, int levelId)
{
    return QuerySql(kShape, nameFilter, sourceId, levelId);
}

int ClientDao::AddClient(const ClientInfo &client)
{
    return Add(valuesOf(client));
}

void ClientDao::UpdateClient(const ClientInfo &client)
{
    Update(client.Id, valuesOf(client));
}

void ClientDao::DeleteClient(int id)
{
    Delete(id);
}

QStringList ClientDao::GetClientEmails()
{
    return Emails();
}

bool ClientDao::ClientCanBeDeleted(int id)
{
    return CanBeDeleted(id);
}

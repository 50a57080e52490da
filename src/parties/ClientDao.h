#pragma once

#include "ClientInfo.h"
#include "PartyDao.h"

#include <QList>
#include <QStringList>

// The client register. Every operation throws DbError when the database
// rejects it. Lists come in Id order.
class ClientDao : public PartyDao
{
public:
    ClientDao();
    explicit ClientDao(const QSqlDatabase &db);

    // Every client with only Id and ClientName filled.
    QList<ClientInfo> GetClientList();
    // The list query of the client window: name, source, phone, e-mail, QQ,
    // MSN, WangWang, level, address, remark, Id (columns 0 to 10) of the
    // clients whose source and level codes exist. `nameFilter` ("0" or blank:
    // any) matches names containing the trimmed text, ignoring ASCII case;
    // `sourceId` and `levelId` are Codes Ids or -1 for any.
    static QString GetClientQuerySql(const QString &nameFilter, int sourceId, int levelId);
    // Returns the new client's Id.
    int AddClient(const ClientInfo &client);
    // Writes every field but Id to the row of client.Id.
    void UpdateClient(const ClientInfo &client);
    void DeleteClient(int id);
    // The EMail of every client, empty ones included (as "").
    QStringList GetClientEmails();
    // False when a sale, client return or finance entry names the client.
    bool ClientCanBeDeleted(int id);
};

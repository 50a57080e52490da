#pragma once

#include "BaseDao.h"

#include <QList>
#include <QStringList>
#include <functional>

// What tells one register of parties (clients, suppliers) from the other.
// The schema names a register after its party: for "Client" the table
// ClientInfo with the columns ClientName, ClientType (the source, a Codes
// Id) and ClientLevel (a Codes Id); records name a client by ClientId.
struct PartyShape
{
    QString Party;             // "Client", "Supplier"
    QString ListColumns;       // the list query's columns over a (party), b (source), c (level)
    QStringList Fields;        // the columns add and update write, in the order of their values
    QStringList RecordTables;  // the records that keep a party from being deleted
};

// The register operations clients and suppliers share; ClientDao and
// SupplierDao give them their own names. Every operation throws DbError when
// the database rejects it. Lists come in Id order.
class PartyDao : public BaseDao
{
protected:
    // `shape` must outlive the object.
    explicit PartyDao(const PartyShape &shape) : m_shape(shape) {}
    PartyDao(const PartyShape &shape, const QSqlDatabase &db) : BaseDao(db), m_shape(shape) {}

    // Every party with only Id and its name filled.
    template <typename Info>
    QList<Info> List(QString Info::*name)
    {
        QList<Info> out;
        forEachName([&](int id, const QString &text) {
            Info party;
            party.Id = id;
            party.*name = text;
            out.append(party);
        });
        return out;
    }
    // The list query: ListColumns of the parties whose source and level codes
    // exist. `nameFilter` ("0" or blank: any) matches names containing the
    // trimmed text, ignoring ASCII case; `sourceId` and `levelId` are Codes
    // Ids or -1 for any.
    static QString QuerySql(const PartyShape &shape, const QString &nameFilter, int sourceId, int levelId);
    // Returns the new party's Id.
    int Add(const SqlValues &values);
    void Update(int id, const SqlValues &values);
    void Delete(int id);
    // The EMail of every party, empty ones included (as "").
    QStringList Emails();
    // False when any of the record tables names the party.
    bool CanBeDeleted(int id);

private:
    void forEachName(const std::function<void(int id, const QString &name)> &take);

    const PartyShape &m_shape;
};

#pragma once

#include "SupplierInfo.h"
#include "PartyDao.h"

#include <QList>
#include <QStringList>

// The supplier register. Every operation throws DbError when the database
// rejects it. Lists come in Id order.
class SupplierDao : public PartyDao
{
public:
    SupplierDao();
    explicit SupplierDao(const QSqlDatabase &db);

    // Every supplier with only Id and SupplierName filled.
    QList<SupplierInfo> GetSupplierList();
    // The list query of the supplier window: name, address, source, level,
    // telephone, mobile, e-mail, QQ, WangWang, remark, Id (columns 0 to 10)
    // of the suppliers whose source and level codes exist. `nameFilter` ("0"
    // or blank: any) matches names containing the trimmed text, ignoring
    // ASCII case; `sourceId` and `levelId` are Codes Ids or -1 for any.
    static QString GetSupplierQuerySql(const QString &nameFilter, int sourceId, int levelId);
    // Returns the new supplier's Id.
    int AddSupplier(const SupplierInfo &supplier);
    // Writes every field but Id to the row of supplier.Id.
    void UpdateSupplier(const SupplierInfo &supplier);
    void DeleteSupplier(int id);
    // The EMail of every supplier, empty ones included (as "").
    QStringList GetSupplierEmails();
    // False when a purchase, purchase return or finance entry names the supplier.
    bool SupplierCanBeDeleted(int id);
};

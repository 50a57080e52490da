#include "SupplierDao.h"

namespace {
const PartyShape kShape{
    QStringLiteral("Supplier"),
    QStringLiteral("a.SupplierName, a.Addr, b.FullName as SourceName, c.FullName as LevelName, a.Phone, "
                   "a.MobilePhone, a.EMail, a.QQ, a.WangWang, a.Rem, a.Id"),
    {"SupplierName", "Addr", "SupplierType", "SupplierLevel", "Phone", "MobilePhone",
     "EMail", "QQ", "WangWang", "Rem"},
    {"PdtIncRecord", "SupplierPdtReturn", "OtherIncome"},
};

SqlValues valuesOf(const SupplierInfo &s)
{
    return {s.SupplierName, s.Addr, s.SupplierType, s.SupplierLevel, s.Phone, s.MobilePhone, s.EMail, s.QQ,
            s.WangWang, s.Rem};
}
} // namespace

SupplierDao::SupplierDao() : PartyDao(kShape) {}

SupplierDao::SupplierDao(const QSqlDatabase &db) : PartyDao(kShape, db) {}

QList<SupplierInfo> SupplierDao::GetSupplierList()
{
    return List(&SupplierInfo::SupplierName);
}

QString SupplierDao::GetSupplierQuerySql(const QString &nameFilter, int sourceId, int levelId)
{
    return QuerySql(kShape, nameFilter, sourceId, levelId);
}

int SupplierDao::AddSupplier(const SupplierInfo &supplier)
{
    return Add(valuesOf(supplier));
}

void SupplierDao::UpdateSupplier(const SupplierInfo &supplier)
{
    Update(supplier.Id, valuesOf(supplier));
}

void SupplierDao::DeleteSupplier(int id)
{
    Delete(id);
}

QStringList SupplierDao::GetSupplierEmails()
{
    return Emails();
}

bool SupplierDao::SupplierCanBeDeleted(int id)
{
    return CanBeDeleted(id);
}

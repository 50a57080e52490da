/*
 * Reads and writes the SupplierInfo table for the supplier register, building statements from the
 * fixed SQL texts below. The list query starts from kSupplierQuery, adds a clause for each filter
 * given and ends with the Id order. Add and update write kFields with valuesOf's values, and the
 * delete check counts the supplier's rows in each kUsedBy table.
 */
#include "SupplierDao.h"

namespace {
const QString kSupplierList = QStringLiteral("select Id, SupplierName from SupplierInfo order by Id");
const QString kSupplierQuery = QStringLiteral(
    "select a.SupplierName, a.Addr, b.FullName as SourceName, c.FullName as LevelName, a.Phone, "
    "a.MobilePhone, a.EMail, a.QQ, a.WangWang, a.Rem, a.Id from SupplierInfo a, Codes b, Codes c "
    "where a.SupplierType = b.Id and a.SupplierLevel = c.Id");
const QString kNameContains = QStringLiteral(" and lower(a.SupplierName) like lower(%1) escape '\\'");
const QString kSourceIs = QStringLiteral(" and a.SupplierType = %1");
const QString kLevelIs = QStringLiteral(" and a.SupplierLevel = %1");
const QString kQueryOrder = QStringLiteral(" order by a.Id");
const QString kSupplierEmails = QStringLiteral("select EMail from SupplierInfo order by Id");
const QStringList kUsedBy = {
    QStringLiteral("select count(*) as RecordCounts from PdtIncRecord where SupplierId = %1"),
    QStringLiteral("select count(*) as RecordCounts from SupplierPdtReturn where SupplierId = %1"),
    QStringLiteral("select count(*) as RecordCounts from OtherIncome where SupplierId = %1"),
};
const QString kTable = QStringLiteral("SupplierInfo");
// Must stay in the same order as valuesOf, since values are written by position; it also matches
// columns 0 to 9 of the list query.
const QStringList kFields = {"SupplierName", "Addr",        "SupplierType", "SupplierLevel", "Phone",
                             "MobilePhone",  "EMail",       "QQ",           "WangWang",      "Rem"};

SqlValues valuesOf(const SupplierInfo &s)
{
    return {s.SupplierName, s.Addr,  s.SupplierType, s.SupplierLevel, s.Phone,
            s.MobilePhone,  s.EMail, s.QQ,           s.WangWang,      s.Rem};
}
} // namespace

QList<SupplierInfo> SupplierDao::GetSupplierList()
{
    QList<SupplierInfo> out;
    DbRows q = Select(kSupplierList);
    while (q.next()) {
        SupplierInfo s;
        s.Id = q.value(0).toInt();
        s.SupplierName = q.value(1).toString();
        out.append(s);
    }
    return out;
}

QString SupplierDao::GetSupplierQuerySql(const QString &nameFilter, int sourceId, int levelId)
{
    QString sql = kSupplierQuery;
    const QString name = nameFilter.trimmed();
    // The "0" test uses the untrimmed text. Example: (" ab ", -1, 4) gives the pattern %ab%, no
    // source clause, " and a.SupplierLevel = 4", then " order by a.Id".
    if (nameFilter != QLatin1String("0") && !name.isEmpty())
        sql += kNameContains.arg(SqlText::Quote(QLatin1Char('%') + SqlText::EscapeLike(name) + QLatin1Char('%')));
    if (sourceId != -1)
        sql += kSourceIs.arg(sourceId);
    if (levelId != -1)
        sql += kLevelIs.arg(levelId);
    return sql + kQueryOrder;
}

int SupplierDao::AddSupplier(const SupplierInfo &supplier)
{
    return static_cast<int>(InsertRowReturningId(kTable, kFields, valuesOf(supplier)));
}

void SupplierDao::UpdateSupplier(const SupplierInfo &supplier)
{
    UpdateByKeyId(kTable, kFields, valuesOf(supplier), QStringLiteral("Id"), supplier.Id);
}

void SupplierDao::DeleteSupplier(int id)
{
    DeleteByKeyId(kTable, QStringLiteral("Id"), id);
}

QStringList SupplierDao::GetSupplierEmails()
{
    QStringList out;
    DbRows q = Select(kSupplierEmails);
    while (q.next())
        out << q.value(0).toString();
    return out;
}

bool SupplierDao::SupplierCanBeDeleted(int id)
{
    // The first table with a count above zero ends the loop with false; a query that returns no
    // row counts as zero.
    for (const QString &count : kUsedBy) {
        DbRows q = Select(count.arg(id));
        if (q.next() && q.value(0).toLongLong() > 0)
            return false;
    }
    return true;
}

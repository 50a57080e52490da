/*
 * Implements the register operations that clients and suppliers share, taking table and column
 * names from the PartyShape it holds by reference. The table is Party plus "Info", and columns are
 * Party plus "Name", "Type", "Level" or "Id", so for "Supplier" the list reads SupplierName from
 * SupplierInfo. Add, Update and Delete each open a DbTransaction that carries an audit Operation,
 * and they commit only after the database call returns.
 */
#include "PartyDao.h"

#include "DbTransaction.h"

namespace {
const QString kList = QStringLiteral("select Id, %2 from %1 order by Id");
const QString kQuery = QStringLiteral("select %2 from %1 a, Codes b, Codes c where a.%3 = b.Id and a.%4 = c.Id");
const QString kNameContains = QStringLiteral(" and lower(a.%1) like lower(%2) escape '\\'");
const QString kCodeIs = QStringLiteral(" and a.%1 = %2");
const QString kQueryOrder = QStringLiteral(" order by a.Id");
const QString kEmails = QStringLiteral("select EMail from %1 order by Id");
const QString kRecordsOf = QStringLiteral("select count(*) as RecordCounts from %1 where %2 = %3");
const QString kKey = QStringLiteral("Id");
const QString kRow = QStringLiteral("select %2 from %1 where Id = %3");

QString table(const PartyShape &shape)
{
    return shape.Party + QStringLiteral("Info");
}

QString column(const PartyShape &shape, const char *suffix)
{
    return shape.Party + QLatin1String(suffix);
}

// "新增客户", "修改供应商", ...: what the audit trail calls an operation.
QString kind(const char *verb, const PartyShape &shape)
{
    // Any Party other than "Client" is labelled 供应商.
    return QString::fromUtf8(verb)
        + (shape.Party == QLatin1String("Client") ? QStringLiteral("客户") : QStringLiteral("供应商"));
}

QStringList texts(const SqlValues &values)
{
    QStringList out;
    for (const SqlValue &v : values)
        out << v.Text();
    return out;
}
} // namespace

void PartyDao::forEachName(const std::function<void(int id, const QString &name)> &take)
{
    DbRows q = Select(kList.arg(table(m_shape), column(m_shape, "Name")));
    while (q.next())
        take(q.value(0).toInt(), q.value(1).toString());
}

QString PartyDao::QuerySql(const PartyShape &shape, const QString &nameFilter, int sourceId, int levelId)
{
    // The multi-argument arg fills %1 to %4 in a single pass: the table, ListColumns, the Type
    // column and the Level column.
    QString sql = kQuery.arg(table(shape), shape.ListColumns, column(shape, "Type"), column(shape, "Level"));
    const QString name = nameFilter.trimmed();
    if (nameFilter != QLatin1String("0") && !name.isEmpty())
        sql += kNameContains.arg(column(shape, "Name"),
                                 SqlText::Quote(QLatin1Char('%') + SqlText::EscapeLike(name) + QLatin1Char('%')));
    if (sourceId != -1)
        sql += kCodeIs.arg(column(shape, "Type")).arg(sourceId);
    if (levelId != -1)
        sql += kCodeIs.arg(column(shape, "Level")).arg(levelId);
    return sql + kQueryOrder;
}

int PartyDao::Add(const SqlValues &values)
{
    // The new row's Id is unknown before the insert, so the operation carries -1 and logs every
    // field as changing from nothing to its new text.
    DbTransaction tx(m_db, Operation{kind("新增", m_shape), table(m_shape), -1,
                                     OperationLog::Changes(m_shape.Fields, {}, texts(values))});
    const int id = static_cast<int>(InsertRowReturningId(table(m_shape), m_shape.Fields, values));
    tx.Commit();
    return id;
}

void PartyDao::Update(int id, const SqlValues &values)
{
    DbTransaction tx(m_db, Operation{kind("修改", m_shape), table(m_shape), id});
    // The current row is read first so the log can pair old and new texts field by field in Fields
    // order; a missing row leaves before empty. The inner block ends the read query before the
    // update runs.
    QStringList before;
    {
        DbRows q = Select(kRow.arg(table(m_shape), m_shape.Fields.join(QLatin1Char(','))).arg(id));
        if (q.next())
            for (int i = 0; i < m_shape.Fields.size(); ++i)
                before << q.value(i).toString();
    }
    tx.SetDetail(OperationLog::Changes(m_shape.Fields, before, texts(values)));
    UpdateByKeyId(table(m_shape), m_shape.Fields, values, kKey, id);
    tx.Commit();
}

void PartyDao::Delete(int id)
{
    DbTransaction tx(m_db, Operation{kind("删除", m_shape), table(m_shape), id});
    DeleteByKeyId(table(m_shape), kKey, id);
    tx.Commit();
}

QStringList PartyDao::Emails()
{
    QStringList out;
    DbRows q = Select(kEmails.arg(table(m_shape)));
    while (q.next())
        out << q.value(0).toString();
    return out;
}

bool PartyDao::CanBeDeleted(int id)
{
    for (const QString &records : m_shape.RecordTables) {
        // Example: record table T and id 7 on the Client shape give "select count(*) as
        // RecordCounts from T where ClientId = 7"; a missing row counts as zero.
        DbRows q = Select(kRecordsOf.arg(records, column(m_shape, "Id")).arg(id));
        if (q.next() && q.value(0).toLongLong() > 0)
            return false;
    }
    return true;
}

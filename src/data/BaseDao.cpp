#include "BaseDao.h"

#include "DbTransaction.h"

#include "DBMgr.h"
#include "DbError.h"
#include "SqlDialect.h"

#include <QSqlError>

namespace {
BaseDao::StatementHook &hook()
{
    static BaseDao::StatementHook h;
    return h;
}

void checkLengths(const QStringList &fields, const SqlValues &values)
{
    if (fields.size() != values.size())
        throw DbError(QStringLiteral("字段数 (%1) 与取值数 (%2) 不一致")
                          .arg(fields.size())
                          .arg(values.size()));
}

QString assignments(const QStringList &fields, const SqlValues &values)
{
    checkLengths(fields, values);
    QStringList parts;
    for (qsizetype i = 0; i < fields.size(); ++i)
        parts << fields[i] + QLatin1Char('=') + values[i].Literal();
    return parts.join(QStringLiteral(", "));
}
} // namespace

BaseDao::BaseDao() : m_db(DBMgr::GetInstance().GetConnection()) {}

BaseDao::BaseDao(const QSqlDatabase &db) : m_db(db) {}

const SqlDialect &BaseDao::Dialect() const
{
    return SqlDialect::For(m_db);
}

void BaseDao::SetStatementHook(StatementHook h)
{
    hook() = std::move(h);
}

QSqlQuery BaseDao::run(const QString &sql, bool forwardOnly)
{
    if (hook())
        hook()(sql);
    if (m_db.isValid())
        EnsureConnected(m_db);
    if (!m_db.isValid() || !m_db.isOpen())
        throw DbError(QStringLiteral("没有打开的数据库连接"), sql);
    QSqlQuery q(m_db);
    q.setForwardOnly(forwardOnly);
    if (!q.exec(sql))
        throw StatementFailure(m_db, q.lastError(), sql);
    return q;
}

void BaseDao::ExecSql(const QString &sql)
{
    run(sql, true);
}

DbRows BaseDao::Select(const QString &sql)
{
    return DbRows(run(sql, true), sql, m_db);
}

QString BaseDao::InsertRowSql(const QString &table, const QStringList &fields,
                              const SqlValues &values)
{
    checkLengths(fields, values);
    QStringList literals;
    for (const SqlValue &v : values)
        literals << v.Literal();
    return QStringLiteral("insert into ") + table + QLatin1Char('(') + fields.join(QLatin1Char(','))
        + QStringLiteral(") values(") + literals.join(QLatin1Char(',')) + QStringLiteral(");");
}

QString BaseDao::UpdateByKeyTextSql(const QString &table, const QStringList &fields,
                                    const SqlValues &values, const QString &keyField,
                                    const QString &keyText)
{
    return QStringLiteral("update ") + table + QStringLiteral(" set ") + assignments(fields, values)
        + QStringLiteral(" where ") + keyField + QStringLiteral("= ") + SqlText::Quote(keyText)
        + QLatin1Char(';');
}

QString BaseDao::UpdateByKeyIdSql(const QString &table, const QStringList &fields,
                                  const SqlValues &values, const QString &keyField, qint64 keyId)
{
    return QStringLiteral("update ") + table + QStringLiteral(" set ") + assignments(fields, values)
        + QStringLiteral(" where ") + keyField + QStringLiteral("= ") + QString::number(keyId)
        + QLatin1Char(';');
}

QString BaseDao::DeleteByKeyIdSql(const QString &table, const QString &keyField, qint64 keyId)
{
    return QStringLiteral("delete from ") + table + QStringLiteral(" where ") + keyField
        + QStringLiteral("= ") + QString::number(keyId) + QLatin1Char(';');
}

QString BaseDao::SumOrZero(const QString &expr)
{
    return QStringLiteral("COALESCE(SUM(") + expr + QStringLiteral("),0)");
}

QString BaseDao::WithSumRow(const QString &records, const QString &columns, const QString &sums,
                           const QString &order)
{
    return QStringLiteral("with rec as materialized (%1) select %2 from rec union all select %3 from rec order by %4")
        .arg(records, columns, sums, order);
}

void BaseDao::InsertRow(const QString &table, const QStringList &fields, const SqlValues &values)
{
    // The row an operation is about to be logged with needs its Id.
    if (DbTransaction::WaitsForRecord(m_db, table)) {
        InsertRowReturningId(table, fields, values);
        return;
    }
    ExecSql(InsertRowSql(table, fields, values));
}

qint64 BaseDao::InsertRowReturningId(const QString &table, const QStringList &fields,
                                     const SqlValues &values)
{
    QString sql = InsertRowSql(table, fields, values);
    sql.chop(1); // the closing ';'
    DbRows q = Select(sql + QStringLiteral(" RETURNING Id;"));
    if (!q.next())
        throw DbError(QStringLiteral("插入后没有返回新记录的编号"), sql);
    const qint64 id = q.value(0).toLongLong();
    DbTransaction::NoteRecord(m_db, table, id);
    return id;
}

void BaseDao::UpdateByKeyText(const QString &table, const QStringList &fields,
                              const SqlValues &values, const QString &keyField,
                              const QString &keyText)
{
    ExecSql(UpdateByKeyTextSql(table, fields, values, keyField, keyText));
}

void BaseDao::UpdateByKeyId(const QString &table, const QStringList &fields,
                            const SqlValues &values, const QString &keyField, qint64 keyId)
{
    ExecSql(UpdateByKeyIdSql(table, fields, values, keyField, keyId));
}

void BaseDao::DeleteByKeyId(const QString &table, const QString &keyField, qint64 keyId)
{
    ExecSql(DeleteByKeyIdSql(table, keyField, keyId));
}

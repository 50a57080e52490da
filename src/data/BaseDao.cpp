/*
 * Runs SQL for every data-access object on the connection it holds. Plain text goes through run;
 * bound statements go through runBound, which keeps prepared queries per connection name in a
 * table shared across threads under a mutex. A change made outside any open transaction on the
 * main connection is wrapped in a DbTransaction named after its verb and table for the audit
 * trail. A process-wide hook sees each statement, bound ones shown with their values inlined, and
 * the *Sql builders produce that inlined text.
 */
#include "BaseDao.h"

#include "DbTransaction.h"

#include "DBMgr.h"
#include "DbError.h"
#include "SqlDialect.h"

#include <QHash>
#include <QMutex>
#include <QPointer>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlRecord>
#include <memory>
#include <optional>

namespace {
BaseDao::StatementHook &hook()
{
    // Empty until SetStatementHook sets it. An empty function is checked before each call, so no
    // hook costs only that test.
    static BaseDao::StatementHook h;
    return h;
}

// The statements kept per connection: the driver they were prepared on
// (gone when the connection was removed) and one query per text.
struct KeptStatements
{
    // QPointer turns null once the driver is destroyed. A connection re-added under the same name
    // then has a different driver, and runBound discards the stale queries.
    QPointer<QSqlDriver> driver;
    QHash<QString, std::shared_ptr<QSqlQuery>> queries;
};

// A connection belongs to the thread that opened it; the table of them is shared.
QMutex &keptLock()
{
    static QMutex m;
    return m;
}

QHash<QString, KeptStatements> &kept()
{
    // Keyed by connection name. Each entry is created on first use by runBound.
    static QHash<QString, KeptStatements> k;
    return k;
}

// No connection keeps more statements than this; beyond it they start afresh.
constexpr int kMaxKeptStatements = 256;

// The text with each ? replaced by its value as a statement built by hand
// shows it, as the hook and errors show statements.
QString withLiterals(const QString &sql, const SqlValues &values)
{
    // Placeholders are filled in order. Any '?' beyond the count of values stays as it is; with
    // one value, "a=? and b=?" shows the value for a and leaves "b=?".
    QString text;
    qsizetype next = 0;
    for (const QChar ch : sql) {
        if (ch == QLatin1Char('?') && next < values.size())
            text += values[next++].Shown();
        else
            text += ch;
    }
    return text;
}

QString placeholders(qsizetype count)
{
    // placeholders(3) gives "?,?,?"; placeholders(0) gives an empty text.
    QStringList marks;
    for (qsizetype i = 0; i < count; ++i)
        marks << QStringLiteral("?");
    return marks.join(QLatin1Char(','));
}

QString boundAssignments(const QStringList &fields)
{
    // {"Name","Qty"} gives "Name=?, Qty=?", matched to bound values in the same order.
    QStringList parts;
    for (const QString &field : fields)
        parts << field + QStringLiteral("=?");
    return parts.join(QStringLiteral(", "));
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

// What a statement that changes a table does, as the audit trail names it:
// "新增记录", "修改记录" or "删除记录" with the table; nothing for a statement
// that changes no rows (a read, DDL, a RETURNING insert, which its caller
// names).
std::optional<Operation> changeOf(const QString &sql)
{
    // Leading blanks are skipped so the first letter can rule out reads and DDL cheaply before the
    // regular expression runs. An empty or all-blank text yields nothing.
    qsizetype i = 0;
    while (i < sql.size() && sql[i].isSpace())
        ++i;
    if (i == sql.size())
        return std::nullopt;
    const QChar first = sql[i].toLower();
    if (first != QLatin1Char('i') && first != QLatin1Char('u') && first != QLatin1Char('d'))
        return std::nullopt;
    static const QRegularExpression change(
        QStringLiteral(R"(^\s*(insert\s+into|update|delete\s+from)\s+"?([A-Za-z_][A-Za-z0-9_]*))"),
        QRegularExpression::CaseInsensitiveOption);
    // The pattern captures the verb and the table name, which may follow a double quote. For "
    // UPDATE Stock set Qty=1" it gives 修改记录 with table "Stock". Any "returning" anywhere in the
    // text excludes the statement.
    const QRegularExpressionMatch m = change.match(sql);
    if (!m.hasMatch() || sql.contains(QStringLiteral("returning"), Qt::CaseInsensitive))
        return std::nullopt;
    const QChar verb = m.captured(1).at(0).toLower();
    const QString kind = verb == QLatin1Char('i')   ? QStringLiteral("新增记录")
                         : verb == QLatin1Char('u') ? QStringLiteral("修改记录")
                                                    : QStringLiteral("删除记录");
    return Operation{kind, m.captured(2)};
}
} // namespace

bool BaseDao::outsideOperation() const
{
    // Only the connection DBMgr currently hands out counts. A DAO on another connection, such as
    // the backup check's, is never wrapped in an operation.
    return OpenTransactions(m_db) == 0 && m_db.isValid()
        && m_db.connectionName() == DBMgr::GetInstance().GetConnection().connectionName();
}

std::optional<Operation> BaseDao::loneChange(const QString &sql) const
{
    // Inside a transaction, as in every ledger operation, nothing more is
    // looked at: the statement's text is read only for a change on its own.
    if (OpenTransactions(m_db) != 0)
        return std::nullopt;
    std::optional<Operation> change = changeOf(sql);
    return change && outsideOperation() ? change : std::nullopt;
}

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
    // A change of the books made outside any named operation is still one
    // operation of the audit trail, with a transaction of its own.
    if (const std::optional<Operation> change = loneChange(sql)) {
        // Inside tx the transaction is open, so the recursive call skips this branch and runs the
        // statement itself. The query is finished before the commit, and the returned query has no
        // rows to read.
        DbTransaction tx(m_db, *change);
        QSqlQuery q = run(sql, forwardOnly);
        q.finish();
        tx.Commit();
        return q;
    }
    if (hook())
        hook()(sql);
    // EnsureConnected is only asked of a valid handle. An invalid or closed one ends in a DbError
    // carrying the SQL.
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

void ForgetBoundStatements(const QString &connectionName)
{
    // Drops every prepared query kept under that name, so the next runBound on it prepares afresh.
    QMutexLocker lock(&keptLock());
    kept().remove(connectionName);
}

QSqlQuery &BaseDao::runBound(const QString &sql, const SqlValues &values, const std::function<QString()> &shown)
{
    if (const std::optional<Operation> change = loneChange(sql)) {
        DbTransaction tx(m_db, *change);
        QSqlQuery &q = runBound(sql, values, shown);
        q.finish();
        tx.Commit();
        return q;
    }
    // shown() builds the inlined text only when a hook or an error needs it.
    if (hook())
        hook()(shown());
    if (m_db.isValid())
        EnsureConnected(m_db);
    if (!m_db.isValid() || !m_db.isOpen())
        throw DbError(QStringLiteral("没有打开的数据库连接"), shown());
    QSqlQuery *query = nullptr;
    bool fresh = false;
    {
        QMutexLocker lock(&keptLock());
        KeptStatements &k = kept()[m_db.connectionName()];
        // When the driver changed or 256 texts are kept, the whole table for this connection is
        // cleared, not just the oldest entry. The 257th distinct text therefore starts an empty
        // set.
        if (k.driver != m_db.driver() || k.queries.size() >= kMaxKeptStatements) {
            k.queries.clear();
            k.driver = m_db.driver();
        }
        auto it = k.queries.find(sql);
        if (it == k.queries.end()) {
            it = k.queries.insert(sql, std::make_shared<QSqlQuery>(m_db));
            fresh = true;
        }
        // The lock covers only the table lookup. Prepare and exec run unlocked on a query that
        // only the connection's own thread uses.
        query = it.value().get();
    }
    const auto fail = [&](const QSqlError &error) {
        const DbError e = StatementFailure(m_db, error, shown());
        // A statement that failed is prepared afresh next time.
        QMutexLocker lock(&keptLock());
        kept()[m_db.connectionName()].queries.remove(sql);
        return e;
    };
    // Only a new entry is prepared. A kept query is re-executed with new positional bindings, so
    // an entry must always hold a prepared statement; the fail lambda removes any that failed.
    if (fresh) {
        query->setForwardOnly(true);
        if (!query->prepare(sql))
            throw fail(query->lastError());
    }
    for (qsizetype i = 0; i < values.size(); ++i)
        query->bindValue(int(i), values[i].Bound());
    if (!query->exec())
        throw fail(query->lastError());
    // The reference points into the shared_ptr held by the table. It stays valid until that entry
    // is removed or the table is cleared.
    return *query;
}

void BaseDao::ExecBound(const QString &sql, const SqlValues &values)
{
    // finish releases the result while the statement stays prepared for the next call with the
    // same text.
    runBound(sql, values, [&] { return withLiterals(sql, values); }).finish();
}

QList<QVariantList> BaseDao::SelectBound(const QString &sql, const SqlValues &values)
{
    QSqlQuery &q = runBound(sql, values, [&] { return withLiterals(sql, values); });
    const int columns = q.record().count();
    QList<QVariantList> result;
    while (q.next()) {
        QVariantList row;
        row.reserve(columns);
        for (int c = 0; c < columns; ++c)
            row << q.value(c);
        result << row;
    }
    // A failed fetch also ends the rows; only the error tells it apart (as in DbRows).
    const QSqlError error = q.lastError();
    q.finish();
    if (error.type() != QSqlError::NoError)
        throw StatementFailure(m_db, error, withLiterals(sql, values));
    return result;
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
    // Builds the text with literals for display and for RETURNING inserts, e.g. "insert into
    // T(Name,Qty) values('a',2);". Field and value counts must match.
    return QStringLiteral("insert into ") + table + QLatin1Char('(') + fields.join(QLatin1Char(','))
        + QStringLiteral(") values(") + literals.join(QLatin1Char(',')) + QStringLiteral(");");
}

QString BaseDao::UpdateByKeyTextSql(const QString &table, const QStringList &fields,
                                    const SqlValues &values, const QString &keyField,
                                    const QString &keyText)
{
    // The key text goes through SqlText::Quote; the numeric key of UpdateByKeyIdSql is written as
    // a number.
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
    // SumOrZero("Qty") gives "COALESCE(SUM(Qty),0)", so an empty set sums to 0 instead of NULL.
    return QStringLiteral("COALESCE(SUM(") + expr + QStringLiteral("),0)");
}

QString BaseDao::WithSumRow(const QString &records, const QString &columns, const QString &sums,
                           const QString &order)
{
    // The materialized CTE reads the records once for both the rows and the single appended sums
    // row. The order clause decides where that row lands.
    return QStringLiteral("with rec as materialized (%1) select %2 from rec union all select %3 from rec order by %4")
        .arg(records, columns, sums, order);
}

void BaseDao::InsertRow(const QString &table, const QStringList &fields, const SqlValues &values)
{
    // Outside an operation the insert gets its own 新增记录 transaction and recurses. Inside it, this
    // branch is skipped.
    if (outsideOperation()) {
        DbTransaction tx(m_db, Operation{QStringLiteral("新增记录"), table});
        InsertRow(table, fields, values);
        tx.Commit();
        return;
    }
    // The row an operation is about to be logged with needs its Id.
    if (DbTransaction::WaitsForRecord(m_db, table)) {
        InsertRowReturningId(table, fields, values);
        return;
    }
    checkLengths(fields, values);
    runBound(QStringLiteral("insert into ") + table + QLatin1Char('(') + fields.join(QLatin1Char(','))
                 + QStringLiteral(") values(") + placeholders(values.size()) + QStringLiteral(");"),
             values, [&] { return InsertRowSql(table, fields, values); })
        .finish();
}

qint64 BaseDao::InsertRowReturningId(const QString &table, const QStringList &fields,
                                     const SqlValues &values)
{
    if (outsideOperation()) {
        DbTransaction tx(m_db, Operation{QStringLiteral("新增记录"), table});
        const qint64 id = InsertRowReturningId(table, fields, values);
        tx.Commit();
        return id;
    }
    QString sql = InsertRowSql(table, fields, values);
    // The ';' is removed so RETURNING can be appended to the same statement.
    sql.chop(1); // the closing ';'
    // Select runs this without a second wrap, since the text contains "returning" and a
    // transaction is already open.
    DbRows q = Select(sql + QStringLiteral(" RETURNING Id;"));
    if (!q.next())
        throw DbError(QStringLiteral("插入后没有返回新记录的编号"), sql);
    const qint64 id = q.value(0).toLongLong();
    // Gives the open operation the Id of the row it records.
    DbTransaction::NoteRecord(m_db, table, id);
    return id;
}

void BaseDao::UpdateByKeyText(const QString &table, const QStringList &fields,
                              const SqlValues &values, const QString &keyField,
                              const QString &keyText)
{
    checkLengths(fields, values);
    runBound(QStringLiteral("update ") + table + QStringLiteral(" set ") + boundAssignments(fields)
                 + QStringLiteral(" where ") + keyField + QStringLiteral("= ?;"),
             SqlValues(values) << SqlValue(keyText),
             [&] { return UpdateByKeyTextSql(table, fields, values, keyField, keyText); })
        .finish();
}

void BaseDao::UpdateByKeyId(const QString &table, const QStringList &fields,
                            const SqlValues &values, const QString &keyField, qint64 keyId)
{
    checkLengths(fields, values);
    runBound(QStringLiteral("update ") + table + QStringLiteral(" set ") + boundAssignments(fields)
                 + QStringLiteral(" where ") + keyField + QStringLiteral("= ?;"),
             SqlValues(values) << SqlValue(keyId),
             [&] { return UpdateByKeyIdSql(table, fields, values, keyField, keyId); })
        .finish();
}

void BaseDao::DeleteByKeyId(const QString &table, const QString &keyField, qint64 keyId)
{
    runBound(QStringLiteral("delete from ") + table + QStringLiteral(" where ") + keyField + QStringLiteral("= ?;"),
             {SqlValue(keyId)}, [&] { return DeleteByKeyIdSql(table, keyField, keyId); })
        .finish();
}

#pragma once

#include "DbRows.h"
#include "SqlValue.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <optional>

struct Operation;

class SqlDialect;

// Base of every data-access class. Binds to the shared connection of DBMgr
// that exists when it is created (or to the one given). Every statement runs
// synchronously; a rejected statement throws DbError with the engine's
// message and the statement text. Values enter statements only through
// SqlValue, so embedded quotes are always doubled.
class BaseDao
{
public:
    BaseDao();
    explicit BaseDao(const QSqlDatabase &db);
    virtual ~BaseDao() = default;

    QSqlDatabase GetConnection() const { return m_db; }
    const SqlDialect &Dialect() const;

    void ExecSql(const QString &sql);
    // Runs a statement that returns rows, positioned before the first row.
    // Walking them throws DbError when the database fails part-way (DbRows).
    DbRows Select(const QString &sql);

    // A statement whose values stand as ? placeholders, bound to `values` in
    // order. It is prepared once per connection and text and kept for the
    // connection's life, so an operation run again skips the parsing.
    void ExecBound(const QString &sql, const SqlValues &values);
    // The rows of such a select, all read at once (the kept statement is
    // then free for the next call). Throws DbError.
    QList<QVariantList> SelectBound(const QString &sql, const SqlValues &values);

    void InsertRow(const QString &table, const QStringList &fields, const SqlValues &values);
    // Inserts and returns the new row's Id.
    qint64 InsertRowReturningId(const QString &table, const QStringList &fields,
                                const SqlValues &values);
    void UpdateByKeyText(const QString &table, const QStringList &fields, const SqlValues &values,
                         const QString &keyField, const QString &keyText);
    void UpdateByKeyId(const QString &table, const QStringList &fields, const SqlValues &values,
                       const QString &keyField, qint64 keyId);
    void DeleteByKeyId(const QString &table, const QString &keyField, qint64 keyId);

    // The statement texts the builders run (throw DbError when the field and
    // value lists differ in length).
    static QString InsertRowSql(const QString &table, const QStringList &fields,
                                const SqlValues &values);
    static QString UpdateByKeyTextSql(const QString &table, const QStringList &fields,
                                      const SqlValues &values, const QString &keyField,
                                      const QString &keyText);
    static QString UpdateByKeyIdSql(const QString &table, const QStringList &fields,
                                    const SqlValues &values, const QString &keyField,
                                    qint64 keyId);
    static QString DeleteByKeyIdSql(const QString &table, const QString &keyField, qint64 keyId);
    // The null-safe sum of every summary row.
    static QString SumOrZero(const QString &expr);
    // A list of records followed by their sum row, the records read once:
    // `records` is computed once as the table `rec`, listed with `columns`,
    // summed into one row with `sums` (aggregates over rec's columns) and
    // the whole sorted by `order`.
    static QString WithSumRow(const QString &records, const QString &columns, const QString &sums,
                              const QString &order);

    // Test seam: called with every statement text before it runs; a hook that
    // throws makes that statement fail. Pass an empty function to remove it.
    using StatementHook = std::function<void(const QString &sql)>;
    static void SetStatementHook(StatementHook hook);

protected:
    QSqlDatabase m_db;

private:
    // True on the books' own connection when no transaction is open there: a
    // change made now is not part of any named operation.
    bool outsideOperation() const;
    // The operation a change of the books made outside any named operation
    // is logged as; nothing for a read, or inside a transaction.
    std::optional<Operation> loneChange(const QString &sql) const;
    QSqlQuery run(const QString &sql, bool forwardOnly);
    // Runs the kept statement for `sql`; `shown` is the statement as the
    // hook and errors report it.
    QSqlQuery &runBound(const QString &sql, const SqlValues &values, const std::function<QString()> &shown);
};

// Drops the statements kept for a connection (it is closed, reopened or
// released).
void ForgetBoundStatements(const QString &connectionName);

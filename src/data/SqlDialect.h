#pragma once

#include <QSqlDatabase>
#include <QString>

// The only place where SQLite and PostgreSQL differ. Everything else in the
// program is one statement text for both engines. The date functions are used
// in select lists and GROUP BY only; WHERE clauses use ranges on bare columns.
class SqlDialect
{
public:
    enum class Engine { SQLite, PostgreSQL };

    // Logical column types of the schema description.
    enum class ColumnType { Key, Integer, KeyInteger, Real, Text, KeyText, Date, Time, Flag };

    static const SqlDialect &For(Engine engine);
    // Throws DbError for a driver that is neither QSQLITE nor QPSQL.
    static const SqlDialect &For(const QSqlDatabase &db);

    Engine engine() const { return m_engine; }
    bool isSQLite() const { return m_engine == Engine::SQLite; }

    QString yearOf(const QString &e) const;
    QString monthOf(const QString &e) const;
    QString dayOf(const QString &e) const;
    QString dateText(const QString &e) const;
    QString timeText(const QString &e) const;
    // A time of day as two-digit hours, minutes and seconds, each followed by
    // 时, 分 and 秒 ("08时05分09秒"); NULL stays NULL.
    QString clockText(const QString &e) const;
    // A one-row, one-column statement giving the engine's current time as
    // seconds since 1970-01-01 UTC (a server's own clock on PostgreSQL; the
    // clock of this computer on SQLite, whose engine runs in the program).
    QString serverClockSql() const;

    // A statement whose rows are the engine's own findings about the storage
    // of the books ("ok" alone when there are none), at most `limit` rows;
    // empty where the engine has no such check a plain user may run.
    // The engine's own check of its storage (`quick`: the pages and rows,
    // without cross-checking every index against its table).
    QString integrityCheckSql(int limit, bool quick = false) const;

    // Column type text of the DDL, including the guards of the type.
    QString columnType(ColumnType type, const QString &column) const;

    // Statements that make the identity of `table` continue after explicitly
    // inserted ids (nothing on SQLite, whose AUTOINCREMENT follows by itself).
    QStringList identityResync(const QString &table) const;

    // Starts a transaction that holds the write lock from its first statement
    // (the database lock on SQLite, one shared advisory lock on PostgreSQL).
    void beginWrite(QSqlDatabase &db) const;
    // Starts a transaction that only reads and sees the books as they were at
    // its first read, whatever other computers commit meanwhile. End it with
    // rollback().
    void beginReadSnapshot(QSqlDatabase &db) const;
    void commit(QSqlDatabase &db) const;
    void rollback(QSqlDatabase &db) const;

private:
    explicit SqlDialect(Engine engine) : m_engine(engine) {}
    Engine m_engine;
};

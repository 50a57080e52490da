/*
 * Makes reads of one table fail part-way by renaming it to `<table>_rows` and putting a view with
 * the old name over it, whose where clause calls `lumora_fault()` once per delivered row. On
 * SQLite that function is a C callback on this connection that counts rows in the file-level
 * `g_passed` against `g_limit`, and instead-of triggers pass writes through to the renamed table.
 * On PostgreSQL a PL/pgSQL function compares a server sequence with the session setting
 * `lumora.fault`. In both cases BaseDao's statement hook re-arms the count before each statement,
 * so only statements that `armed` accepts can fail.
 */
#include "ReadFault.h"

#include "BaseDao.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <sqlite3.h>
#include <stdexcept>

namespace {
// Rows allowed through before the check fails; -1 turns the check off. It is file-level state
// shared by the callback and the hook, so a second ReadFault's constructor and hook overwrite it.
int g_limit = -1; // -1: not armed
int g_passed = 0;

// Example: with `g_limit` 2, the first two calls return 1 and leave `g_passed` at 2, and the third
// raises an error, so the statement fails after two rows. Unarmed calls return 1 without counting.
void faultCheck(sqlite3_context *context, int, sqlite3_value **)
{
    if (g_limit >= 0 && g_passed >= g_limit) {
        sqlite3_result_error(context, "database disk image is malformed (injected)", -1);
        return;
    }
    if (g_limit >= 0)
        ++g_passed;
    sqlite3_result_int(context, 1);
}

// Throws with the driver's error text and the statement, so a setup failure stops the test at
// construction.
void run(QSqlDatabase &db, const QString &sql)
{
    QSqlQuery q(db);
    if (!q.exec(sql))
        throw std::runtime_error((q.lastError().text() + QStringLiteral(" in ") + sql).toStdString());
}

bool isSqlite(const QSqlDatabase &db)
{
    return db.driverName() == QLatin1String("QSQLITE");
}
} // namespace

ReadFault::ReadFault(QSqlDatabase db, const QString &table, std::function<bool(const QString &)> armed,
                     int rowsBefore)
    : m_db(db)
{
    // Starts disarmed with the count at zero.
    g_limit = -1;
    g_passed = 0;
    const QString rows = table + QStringLiteral("_rows");
    if (isSqlite(db)) {
        const QVariant handle = db.driver()->handle();
        // The QSQLITE driver's handle is a QVariant holding the `sqlite3*`, and `data()` points at
        // that pointer. Registering on it makes `lumora_fault` known only to this connection.
        sqlite3 *h = *static_cast<sqlite3 *const *>(handle.data());
        sqlite3_create_function(h, "lumora_fault", 0, SQLITE_UTF8, nullptr, faultCheck, nullptr, nullptr);
        QStringList columns;
        {
            QSqlQuery q(db);
            // `where 1 = 0` returns no rows, but the record still carries the column names that
            // the trigger bodies need.
            if (!q.exec(QStringLiteral("select * from %1 where 1 = 0").arg(table)))
                throw std::runtime_error("no such table");
            for (int i = 0; i < q.record().count(); ++i)
                columns << q.record().fieldName(i);
        }
        // For columns Id and Name, `news` becomes "new.Id,new.Name" and `sets` becomes "Id =
        // new.Id,Name = new.Name".
        QStringList news, sets;
        for (const QString &c : columns) {
            news << QStringLiteral("new.") + c;
            sets << c + QStringLiteral(" = new.") + c;
        }
        // The table is renamed first so that the view can take its name and existing statements
        // reach the view.
        run(db, QStringLiteral("alter table %1 rename to %2").arg(table, rows));
        run(db, QStringLiteral("create view %1 as select * from %2 where lumora_fault()").arg(table, rows));
        // SQLite views take writes only through instead-of triggers. The update and delete
        // triggers match rows on the `Id` column.
        run(db, QStringLiteral("create trigger %1_ins instead of insert on %1 begin insert into %2(%3) "
                               "values(%4); end")
                    .arg(table, rows, columns.join(','), news.join(',')));
        run(db, QStringLiteral("create trigger %1_upd instead of update on %1 begin update %2 set %3 "
                               "where Id = old.Id; end")
                    .arg(table, rows, sets.join(',')));
        run(db, QStringLiteral("create trigger %1_del instead of delete on %1 begin delete from %2 "
                               "where Id = old.Id; end")
                    .arg(table, rows));
        // Called with each statement's SQL. It zeroes the count and arms the limit only when
        // `armed` accepts the statement, so the limit counts rows per statement.
        BaseDao::SetStatementHook([armed, rowsBefore](const QString &sql) {
            g_passed = 0;
            g_limit = armed(sql) ? rowsBefore : -1;
        });
        return;
    }
    // `current_setting(..., true)` gives null or '' when unset, which becomes -1 (off). After the
    // hook's `setval(..., 1, false)`, `nextval` yields 1, 2, 3, so with a limit of 2 the third row
    // raises the error. Declaring the function volatile keeps the planner calling it for every
    // row.
    run(db, QStringLiteral("create sequence if not exists lumora_fault_rows"));
    run(db, QStringLiteral(
                "create or replace function lumora_fault() returns boolean language plpgsql volatile as $$ "
                "declare lim int := coalesce(nullif(current_setting('lumora.fault', true), ''), '-1')::int; "
                "begin "
                "  if lim >= 0 and nextval('lumora_fault_rows') > lim then "
                "    raise exception 'database page damaged (injected)'; "
                "  end if; "
                "  return true; "
                "end $$"));
    // No triggers are needed on PostgreSQL, because a one-table view with a where clause accepts
    // writes by itself.
    run(db, QStringLiteral("alter table %1 rename to %2").arg(table, rows));
    run(db, QStringLiteral("create view %1 as select * from %2 where lumora_fault()").arg(table, rows));
    // Before each statement it stores the limit in the session-wide setting (`false` means not
    // local to the transaction) and rewinds the sequence.
    BaseDao::SetStatementHook([db, armed, rowsBefore](const QString &sql) mutable {
        const int limit = armed(sql) ? rowsBefore : -1;
        QSqlQuery q(db);
        q.exec(QStringLiteral("select set_config('lumora.fault', '%1', false), "
                              "setval('lumora_fault_rows', 1, false)")
                   .arg(limit));
    });
}

// Removes the hook and disarms the SQLite check.
ReadFault::~ReadFault()
{
    BaseDao::SetStatementHook({});
    g_limit = -1;
}

// On PostgreSQL the count lives in the server sequence, so -1 is returned.
int ReadFault::RowsPassed() const
{
    return isSqlite(m_db) ? g_passed : -1;
}

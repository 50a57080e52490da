#pragma once

#include "SqlDialect.h"

#include <QSqlDatabase>
#include <QStringList>
#include <vector>

// The one description of every table, column and index, rendered for either
// engine, and the rows a new database is delivered with.
namespace Schema {

// Stored in SchemaVersion; raised with every change of the description.
constexpr int CurrentVersion = 6;

struct Column
{
    const char *name;
    SqlDialect::ColumnType type;
};

struct Table
{
    const char *name;
    std::vector<Column> columns;
};

const std::vector<Table> &Tables();
// The table of that name (in any case), or null for a name the books do not have.
const Table *Find(const QString &name);
// Its column names, in order.
QStringList ColumnNames(const Table &table);
const QStringList &IndexStatements();

// CREATE TABLE and CREATE INDEX statements in creation order.
QStringList CreateStatements(const SqlDialect &dialect);

// Creates every table and index and inserts the delivered rows, in one
// transaction. Throws DbError; nothing is left behind on failure.
void Create(QSqlDatabase db);

// The schema version of a database, or 0 when it is not a database of this
// program (no SchemaVersion table or no row in it).
int VersionOf(QSqlDatabase db);

// Brings books of an older version (1 up to CurrentVersion - 1) up to the
// current one, in one transaction, and records the new version. Throws
// DbError; the books are then left as they were.
void Upgrade(QSqlDatabase db, int fromVersion);

} // namespace Schema

// What users call the books' tables, columns and settings: the words of the
// program's own screens. One map for every window that shows a stored name.
namespace Schema {

// "销售记录" for PdtDecRecord; the table's own name for one without a caption.
QString TableCaption(const QString &table);
// "销售数量" for PdtDecRecord.PdtCount; the column's own name when it has none.
QString ColumnCaption(const QString &table, const QString &column);
// "邮箱密码" for the setting MailPass; the key itself when it has none.
QString SettingCaption(const QString &key);

} // namespace Schema

/*
 * Describes every table and index of the books once, as Column and Table lists plus SQL strings,
 * and turns that description into a new database or an upgrade of an older one. Tables() and
 * IndexStatements() are static lists built on first use. CreateStatements renders each table
 * through the engine's SqlDialect and then appends the indexes, so every table exists before any
 * index names it. Create and Upgrade run their statements through a BaseDao inside one
 * DbTransaction and end by inserting a SchemaVersion row, which VersionOf reads back. Upgrade
 * reuses the same statement strings rewritten to IF NOT EXISTS, so a block does not fail on
 * objects the books already hold.
 */
#include "Schema.h"

#include "BaseDao.h"
#include "DbTransaction.h"
#include "DeliveredRows.h"

#include <QSqlQuery>

namespace Schema {

namespace {
using T = SqlDialect::ColumnType;

// Movement records share their product columns.
std::vector<Column> movement(const char *dateColumn, std::initializer_list<Column> rest)
{
    // The four shared columns lead every movement table in this order, and `rest` follows as
    // given. For example, movement("LossDate", {PdtCount, PdtPrice, OperatorId, Rem}) yields Id,
    // LossDate, PdtCode, PdtStyleString, PdtCount, PdtPrice, OperatorId, Rem. ColumnNames and
    // CREATE TABLE both keep that order.
    std::vector<Column> cols{{"Id", T::Key}, {dateColumn, T::Date}, {"PdtCode", T::KeyText},
                             {"PdtStyleString", T::KeyText}};
    cols.insert(cols.end(), rest);
    return cols;
}
} // namespace

const std::vector<Table> &Tables()
{
    // Built once on the first call and kept for the program's life, so the Table pointers Find
    // returns and the const char* names stay valid. The order of this list is the order in which
    // CreateStatements creates the tables.
    static const std::vector<Table> tables = {
        {"ProductDefine",
         {{"Id", T::Key}, {"PdtCode", T::KeyText}, {"ParentCode", T::KeyText},
          {"PdtCodeInt", T::Integer}, {"PdtIndex", T::Integer}, {"SortFlg", T::Flag},
          {"Pdt_Name", T::Text}, {"Pdt_FullName", T::Text}, {"WebId", T::Text},
          {"WebUrl", T::Text}, {"Rem", T::Text}}},
        {"StyleDefine",
         {{"Id", T::Key}, {"StyleCode", T::Text}, {"StyleName", T::Text}, {"InUse", T::Flag}}},
        {"AllStyle",
         {{"Id", T::Key}, {"StyleId", T::Integer}, {"ItemName", T::Text}, {"InUse", T::Flag}}},
        {"PdtStyle",
         {{"Id", T::Key}, {"PdtCode", T::KeyText}, {"StyleCode", T::Text}, {"StyleId", T::Integer}}},
        {"PdtStyleStringMap",
         {{"Id", T::Key}, {"PdtStyleString", T::KeyText}, {"PdtStyleStringName", T::Text}}},
        {"PdtCount",
         {{"Id", T::Key}, {"PdtCode", T::KeyText}, {"PdtStyleString", T::KeyText},
          {"PdtCount", T::Real}, {"PdtPrice", T::Real}}},
        {"PdtCost",
         {{"Id", T::Key}, {"PdtPrice", T::Real}, {"CostYear", T::KeyInteger},
          {"CostMonth", T::KeyInteger}}},
        {"PdtIncRecord",
         movement("IncDate", {{"IncCount", T::Real}, {"IncPrice", T::Real}, {"ExtraPay", T::Real},
                              {"ActuallyPay", T::Real}, {"ShouldPay", T::Real},
                              {"SupplierId", T::Integer}, {"OperatorId", T::Integer},
                              {"Rem", T::Text}})},
        {"SupplierPdtReturn",
         movement("ReturnDate",
                  {{"ReturnCount", T::Real}, {"ReturnPrice", T::Real}, {"ExtraPay", T::Real},
                   {"Profit", T::Real}, {"ActuallyIncome", T::Real}, {"ShouldIncome", T::Real},
                   {"SupplierId", T::Integer}, {"OperatorId", T::Integer}, {"Rem", T::Text}})},
        {"PdtDecRecord",
         movement("DecDate",
                  {{"PdtCount", T::Real}, {"PdtPrice", T::Real}, {"PdtProfit", T::Real},
                   {"ExtraPay", T::Real}, {"ActuallyIncome", T::Real}, {"ShouldIncome", T::Real},
                   {"SaleId", T::Integer}, {"ClientId", T::Integer},
                   {"ClientFromType", T::Integer}, {"Rem", T::Text}})},
        {"ClientPdtReturn",
         movement("ReturnDate",
                  {{"PdtCount", T::Real}, {"PdtPrice", T::Real}, {"PdtProfit", T::Real},
                   {"ExtraPay", T::Real}, {"ActuallyPay", T::Real}, {"ShouldPay", T::Real},
                   {"SaleId", T::Integer}, {"ClientId", T::Integer},
                   {"ClientFromType", T::Integer}, {"Rem", T::Text}})},
        {"PdtLoss",
         movement("LossDate", {{"PdtCount", T::Real}, {"PdtPrice", T::Real},
                               {"OperatorId", T::Integer}, {"Rem", T::Text}})},
        {"PdtChange",
         movement("ChangeDate", {{"PdtCount", T::Real}, {"PdtPrice", T::Real},
                                 {"OperatorId", T::Integer}, {"Rem", T::Text}})},
        {"ShouldIncomeAmount",
         {{"Id", T::Key}, {"ClientId", T::KeyInteger}, {"SupplierId", T::KeyInteger},
          {"ShouldIncomeAmount", T::Real}, {"ShouldIncomeType", T::Integer}}},
        {"ShouldIncomeHistory",
         {{"Id", T::Key}, {"ShouldIncomeYear", T::KeyInteger}, {"ShouldIncomeMonth", T::KeyInteger},
          {"ClientId", T::KeyInteger}, {"SupplierId", T::KeyInteger},
          {"ShouldIncomeAmount", T::Real}, {"ShouldIncomeType", T::Integer}}},
        {"OtherIncome",
         {{"Id", T::Key}, {"IncomeType", T::Integer}, {"IncomeAmount", T::Real},
          {"IncomeDate", T::Date}, {"ClientId", T::Integer}, {"SupplierId", T::Integer},
          {"EmployeeId", T::Integer}, {"OperatorId", T::Integer}, {"Rem", T::Text}}},
        {"ClientInfo",
         {{"Id", T::Key}, {"ClientName", T::Text}, {"ClientType", T::Integer},
          {"ClientLevel", T::Integer}, {"Phone", T::Text}, {"EMail", T::Text}, {"QQ", T::Text},
          {"MSN", T::Text}, {"WangWang", T::Text}, {"Addr", T::Text}, {"Rem", T::Text}}},
        {"SupplierInfo",
         {{"Id", T::Key}, {"SupplierName", T::Text}, {"Addr", T::Text},
          {"SupplierType", T::Integer}, {"SupplierLevel", T::Integer}, {"Phone", T::Text},
          {"MobilePhone", T::Text}, {"EMail", T::Text}, {"QQ", T::Text}, {"WangWang", T::Text},
          {"Rem", T::Text}}},
        {"EmployeeInfo",
         {{"Id", T::Key}, {"EmployeeName", T::Text}, {"EmployeeType", T::Integer},
          {"EMail", T::Text}, {"MSN", T::Text}, {"QQ", T::Text}, {"WangWang", T::Text},
          {"Phone", T::Text}, {"Rem", T::Text}, {"Salary", T::Real}, {"DeleteFlg", T::Flag}}},
        {"EmployeeWork",
         {{"Id", T::Key}, {"EmployeeId", T::Integer}, {"WorkDate", T::Date},
          {"WorkTime", T::Time}, {"OffWorkTime", T::Time}, {"WorkState", T::Integer}}},
        {"WorkDays",
         {{"Id", T::Key}, {"YY", T::KeyInteger}, {"Mon1", T::Integer}, {"Mon2", T::Integer},
          {"Mon3", T::Integer}, {"Mon4", T::Integer}, {"Mon5", T::Integer}, {"Mon6", T::Integer},
          {"Mon7", T::Integer}, {"Mon8", T::Integer}, {"Mon9", T::Integer},
          {"Mon10", T::Integer}, {"Mon11", T::Integer}, {"Mon12", T::Integer}}},
        {"SysUser",
         {{"Id", T::Key}, {"AuthGroupId", T::Integer}, {"UserIdInGroup", T::Integer},
          {"UserName", T::Text}}},
        {"LoginUser",
         {{"Id", T::Key}, {"LoginName", T::Text}, {"LoginPass", T::Text}, {"UserId", T::Integer}}},
        {"AdminUser", {{"Id", T::Key}, {"UserName", T::Text}}},
        {"AuthGroup",
         {{"Id", T::Key}, {"AuthGroupName", T::Text}, {"AuthString", T::Text},
          {"AuthGroupId", T::Integer}}},
        {"SysSetting", {{"Id", T::Key}, {"SettingType", T::KeyText}, {"SettingValue", T::Text}}},
        {"Codes",
         {{"Id", T::Key}, {"Code", T::Text}, {"ShortName", T::Text}, {"FullName", T::Text}}},
        {"MonthInc", {{"Id", T::KeyInteger}}},
        {"SchemaVersion", {{"Id", T::Key}, {"Version", T::KeyInteger}}},
        // A saved entry and the entry that took it back, in the entry's own
        // table (Kind: ReversalClauses' EntryKind).
        {"EntryReversal",
         {{"Id", T::Key}, {"Kind", T::KeyInteger}, {"OriginalId", T::KeyInteger},
          {"ReversalId", T::KeyInteger}, {"ReversedOn", T::Date}, {"Reason", T::Text},
          {"OperatorId", T::Integer}}},
        {"OperationLog",
         {{"Id", T::Key}, {"LoggedAt", T::Text}, {"UserId", T::Integer}, {"UserName", T::Text},
          {"Computer", T::Text}, {"Kind", T::Text}, {"RecordTable", T::Text}, {"RecordId", T::Integer},
          {"Detail", T::Text}}},
    };
    return tables;
}

const Table *Find(const QString &name)
{
    // A linear scan that compares without case, so "pdtdecrecord" finds PdtDecRecord. The result
    // points into the static list of Tables(), and it is null when no name matches.
    for (const Table &t : Tables())
        if (QString::fromLatin1(t.name).compare(name, Qt::CaseInsensitive) == 0)
            return &t;
    return nullptr;
}

QStringList ColumnNames(const Table &table)
{
    QStringList names;
    // Names come out in declaration order, which is the same order CREATE TABLE gives the columns,
    // so a caller can pair them with values by position.
    for (const Column &c : table.columns)
        names << QString::fromLatin1(c.name);
    return names;
}

// Each string is a complete statement naming its own index. Upgrade picks entries out of this list
// by substrings of their text (such as "_Open_Date " or " ON EntryReversal "), so renaming an
// index or its table changes what an upgrade recreates. The UNIQUE ones hold one row per key: one
// stock row per product and style string, one cost row per year and month, one balance per party,
// and one setting per type.
const QStringList &IndexStatements()
{
    // Movement records are read by period: alone (the whole catalogue), per
    // product (a category's products, a product's styles) and per party.
    // Each index ends with the date so that a month of a long history is one
    // short range.
    static const QStringList indexes = {
        "CREATE INDEX ix_ProductDefine_Parent ON ProductDefine (ParentCode, PdtIndex)",
        // The record queries read a product's name with each row; the name
        // stands in the index, so one lookup gives it.
        "CREATE INDEX ix_ProductDefine_Code_Name ON ProductDefine (PdtCode, Pdt_Name)",
        "CREATE INDEX ix_AllStyle_StyleId ON AllStyle (StyleId)",
        "CREATE INDEX ix_PdtStyle_PdtCode ON PdtStyle (PdtCode)",
        "CREATE UNIQUE INDEX ux_PdtStyleStringMap ON PdtStyleStringMap (PdtStyleString)",
        "CREATE UNIQUE INDEX ux_PdtCount_Code_Style ON PdtCount (PdtCode, PdtStyleString)",
        "CREATE UNIQUE INDEX ux_PdtCost_Month ON PdtCost (CostYear, CostMonth)",
        "CREATE INDEX ix_PdtIncRecord_Date ON PdtIncRecord (IncDate)",
        "CREATE INDEX ix_PdtIncRecord_Pdt_Date ON PdtIncRecord (PdtCode, IncDate)",
        "CREATE INDEX ix_PdtIncRecord_Pdt ON PdtIncRecord (PdtCode, PdtStyleString)",
        "CREATE INDEX ix_PdtIncRecord_Supplier_Date ON PdtIncRecord (SupplierId, IncDate)",
        "CREATE INDEX ix_SupplierPdtReturn_Date ON SupplierPdtReturn (ReturnDate)",
        "CREATE INDEX ix_SupplierPdtReturn_Pdt_Date ON SupplierPdtReturn (PdtCode, ReturnDate)",
        "CREATE INDEX ix_SupplierPdtReturn_Pdt ON SupplierPdtReturn (PdtCode, PdtStyleString)",
        "CREATE INDEX ix_SupplierPdtReturn_Supplier_Date ON SupplierPdtReturn (SupplierId, ReturnDate)",
        "CREATE INDEX ix_PdtDecRecord_Date ON PdtDecRecord (DecDate)",
        "CREATE INDEX ix_PdtDecRecord_Pdt_Date ON PdtDecRecord (PdtCode, DecDate)",
        "CREATE INDEX ix_PdtDecRecord_Pdt ON PdtDecRecord (PdtCode, PdtStyleString)",
        "CREATE INDEX ix_PdtDecRecord_Client_Date ON PdtDecRecord (ClientId, DecDate)",
        "CREATE INDEX ix_PdtDecRecord_Sale_Date ON PdtDecRecord (SaleId, DecDate)",
        "CREATE INDEX ix_ClientPdtReturn_Date ON ClientPdtReturn (ReturnDate)",
        "CREATE INDEX ix_ClientPdtReturn_Pdt_Date ON ClientPdtReturn (PdtCode, ReturnDate)",
        "CREATE INDEX ix_ClientPdtReturn_Pdt ON ClientPdtReturn (PdtCode, PdtStyleString)",
        "CREATE INDEX ix_ClientPdtReturn_Client_Date ON ClientPdtReturn (ClientId, ReturnDate)",
        // The receivables and payables of a period read only the records that
        // left an amount open (or took one back), mostly a few among many
        // settled at once.
        "CREATE INDEX ix_PdtIncRecord_Open_Date ON PdtIncRecord (IncDate) WHERE ShouldPay <> 0",
        "CREATE INDEX ix_SupplierPdtReturn_Open_Date ON SupplierPdtReturn (ReturnDate) WHERE ShouldIncome <> 0",
        "CREATE INDEX ix_PdtDecRecord_Open_Date ON PdtDecRecord (DecDate) WHERE ShouldIncome <> 0",
        "CREATE INDEX ix_ClientPdtReturn_Open_Date ON ClientPdtReturn (ReturnDate) WHERE ShouldPay <> 0",
        "CREATE INDEX ix_PdtLoss_Date ON PdtLoss (LossDate)",
        "CREATE INDEX ix_PdtChange_Date ON PdtChange (ChangeDate)",
        "CREATE UNIQUE INDEX ux_ShouldIncomeAmount_Party ON ShouldIncomeAmount (ClientId, SupplierId)",
        "CREATE UNIQUE INDEX ux_ShouldIncomeHistory_PartyMonth ON ShouldIncomeHistory "
        "(ClientId, SupplierId, ShouldIncomeYear, ShouldIncomeMonth)",
        "CREATE INDEX ix_ShouldIncomeHistory_Month ON ShouldIncomeHistory "
        "(ShouldIncomeYear, ShouldIncomeMonth)",
        "CREATE INDEX ix_OtherIncome_Date ON OtherIncome (IncomeDate)",
        "CREATE INDEX ix_OtherIncome_Client ON OtherIncome (ClientId)",
        "CREATE INDEX ix_OtherIncome_Supplier ON OtherIncome (SupplierId)",
        "CREATE INDEX ix_EmployeeWork_Emp_Date ON EmployeeWork (EmployeeId, WorkDate)",
        "CREATE UNIQUE INDEX ux_WorkDays_YY ON WorkDays (YY)",
        "CREATE INDEX ix_SysUser_InGroup ON SysUser (UserIdInGroup, AuthGroupId)",
        "CREATE INDEX ix_LoginUser_Name ON LoginUser (LoginName)",
        "CREATE INDEX ix_LoginUser_UserId ON LoginUser (UserId)",
        "CREATE UNIQUE INDEX ux_SysSetting_Type ON SysSetting (SettingType)",
        "CREATE INDEX ix_Codes_Code ON Codes (Code)",
        // An entry is taken back at most once; the record queries look a
        // row up from either side.
        "CREATE UNIQUE INDEX ux_EntryReversal_Original ON EntryReversal (Kind, OriginalId)",
        "CREATE UNIQUE INDEX ux_EntryReversal_Reversal ON EntryReversal (Kind, ReversalId)",
        "CREATE INDEX ix_OperationLog_At ON OperationLog (LoggedAt)",
    };
    return indexes;
}

namespace {
// Renders one table as CREATE TABLE name (col type, ...), taking each column type from the
// engine's dialect. The only exception is a KeyInteger column named Id: MonthInc, whose single
// column is such an Id, renders as CREATE TABLE MonthInc (Id INTEGER PRIMARY KEY) without
// consulting the dialect.
QString createTable(const SqlDialect &dialect, const Table &table)
{
    QStringList cols;
    for (const Column &c : table.columns) {
        const QString name = QString::fromLatin1(c.name);
        // MonthInc's Id is given, never generated.
        const auto type = (c.type == T::KeyInteger && name == QLatin1String("Id"))
            ? QStringLiteral("INTEGER PRIMARY KEY")
            : dialect.columnType(c.type, name);
        cols << name + QLatin1Char(' ') + type;
    }
    return QStringLiteral("CREATE TABLE %1 (%2)").arg(QString::fromLatin1(table.name), cols.join(QStringLiteral(", ")));
}
} // namespace

// Every CREATE TABLE comes before any CREATE INDEX, so each index finds its table. Upgrade's
// version-5 block filters this same list for OperationLog's two statements.
QStringList CreateStatements(const SqlDialect &dialect)
{
    QStringList statements;
    for (const Table &table : Tables())
        statements << createTable(dialect, table);
    statements << IndexStatements();
    return statements;
}

void Create(QSqlDatabase db)
{
    // Runs every statement of CreateStatements, then the delivered rows, then the version row, all
    // inside tx. tx.Commit is the last step, so an exception from any ExecSql or insert leaves tx
    // uncommitted.
    BaseDao dao(db);
    Operation create{QStringLiteral("新建账套"), QStringLiteral("SchemaVersion")};
    // Set on the operation before the operation is handed to tx, because at that point the books
    // have none of the tables that the statements below create.
    create.TablesExist = false;
    DbTransaction tx(db, create);
    for (const QString &sql : CreateStatements(dao.Dialect()))
        dao.ExecSql(sql);
    // Delivered rows go in after every table and index exists, so the unique indexes check these
    // rows as well.
    DeliveredRows::Insert(dao);
    // The version row is written last, after the rows it describes.
    dao.InsertRow(QStringLiteral("SchemaVersion"), {QStringLiteral("Version")},
                  {CurrentVersion});
    tx.Commit();
}

void Upgrade(QSqlDatabase db, int fromVersion)
{
    BaseDao dao(db);
    // The operation's detail records the step; fromVersion 3, for example, gives "版本 3 → 6". Each
    // block below runs when the books predate its version, so books at version 1 run all four
    // blocks in turn, while books at version 4 run only the version-5 and version-6 blocks.
    DbTransaction tx(db, Operation{QStringLiteral("升级账套"), QStringLiteral("SchemaVersion"), -1,
                                   QStringLiteral("版本 %1 → %2").arg(fromVersion).arg(CurrentVersion)});
    if (fromVersion < 2) {
        // Version 2: the party indexes of the movement records end with the
        // date, so that a party's month is one short range.
        for (const char *old : {"ix_PdtIncRecord_Supplier", "ix_SupplierPdtReturn_Supplier", "ix_PdtDecRecord_Client",
                                "ix_ClientPdtReturn_Client"})
            dao.ExecSql(QStringLiteral("DROP INDEX IF EXISTS %1").arg(QString::fromUtf8(old)));
        // The filter matches ix_PdtIncRecord_Supplier_Date, ix_SupplierPdtReturn_Supplier_Date,
        // ix_PdtDecRecord_Client_Date and ix_ClientPdtReturn_Client_Date. The trailing space in
        // each pattern requires the name to end right before ON. The old indexes are dropped above
        // because their names differ from the new ones, so IF NOT EXISTS alone would leave them in
        // place.
        for (const QString &index : IndexStatements()) {
            if (index.contains(QStringLiteral("_Supplier_Date ")) || index.contains(QStringLiteral("_Client_Date ")))
                dao.ExecSql(QString(index).replace(QStringLiteral("CREATE INDEX "),
                                                   QStringLiteral("CREATE INDEX IF NOT EXISTS ")));
        }
    }
    // Version 3: the records that left an amount open have an index of
    // their own, by date (made as version 6 has it, below).
    if (fromVersion < 4) {
        // Version 4: the links between a saved entry and its reversal.
        for (const Table &table : Tables())
            if (QLatin1String(table.name) == QLatin1String("EntryReversal"))
                dao.ExecSql(createTable(dao.Dialect(), table)
                                .replace(QStringLiteral("CREATE TABLE "), QStringLiteral("CREATE TABLE IF NOT EXISTS ")));
        // Only EntryReversal's two statements contain " ON EntryReversal ". Both are UNIQUE, so
        // only that prefix is rewritten. The table is created just above so that these indexes
        // have a table to go on.
        for (const QString &index : IndexStatements())
            if (index.contains(QStringLiteral(" ON EntryReversal ")))
                dao.ExecSql(QString(index).replace(QStringLiteral("CREATE UNIQUE INDEX "),
                                                   QStringLiteral("CREATE UNIQUE INDEX IF NOT EXISTS ")));
    }
    // Both rewrites apply to each matched statement, but each one touches only its own kind: the
    // OperationLog table statement has no CREATE INDEX, and ix_OperationLog_At has no CREATE
    // TABLE. The match "CREATE TABLE OperationLog " relies on createTable putting a space between
    // the name and the column list.
    if (fromVersion < 5) {
        // Version 5: the audit trail of every operation.
        for (const QString &sql : CreateStatements(dao.Dialect()))
            if (sql.startsWith(QStringLiteral("CREATE TABLE OperationLog ")) || sql.contains(QStringLiteral(" ON OperationLog ")))
                dao.ExecSql(QString(sql)
                                .replace(QStringLiteral("CREATE TABLE "), QStringLiteral("CREATE TABLE IF NOT EXISTS "))
                                .replace(QStringLiteral("CREATE INDEX "), QStringLiteral("CREATE INDEX IF NOT EXISTS ")));
    }
    if (fromVersion < 6) {
        // Version 6: the open-amount indexes also hold the reversals of open
        // amounts, as the receivables and payables now read them; the product
        // names of the record queries are read from the index alone.
        for (const char *old : {"ix_PdtIncRecord_Open_Date", "ix_SupplierPdtReturn_Open_Date",
                                "ix_PdtDecRecord_Open_Date", "ix_ClientPdtReturn_Open_Date", "ix_ProductDefine_Code"})
            dao.ExecSql(QStringLiteral("DROP INDEX IF EXISTS %1").arg(QString::fromUtf8(old)));
        // The open-date indexes keep their names across this change, so they must be dropped above
        // before being recreated; IF NOT EXISTS alone would keep the old definitions.
        // ix_ProductDefine_Code gives way to ix_ProductDefine_Code_Name, whose pattern is fenced
        // by spaces so that no other ProductDefine index is picked.
        for (const QString &index : IndexStatements()) {
            if (index.contains(QStringLiteral("_Open_Date ")) || index.contains(QStringLiteral(" ix_ProductDefine_Code_Name ")))
                dao.ExecSql(QString(index).replace(QStringLiteral("CREATE INDEX "),
                                                   QStringLiteral("CREATE INDEX IF NOT EXISTS ")));
        }
    }
    // A new row rather than an update. VersionOf reads rows by descending Id, so this row counts
    // as the books' version once tx commits, provided its Id is the highest.
    dao.InsertRow(QStringLiteral("SchemaVersion"), {QStringLiteral("Version")}, {CurrentVersion});
    tx.Commit();
}

int VersionOf(QSqlDatabase db)
{
    QSqlQuery q(db);
    // A failed query (no SchemaVersion table) and an empty table both give 0. Otherwise the first
    // row by descending Id wins, so earlier version rows are ignored.
    if (!q.exec(QStringLiteral("select Version from SchemaVersion order by Id desc")) || !q.next())
        return 0;
    return q.value(0).toInt();
}

} // namespace Schema

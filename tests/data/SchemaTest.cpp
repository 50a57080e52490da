/*
 * Checks the layout that Schema creates and the upgrades that DbConnector runs, mostly once per
 * engine (SQLite and PostgreSQL) through parameterised fixtures. Fresh books from TestDatabase are
 * read back through BaseDao and compared with Schema::Tables(), the delivered code rows and the
 * expected indexes. For the upgrade tests, books are rewound to an older layout by dropping or
 * recreating indexes and tables and rewriting SchemaVersion, then reopened and compared with their
 * earlier state. SchemaUpgradeTest changes global DbConnector settings (backup folder, consent
 * callback, PATH) and puts them back after each case and in TearDown, so later tests see the
 * defaults.
 */
#include "BackupDao.h"
#include "BaseDao.h"
#include "DBMgr.h"
#include "DbConnector.h"
#include "DbError.h"
#include "DbLocation.h"
#include "Schema.h"
#include "TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QMap>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUuid>
#include <functional>
#include <memory>
#include <QSqlRecord>
#include <QSqlQuery>
#include <gtest/gtest.h>

namespace {

using Engine = SqlDialect::Engine;

// Fixture parameterised by engine; every TEST_P on it runs once per value listed in the
// INSTANTIATE_TEST_SUITE_P below, and skips when that engine is not available.
class SchemaTest : public ::testing::TestWithParam<Engine>
{
};

// Every delivered row of the fixed tables, as text, in a stable order.
QStringList dumpDeliveredRows(QSqlDatabase db)
{
    // Each query orders by a key, and each row's cells are joined with '|', so two dumps compare
    // equal only when both hold the same rows with the same values in the same order.
    BaseDao dao(db);
    QStringList rows;
    const char *const queries[] = {
        "select Id, Code, ShortName, FullName from Codes order by Id",
        "select Id, AuthGroupName, AuthString, AuthGroupId from AuthGroup order by Id",
        "select Id, UserName from AdminUser order by Id",
        "select Id, AuthGroupId, UserIdInGroup, UserName from SysUser order by Id",
        "select Id, LoginName, LoginPass, UserId from LoginUser order by Id",
        "select SettingType, SettingValue from SysSetting order by SettingType",
        "select Id from MonthInc order by Id",
        "select Version from SchemaVersion order by Id",
    };
    for (const char *sql : queries) {
        DbRows q = dao.Select(QString::fromLatin1(sql));
        while (q.next()) {
            QStringList cells;
            // Reads every column the query selected, so adding a column to a query above widens
            // every row without touching this loop.
            for (int i = 0; i < q.record().count(); ++i)
                cells << q.value(i).toString();
            rows << cells.join(QLatin1Char('|'));
        }
    }
    return rows;
}

TEST_P(SchemaTest, EveryTableAndColumnExistsLetterForLetter)
{
    LUMORA_SKIP_WITHOUT_ENGINE(GetParam());
    TestDatabase tdb(GetParam());
    BaseDao dao(tdb.db());
    for (const Schema::Table &table : Schema::Tables()) {
        // `where 1 = 0` returns no rows but still yields the result's record, which is all that is
        // needed to read the column names and their order.
        DbRows q = dao.Select(QStringLiteral("select * from %1 where 1 = 0").arg(table.name));
        const QSqlRecord record = q.record();
        // The column count must match exactly; an extra or missing column stops the check for that
        // table before the names are compared pairwise.
        ASSERT_EQ(record.count(), int(table.columns.size())) << table.name;
        // Names are compared case-insensitively because PostgreSQL folds unquoted names to lower
        // case, while SQLite keeps the spelling of the create statement.
        for (int i = 0; i < record.count(); ++i)
            EXPECT_EQ(record.fieldName(i).toLower(), QString::fromLatin1(table.columns[size_t(i)].name).toLower())
                << table.name;
    }
    // Fresh books must already be at the current version; otherwise they would be upgraded the
    // first time they are opened.
    EXPECT_EQ(Schema::VersionOf(tdb.db()), Schema::CurrentVersion);
}

// Windows that show a stored record (the log's record window) name every
// table and column in the users' words, never a bare column name.
TEST(SchemaCaptionsTest, EveryTableAndColumnHasTheUsersWords)
{
    // Each caption must differ from the raw name, so a table or column without its own caption
    // makes this fail, however the fallback is spelt.
    for (const Schema::Table &table : Schema::Tables()) {
        const QString name = QString::fromLatin1(table.name);
        EXPECT_NE(Schema::TableCaption(name), name);
        for (const QString &column : Schema::ColumnNames(table))
            EXPECT_NE(Schema::ColumnCaption(name, column), column) << name.toStdString() << "." << column.toStdString();
    }
    // A column means what its table makes of it, in any spelling of the table.
    const struct
    {
        const char *table, *column, *caption;
    } cases[] = {
        {"PdtDecRecord", "DecDate", "日期"},         {"PdtDecRecord", "PdtCount", "销售数量"},
        {"pdtdecrecord", "ShouldIncome", "应收款"},  {"PdtLoss", "PdtCount", "损耗数量"},
        {"PdtCount", "PdtPrice", "平均成本"},        {"SupplierInfo", "Phone", "固定电话"},
        {"ClientInfo", "Phone", "手机号"},           {"LoginUser", "LoginPass", "密码"},
        {"NoSuchTable", "Rem", "备注"},              {"NoSuchTable", "NoSuchColumn", "NoSuchColumn"},
    };
    // The cases show that the caption depends on the table as well as the column: PdtCount gets a
    // different caption in PdtDecRecord than in PdtLoss. The table name matches in any case
    // (pdtdecrecord). An unknown table still gets the shared caption of Rem, and an unknown column
    // comes back unchanged.
    for (const auto &c : cases)
        EXPECT_EQ(Schema::ColumnCaption(QString::fromUtf8(c.table), QString::fromUtf8(c.column)), QString::fromUtf8(c.caption))
            << c.table << "." << c.column;
    // Unknown tables and setting names fall back to the name itself, as the NoSuchTable and Other
    // checks expect.
    EXPECT_EQ(Schema::TableCaption(QStringLiteral("PdtIncRecord")), QStringLiteral("进货记录"));
    EXPECT_EQ(Schema::TableCaption(QStringLiteral("NoSuchTable")), QStringLiteral("NoSuchTable"));
    EXPECT_EQ(Schema::SettingCaption(QStringLiteral("MailPass")), QStringLiteral("邮箱密码"));
    EXPECT_EQ(Schema::SettingCaption(QStringLiteral("Other")), QStringLiteral("Other"));
}

TEST_P(SchemaTest, DeliversTheCodeRowsTheProgramReliesOn)
{
    LUMORA_SKIP_WITHOUT_ENGINE(GetParam());
    TestDatabase tdb(GetParam());
    BaseDao dao(tdb.db());
    // One fixed code row: its id, the Code list it must belong to and, where not null, the exact
    // ShortName the program looks it up by.
    struct Fixed
    {
        int id;
        const char *code;
        const char *shortName;
    };
    const Fixed fixed[] = {
        {10, "PayType", nullptr},         {25, "SalaryAddType", "ByPdtCount"},
        {26, "SalaryAddType", "BySellAmount"}, {27, "SalaryAddType", nullptr},
        {28, "WorkState", nullptr},       {29, "WorkState", nullptr},
        {30, "WorkState", nullptr},       {34, "WorkState", nullptr},
        {35, "WorkState", nullptr},       {36, "WorkState", nullptr},
        {37, "WorkState", nullptr},       {38, "WorkState", nullptr},
        {39, "PayType", nullptr},         {40, "PayType", nullptr},
        {42, "IncomeType", nullptr},      {43, "IncomeType", nullptr},
    };
    // A missing id stops the test at once, because the reads below would otherwise act on no row.
    for (const Fixed &f : fixed) {
        DbRows q = dao.Select(QStringLiteral("select Code, ShortName, FullName from Codes where Id = %1").arg(f.id));
        ASSERT_TRUE(q.next()) << f.id;
        EXPECT_EQ(q.value(0).toString(), QString::fromLatin1(f.code)) << f.id;
        // A null shortName means only the list membership is pinned; the FullName must still be
        // non-empty for every fixed row.
        if (f.shortName) {
            EXPECT_EQ(q.value(1).toString(), QString::fromLatin1(f.shortName)) << f.id;
        }
        EXPECT_FALSE(q.value(2).toString().isEmpty()) << f.id;
    }
    // Each list the program offers must hold at least three codes; AuthType alone must hold
    // exactly 31.
    for (const char *list : {"AuthType", "ComeFrom", "ClientLevel", "SupplierLevel", "IncomeType",
                             "PayType", "WorkState", "SalaryAddType"}) {
        DbRows q = dao.Select(QStringLiteral("select count(*) from Codes where Code = '%1'").arg(list));
        ASSERT_TRUE(q.next());
        // Example: for "AuthType" expected is 31, so the count must be at least 31 and also equal
        // to 31; for "PayType" expected is 3, and any count from 3 up passes.
        const int expected = QLatin1String(list) == QLatin1String("AuthType") ? 31 : 3;
        EXPECT_GE(q.value(0).toInt(), expected) << list;
        if (expected == 31) {
            EXPECT_EQ(q.value(0).toInt(), 31);
        }
    }
}

TEST_P(SchemaTest, DeliversGroupsAdministratorSettingsAndMonths)
{
    LUMORA_SKIP_WITHOUT_ENGINE(GetParam());
    TestDatabase tdb(GetParam());
    BaseDao dao(tdb.db());
    // Groups are read in id order, so the names collected below must come in the order of the
    // expected list.
    DbRows g = dao.Select("select Id, AuthGroupName, AuthString, AuthGroupId from AuthGroup order by Id");
    QStringList names;
    while (g.next()) {
        names << g.value(1).toString();
        // Group 1 is the administrator group: it carries AuthGroupId 71 and an AuthString of 31
        // comma-separated entries, as many as the AuthType codes counted above.
        if (g.value(0).toInt() == 1) {
            EXPECT_EQ(g.value(3).toInt(), 71);
            EXPECT_EQ(g.value(2).toString().split(',').size(), 31);
        } else {
            // Every other group must carry neither 71 nor -1 in AuthGroupId.
            EXPECT_NE(g.value(3).toInt(), 71);
            EXPECT_NE(g.value(3).toInt(), -1);
        }
    }
    EXPECT_EQ(names, QStringList({"管理员", "销售员", "采购员", "综合客服", "售前客服", "售后客服"}));

    // Joins the login, the system user and the administrator record; a delivered administrator
    // login must exist, or the test stops here.
    DbRows admin = dao.Select(
        "select a.LoginName, a.LoginPass, b.AuthGroupId, b.UserIdInGroup, c.UserName from LoginUser a, "
        "SysUser b, AdminUser c where a.UserId = b.Id and b.UserIdInGroup = c.Id");
    ASSERT_TRUE(admin.next());
    EXPECT_EQ(admin.value(0).toString(), QStringLiteral("Admin"));
    // The delivered administrator login has an empty password.
    EXPECT_EQ(admin.value(1).toString(), QString());
    EXPECT_EQ(admin.value(2).toInt(), 1);
    EXPECT_EQ(admin.value(4).toString(), QStringLiteral("Admin"));

    QStringList keys;
    // The keys are read sorted, so the expected list is sorted too before the two are compared.
    DbRows s = dao.Select("select SettingType from SysSetting order by SettingType");
    while (s.next())
        keys << s.value(0).toString();
    QStringList expected{"PdtRootDir", "PdtCreateFlg", "PdtRootDirType", "SalaryAddType",
                         "SalaryAddRate", "SalaryAddAmount", "WorkTime", "OffWorkTime", "MailAddr",
                         "MailUserName", "MailPass", "SendServerAddr", "SendServerPort"};
    expected.sort();
    EXPECT_EQ(keys, expected);

    // MonthInc must hold exactly the ids 1 to 12: a count of 12 with min 1 and max 12 rules out
    // gaps and duplicates.
    DbRows m = dao.Select("select count(*), min(Id), max(Id) from MonthInc");
    ASSERT_TRUE(m.next());
    EXPECT_EQ(m.value(0).toInt(), 12);
    EXPECT_EQ(m.value(1).toInt(), 1);
    EXPECT_EQ(m.value(2).toInt(), 12);
}

TEST_P(SchemaTest, NewRowsContinueAfterTheDeliveredIds)
{
    LUMORA_SKIP_WITHOUT_ENGINE(GetParam());
    TestDatabase tdb(GetParam());
    BaseDao dao(tdb.db());
    // New rows must get the first id after the delivered ones, even though the delivered rows
    // carry explicit ids. AuthGroup delivers six groups, so the next id is 7; SysUser delivers the
    // one administrator user, so the next is 2.
    EXPECT_EQ(dao.InsertRowReturningId("Codes", {"Code", "ShortName", "FullName"}, {"ComeFrom", "", "展会"}), 75);
    EXPECT_EQ(dao.InsertRowReturningId("AuthGroup", {"AuthGroupName", "AuthString", "AuthGroupId"},
                                       {"仓库", "10", -1}),
              7);
    EXPECT_EQ(dao.InsertRowReturningId("SysUser", {"AuthGroupId", "UserIdInGroup", "UserName"}, {2, 1, "小王"}), 2);
}

TEST_P(SchemaTest, GuardsRefuseValuesOfTheWrongForm)
{
    LUMORA_SKIP_WITHOUT_ENGINE(GetParam());
    TestDatabase tdb(GetParam());
    BaseDao dao(tdb.db());
    // A yes/no column takes 0 or 1 only; dates are ISO days.
    EXPECT_THROW(dao.InsertRow("ProductDefine", {"PdtCode", "SortFlg"}, {"P01", -1}), DbError);
    // Month 13 and day 45 make this string no valid ISO day, so the insert is refused.
    EXPECT_THROW(dao.InsertRow("PdtLoss", {"LossDate"}, {"2011-13-45"}), DbError);
    // The same (PdtCode, PdtStyleString) pair is inserted twice; the expectation holds when the
    // second, duplicate row is refused.
    EXPECT_THROW(dao.InsertRow("PdtCount", {"PdtCode", "PdtStyleString"}, {"P01", ""}); dao.InsertRow(
                     "PdtCount", {"PdtCode", "PdtStyleString"}, {"P01", ""}),
                 DbError);
    // A QDate is accepted where the malformed text above was refused.
    EXPECT_NO_THROW(dao.InsertRow("PdtLoss", {"LossDate"}, {QDate(2011, 6, 5)}));
}

// The name generator turns each engine into the test-name suffix, so a failure shows which engine
// it ran on.
INSTANTIATE_TEST_SUITE_P(Engines, SchemaTest, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         [](const auto &info) { return TestDatabase::EngineName(info.param).toStdString(); });

// The names of the movement records' indexes matching `pattern`, lower case.
QStringList movementIndexes(QSqlDatabase db, Engine engine, const QString &pattern)
{
    // Both catalogues are read with lower-cased names, because PostgreSQL folds unquoted index
    // names to lower case while SQLite keeps them as created.
    const QString sql = engine == Engine::SQLite
        ? QStringLiteral("select lower(name) from sqlite_master where type = 'index' order by 1")
        : QStringLiteral("select lower(indexname) from pg_indexes where schemaname = current_schema() order by 1");
    DbRows q = BaseDao(db).Select(sql);
    QStringList names;
    // The pattern is anchored at both ends after the table name. Example:
    // "(client|supplier)(_date)?" matches ix_pdtdecrecord_client and ix_pdtdecrecord_client_date,
    // but not ix_pdtdecrecord_open_date.
    const QRegularExpression re(QStringLiteral("^ix_(pdtincrecord|supplierpdtreturn|pdtdecrecord|clientpdtreturn)_")
                                + pattern + QLatin1Char('$'));
    while (q.next()) {
        const QString name = q.value(0).toString();
        if (re.match(name).hasMatch())
            names << name;
    }
    return names;
}

// The party indexes of the movement records.
QStringList partyIndexes(QSqlDatabase db, Engine engine)
{
    return movementIndexes(db, engine, QStringLiteral("(client|supplier)(_date)?"));
}

// The indexes of the records that left an amount open.
QStringList openAmountIndexes(QSqlDatabase db, Engine engine)
{
    return movementIndexes(db, engine, QStringLiteral("open_date"));
}

// Turns fresh books back into books as the second version left them.
void makeSecondVersion(QSqlDatabase db, Engine engine)
{
    BaseDao dao(db);
    // Only the open-amount indexes are dropped; the party indexes stay as they are.
    for (const QString &name : openAmountIndexes(db, engine))
        dao.ExecSql(QStringLiteral("DROP INDEX %1").arg(name));
    // SchemaVersion is cleared before the one row is inserted, so the books then report exactly
    // version 2.
    dao.ExecSql("DELETE FROM SchemaVersion");
    dao.InsertRow("SchemaVersion", {"Version"}, {2});
}

// Turns fresh books back into books as the first version left them.
void makeFirstVersion(QSqlDatabase db, const QStringList &partyIndexNames)
{
    BaseDao dao(db);
    // The current party indexes are dropped first, so the first-version indexes created below
    // cannot clash with an index of the same name.
    for (const QString &name : partyIndexNames)
        dao.ExecSql(QStringLiteral("DROP INDEX %1").arg(name));
    for (const QString &name : openAmountIndexes(db, SqlDialect::For(db).engine()))
        dao.ExecSql(QStringLiteral("DROP INDEX %1").arg(name));
    // Each first-version index is a plain one on the party id alone, with no _date in its name.
    dao.ExecSql("CREATE INDEX ix_PdtIncRecord_Supplier ON PdtIncRecord (SupplierId)");
    dao.ExecSql("CREATE INDEX ix_SupplierPdtReturn_Supplier ON SupplierPdtReturn (SupplierId)");
    dao.ExecSql("CREATE INDEX ix_PdtDecRecord_Client ON PdtDecRecord (ClientId)");
    dao.ExecSql("CREATE INDEX ix_ClientPdtReturn_Client ON ClientPdtReturn (ClientId)");
    dao.ExecSql("DELETE FROM SchemaVersion");
    dao.InsertRow("SchemaVersion", {"Version"}, {1});
}

TEST_P(SchemaTest, BooksOfTheFirstVersionAreUpgradedWhenOpened)
{
    LUMORA_SKIP_WITHOUT_ENGINE(GetParam());
    TestDatabase tdb(GetParam());
    // The current party indexes are captured before the rewind so that, after the upgrade, they
    // can be compared with what reopening recreates.
    const QStringList current = partyIndexes(tdb.db(), GetParam());
    ASSERT_EQ(current.size(), 4);
    makeFirstVersion(tdb.db(), current);
    ASSERT_EQ(Schema::VersionOf(tdb.db()), 1);
    // Reopening must lift the books from version 1 to CurrentVersion, restore the same four party
    // indexes and add the four open-amount indexes.
    EXPECT_EQ(tdb.versionAfterReopening(), Schema::CurrentVersion);
    EXPECT_EQ(partyIndexes(tdb.db(), GetParam()), current);
    EXPECT_EQ(openAmountIndexes(tdb.db(), GetParam()).size(), 4);
    EXPECT_EQ(Schema::VersionOf(tdb.db()), Schema::CurrentVersion);
}

TEST_P(SchemaTest, BooksOfTheSecondVersionGainTheOpenAmountIndexesWhenOpened)
{
    LUMORA_SKIP_WITHOUT_ENGINE(GetParam());
    TestDatabase tdb(GetParam());
    const QStringList current = openAmountIndexes(tdb.db(), GetParam());
    // The four names come sorted, since movementIndexes orders by name.
    ASSERT_EQ(current, (QStringList{"ix_clientpdtreturn_open_date", "ix_pdtdecrecord_open_date",
                                    "ix_pdtincrecord_open_date", "ix_supplierpdtreturn_open_date"}));
    makeSecondVersion(tdb.db(), GetParam());
    // The rewind is checked first, so a pass below cannot come from indexes that were never
    // dropped.
    ASSERT_TRUE(openAmountIndexes(tdb.db(), GetParam()).isEmpty());
    ASSERT_EQ(Schema::VersionOf(tdb.db()), 2);
    EXPECT_EQ(tdb.versionAfterReopening(), Schema::CurrentVersion);
    EXPECT_EQ(openAmountIndexes(tdb.db(), GetParam()), current);
    EXPECT_EQ(partyIndexes(tdb.db(), GetParam()).size(), 4);
}

// Books of the third version have no links between entries and their
// reversals; opening them adds the table with its one-link-per-entry indexes.
TEST_P(SchemaTest, BooksOfTheThirdVersionGainTheReversalLinksWhenOpened)
{
    LUMORA_SKIP_WITHOUT_ENGINE(GetParam());
    TestDatabase tdb(GetParam());
    {
        BaseDao dao(tdb.db());
        dao.ExecSql("DROP TABLE EntryReversal");
        dao.ExecSql("DELETE FROM SchemaVersion");
        dao.InsertRow("SchemaVersion", {"Version"}, {3});
    }
    ASSERT_EQ(Schema::VersionOf(tdb.db()), 3);
    EXPECT_EQ(tdb.versionAfterReopening(), Schema::CurrentVersion);
    BaseDao dao(tdb.db());
    dao.InsertRow("EntryReversal", {"Kind", "OriginalId", "ReversalId", "ReversedOn", "Reason", "OperatorId"},
                  {3, 1, 2, QDate(2024, 3, 1), "错了", 1});
    // A second link of the same entry, or to the same reversal, is refused.
    EXPECT_THROW(dao.InsertRow("EntryReversal", {"Kind", "OriginalId", "ReversalId"}, {3, 1, 5}), DbError);
    // ReversalId 2 is already used under Kind 3, so a link to it from another entry is refused.
    EXPECT_THROW(dao.InsertRow("EntryReversal", {"Kind", "OriginalId", "ReversalId"}, {3, 4, 2}), DbError);
    // The same pair under Kind 4 is accepted, so uniqueness holds only within one Kind.
    dao.InsertRow("EntryReversal", {"Kind", "OriginalId", "ReversalId"}, {4, 1, 2});
}

// The definition of each index whose name matches `pattern`, by lower-case
// name.
QMap<QString, QString> indexDefinitions(QSqlDatabase db, Engine engine, const QString &pattern)
{
    // SQLite keeps no create statement for the indexes it makes itself, so rows without sql are
    // left out.
    const QString sql = engine == Engine::SQLite
        ? QStringLiteral("select lower(name), sql from sqlite_master where type = 'index' and sql is not null")
        : QStringLiteral("select lower(indexname), indexdef from pg_indexes where schemaname = current_schema()");
    DbRows q = BaseDao(db).Select(sql);
    // The pattern is not anchored here; callers add ^ and $ where they need them.
    const QRegularExpression re(pattern);
    QMap<QString, QString> found;
    while (q.next())
        if (re.match(q.value(0).toString()).hasMatch())
            found[q.value(0).toString()] = q.value(1).toString();
    return found;
}

// Books of the fifth version: the open-amount indexes hold positive amounts
// only, and the product names are read from their table.
TEST_P(SchemaTest, BooksOfTheFifthVersionGainTheIndexesOfTheRecordQueriesWhenOpened)
{
    LUMORA_SKIP_WITHOUT_ENGINE(GetParam());
    TestDatabase tdb(GetParam());
    // Ends with _open_date, so it picks up the four open-amount indexes of the movement records.
    const QString open = QStringLiteral("_open_date$");
    // Matches only ix_productdefine_code and ix_productdefine_code_name.
    const QString names = QStringLiteral("^ix_productdefine_code(_name)?$");
    const QMap<QString, QString> current = indexDefinitions(tdb.db(), GetParam(), open);
    ASSERT_EQ(current.size(), 4);
    // In the current definitions each open-amount index carries a "<>" condition.
    for (const QString &definition : current)
        EXPECT_TRUE(definition.contains(QStringLiteral("<>"))) << definition.toStdString();
    ASSERT_EQ(indexDefinitions(tdb.db(), GetParam(), names).keys(),
              QStringList{"ix_productdefine_code_name"});
    {
        BaseDao dao(tdb.db());
        // The version-5 forms: each open-amount index is limited with "> 0", and the product index
        // covers PdtCode alone.
        const char *fifth[] = {
            "CREATE INDEX ix_PdtIncRecord_Open_Date ON PdtIncRecord (IncDate) WHERE ShouldPay > 0",
            "CREATE INDEX ix_SupplierPdtReturn_Open_Date ON SupplierPdtReturn (ReturnDate) WHERE ShouldIncome > 0",
            "CREATE INDEX ix_PdtDecRecord_Open_Date ON PdtDecRecord (DecDate) WHERE ShouldIncome > 0",
            "CREATE INDEX ix_ClientPdtReturn_Open_Date ON ClientPdtReturn (ReturnDate) WHERE ShouldPay > 0",
            "CREATE INDEX ix_ProductDefine_Code ON ProductDefine (PdtCode)"};
        // ix_productdefine_code_name is dropped with the four current open-amount indexes, so only
        // the version-5 index on PdtCode remains.
        for (const QString &name : current.keys() + QStringList{"ix_productdefine_code_name"})
            dao.ExecSql(QStringLiteral("DROP INDEX %1").arg(name));
        for (const char *index : fifth)
            dao.ExecSql(QString::fromUtf8(index));
        dao.ExecSql("DELETE FROM SchemaVersion");
        dao.InsertRow("SchemaVersion", {"Version"}, {5});
    }
    // Checks that the rewind took effect before reopening, so the final comparison cannot pass
    // without the upgrade.
    ASSERT_FALSE(indexDefinitions(tdb.db(), GetParam(), open).first().contains(QStringLiteral("<>")));
    EXPECT_EQ(tdb.versionAfterReopening(), Schema::CurrentVersion);
    // The upgrade must give back the current definitions word for word, and must leave only the
    // code-and-name index on ProductDefine.
    EXPECT_EQ(indexDefinitions(tdb.db(), GetParam(), open), current);
    EXPECT_EQ(indexDefinitions(tdb.db(), GetParam(), names).keys(),
              QStringList{"ix_productdefine_code_name"});
}

// Every row of the movement records, as text, in a stable order.
QStringList dumpMovements(QSqlDatabase db)
{
    BaseDao dao(db);
    QStringList rows;
    // Each row starts with its table's name, so rows of different tables cannot be taken for one
    // another.
    for (const char *table : {"PdtIncRecord", "PdtDecRecord", "ClientPdtReturn", "SupplierPdtReturn"}) {
        DbRows q = dao.Select(QStringLiteral("select * from %1 order by Id").arg(QString::fromLatin1(table)));
        while (q.next()) {
            QStringList cells{QString::fromLatin1(table)};
            for (int i = 0; i < q.record().count(); ++i)
                cells << q.value(i).toString();
            rows << cells.join(QLatin1Char('|'));
        }
    }
    return rows;
}

// Books five movements: two incoming, one sale, one client return and one supplier return.
// SchemaUpgradeTest counts exactly these five rows.
void bookSomeMovements(QSqlDatabase db)
{
    BaseDao dao(db);
    dao.InsertRow("PdtIncRecord", {"PdtCode", "IncDate", "IncCount", "IncPrice", "SupplierId", "Rem"},
                  {"P01", QDate(2026, 11, 2), 12, 3.5, 1, "首批进货"});
    dao.InsertRow("PdtIncRecord", {"PdtCode", "IncDate", "IncCount", "IncPrice", "SupplierId"},
                  {"P02", QDate(2026, 11, 3), 4, 20.25, 2});
    dao.InsertRow("PdtDecRecord", {"PdtCode", "DecDate", "PdtCount", "PdtPrice", "ClientId", "Rem"},
                  {"P01", QDate(2026, 11, 5), 2, 6.8, 7, "网店订单"});
    dao.InsertRow("ClientPdtReturn", {"PdtCode", "ReturnDate", "PdtCount", "PdtPrice", "ClientId"},
                  {"P01", QDate(2026, 11, 9), 1, 6.8, 7});
    dao.InsertRow("SupplierPdtReturn", {"PdtCode", "ReturnDate", "SupplierId"}, {"P02", QDate(2026, 11, 10), 2});
}

// The books as the first version left them, with a few movements booked,
// on a connection of their own.
class SchemaUpgradeTest : public ::testing::TestWithParam<Engine>
{
protected:
    // Order matters: indexes are captured and movements booked while the books are current, then
    // the books are rewound to version 1, and only then is the dump taken that every open must
    // reproduce.
    void SetUp() override
    {
        LUMORA_SKIP_WITHOUT_ENGINE(GetParam());
        // The books live behind a unique_ptr so that SetUp can create them after the skip check.
        tdb = std::make_unique<TestDatabase>(GetParam(), false);
        current = partyIndexes(tdb->db(), GetParam());
        ASSERT_EQ(current.size(), 4);
        bookSomeMovements(tdb->db());
        makeFirstVersion(tdb->db(), current);
        movements = dumpMovements(tdb->db());
        // Five rows, one per insert in bookSomeMovements.
        ASSERT_EQ(movements.size(), 5);
        ASSERT_TRUE(backups.isValid());
        // Points the global upgrade backup folder at this test's temporary directory, so copies
        // land where backupFiles can list them.
        DbConnector::SetUpgradeBackupFolder(backups.path());
    }
    void TearDown() override
    {
        // Puts the global settings back, so tests that run later see neither this folder nor a
        // consent callback.
        DbConnector::SetUpgradeBackupFolder(QString());
        DbConnector::SetUpgradeWithoutCopyConsent(nullptr);
        QSqlDatabase::removeDatabase(QStringLiteral("opened"));
    }
    // Opens the books as the program does, checks what it found, and closes
    // them again.
    DbConnector::UpgradeNote open()
    {
        {
            // Dumping through the second connection checks that the movements read back unchanged
            // on it.
            QSqlDatabase opened = tdb->openSecondConnection(QStringLiteral("opened"));
            EXPECT_EQ(dumpMovements(opened), movements);
        }
        // The handle above goes out of scope first, since Qt's removeDatabase wants no
        // QSqlDatabase object of that name still alive.
        QSqlDatabase::removeDatabase(QStringLiteral("opened"));
        // The note the open left behind tells whether the books were upgraded, from which version
        // and into which backup file.
        return DbConnector::LastUpgrade();
    }
    // Opening books that stay at their older version is refused: the note
    // says why they were not upgraded.
    DbConnector::UpgradeNote refusedOpen()
    {
        // An open that succeeds is a failure here; the refusal must come as a DbOpenError whose
        // Problem is NotUpgraded.
        try {
            tdb->openSecondConnection(QStringLiteral("opened"));
            ADD_FAILURE() << "books left at an older version were opened for work";
        } catch (const DbConnector::DbOpenError &e) {
            EXPECT_EQ(e.Problem(), DbConnector::OpenProblem::NotUpgraded);
            EXPECT_TRUE(e.Message().contains(QStringLiteral("没有升级"))) << e.Message().toStdString();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("opened"));
        return DbConnector::LastUpgrade();
    }
    QStringList backupFiles() const
    {
        // Hidden and system files are listed too, so nothing the upgrade leaves in the folder
        // escapes the count.
        return QDir(backups.path()).entryList(QDir::Files | QDir::Hidden | QDir::System);
    }

    std::unique_ptr<TestDatabase> tdb;
    QStringList current;
    QStringList movements;
    QTemporaryDir backups;
};

// Runs one of the server's client tools; its standard output.
QByteArray runTool(const QString &program, const QStringList &arguments)
{
    // The tool is run synchronously from the PATH lookup; replacing PATH in a test also hides the
    // tools from the code under test.
    QProcess tool;
    tool.start(program, arguments);
    // Waits up to 120000 ms, two minutes, before the test counts the tool as hung.
    EXPECT_TRUE(tool.waitForFinished(120000));
    // A nonzero exit fails the test and shows the tool's standard error.
    EXPECT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
    return tool.readAllStandardOutput();
}

TEST_P(SchemaUpgradeTest, IsUpgradedAfterACheckedCopyOfTheOldBooks)
{
    // Opening first-version books must make one checked copy and then upgrade them.
    const DbConnector::UpgradeNote note = open();
    ASSERT_EQ(note.result, DbConnector::UpgradeNote::Result::Upgraded) << note.message.toStdString();
    EXPECT_EQ(note.fromVersion, 1);
    EXPECT_EQ(Schema::VersionOf(tdb->db()), Schema::CurrentVersion);
    EXPECT_EQ(partyIndexes(tdb->db(), GetParam()), current);
    EXPECT_EQ(dumpMovements(tdb->db()), movements);

    // The copy sits in the backup folder under a name a user recognises,
    // and opens as the books were: first version, same movements.
    ASSERT_EQ(backupFiles(), QStringList{QFileInfo(note.backupFile).fileName()});
    // The backup name starts with a fixed prefix and carries the version it was taken from, here
    // v1.
    EXPECT_TRUE(QFileInfo(note.backupFile).fileName().startsWith(QStringLiteral("升级前备份_v1_")));
    const QString copyName = QStringLiteral("upgrade-copy");
    DbLocation restored;
    if (GetParam() == Engine::SQLite) {
        QSqlDatabase copy = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), copyName);
        // The copy is opened read-only, so checking it cannot change it.
        copy.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        copy.setDatabaseName(note.backupFile);
        ASSERT_TRUE(copy.open());
    } else {
        restored = DbLocation::Parse(qEnvironmentVariable("LUMORA_TEST_PG"));
        // A fresh database under a random 32-hex-digit name, so the restore never reuses an
        // existing database.
        restored.database = QStringLiteral("lumora_restored_") + QUuid::createUuid().toString(QUuid::Id128);
        DbConnector::CreateServerDatabase(restored, QString());
        // On the server the backup is a dump that only pg_restore can read; --no-owner lets the
        // restoring user own the objects it creates.
        runTool(QStringLiteral("pg_restore"),
                {QStringLiteral("--no-owner"), QStringLiteral("--host=") + restored.host,
                 QStringLiteral("--port=%1").arg(restored.port), QStringLiteral("--username=") + restored.user,
                 QStringLiteral("--dbname=") + restored.database, note.backupFile});
        QSqlDatabase copy = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), copyName);
        copy.setHostName(restored.host);
        copy.setPort(restored.port);
        copy.setUserName(restored.user);
        copy.setDatabaseName(restored.database);
        ASSERT_TRUE(copy.open());
    }
    {
        QSqlDatabase copy = QSqlDatabase::database(copyName, false);
        EXPECT_EQ(Schema::VersionOf(copy), 1);
        EXPECT_EQ(dumpMovements(copy), movements);
        // The copy must hold only the first-version party indexes: none of its party index names
        // contains _date.
        EXPECT_EQ(partyIndexes(copy, GetParam()).filter(QStringLiteral("_date")), QStringList());
        copy.close();
    }
    QSqlDatabase::removeDatabase(copyName);
    // Only the server branch filled `restored`, so only there is a database left to drop.
    if (restored.isServer())
        DbConnector::DropServerDatabase(restored, QString());
}

TEST_P(SchemaUpgradeTest, IsNotUpgradedWhenNoCopyCanBeTaken)
{
    // One way to make the backup fail. serverOnly marks cases that apply only to PostgreSQL books.
    struct Case
    {
        const char *name;
        bool serverOnly;
        std::function<void()> spoil;
    };
    QTemporaryDir emptyBin;
    const QByteArray path = qgetenv("PATH");
    // Each spoil() breaks one requirement of the copy; the loop below restores PATH and the backup
    // folder after every case.
    const Case cases[] = {
        {"the backup folder is a file", false,
         [&] {
             // A regular file where the backup folder is expected, so no copy can be written into
             // it.
             QFile file(backups.filePath(QStringLiteral("不是文件夹")));
             ASSERT_TRUE(file.open(QIODevice::WriteOnly));
             DbConnector::SetUpgradeBackupFolder(file.fileName());
         }},
        {"no dump tool on this computer", true, [&] { qputenv("PATH", emptyBin.path().toLocal8Bit()); }},
    };
    for (const Case &c : cases) {
        // Emptying PATH matters only where an external dump tool is used, so SQLite books skip
        // that case.
        if (c.serverOnly && GetParam() != Engine::PostgreSQL)
            continue;
        SCOPED_TRACE(c.name);
        c.spoil();
        const DbConnector::UpgradeNote note = refusedOpen();
        qputenv("PATH", path);
        DbConnector::SetUpgradeBackupFolder(backups.path());
        EXPECT_EQ(note.result, DbConnector::UpgradeNote::Result::NotBackedUp);
        EXPECT_FALSE(note.message.isEmpty());
        EXPECT_TRUE(note.backupFile.isEmpty());
        // Left as they are, still the first version, nothing left behind.
        EXPECT_EQ(Schema::VersionOf(tdb->db()), 1);
        EXPECT_EQ(partyIndexes(tdb->db(), GetParam()).filter(QStringLiteral("_date")), QStringList());
        EXPECT_EQ(dumpMovements(tdb->db()), movements);
        EXPECT_EQ(backupFiles().filter(QStringLiteral("升级前备份")), QStringList());
    }
}

// Server books on a computer without the copy tools are upgraded only when
// the user agrees to go without a copy; a copy that fails for any other
// reason (here: an embedded file whose backup folder is a file) never asks.
TEST_P(SchemaUpgradeTest, GoesWithoutACopyOnlyForServerBooksWithoutTheToolsAndWithConsent)
{
    struct Case
    {
        const char *name;
        bool agree;
        DbConnector::UpgradeNote::Result expected;
        int expectedVersion;
    };
    QTemporaryDir emptyBin;
    const QByteArray path = qgetenv("PATH");
    const bool server = GetParam() == Engine::PostgreSQL;
    // The cases run in this order on purpose: declining first leaves the books at version 1, so
    // the agreeing case still finds something to upgrade.
    const Case cases[] = {
        {"the user declines", false, DbConnector::UpgradeNote::Result::NotBackedUp, 1},
        {"the user agrees", true,
         server ? DbConnector::UpgradeNote::Result::UpgradedWithoutCopy : DbConnector::UpgradeNote::Result::NotBackedUp,
         server ? Schema::CurrentVersion : 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        int asked = 0;
        // The callback counts how often consent is asked; server books must ask exactly once per
        // open, embedded books never.
        DbConnector::SetUpgradeWithoutCopyConsent([&] {
            ++asked;
            return c.agree;
        });
        QFile notAFolder(backups.filePath(QStringLiteral("不是文件夹")));
        // Server books lose the dump tool; embedded books instead get a backup folder that is a
        // file, a failure that must never lead to a consent question.
        if (server) {
            qputenv("PATH", emptyBin.path().toLocal8Bit());
        } else {
            ASSERT_TRUE(notAFolder.open(QIODevice::WriteOnly));
            notAFolder.close();
            DbConnector::SetUpgradeBackupFolder(notAFolder.fileName());
        }
        const bool upgrades = c.expected == DbConnector::UpgradeNote::Result::UpgradedWithoutCopy;
        // Only a result of UpgradedWithoutCopy is opened normally; every other case expects the
        // refusal.
        const DbConnector::UpgradeNote note = upgrades ? open() : refusedOpen();
        qputenv("PATH", path);
        DbConnector::SetUpgradeBackupFolder(backups.path());
        notAFolder.remove();
        EXPECT_EQ(asked, server ? 1 : 0);
        EXPECT_EQ(note.result, c.expected);
        EXPECT_TRUE(note.backupFile.isEmpty());
        EXPECT_EQ(Schema::VersionOf(tdb->db()), c.expectedVersion);
        EXPECT_EQ(dumpMovements(tdb->db()), movements);
        EXPECT_EQ(backupFiles().filter(QStringLiteral("升级前备份")), QStringList());
    }
}

// A fingerprint of everything in the books that opening could change.
QString fingerprint(QSqlDatabase db, Engine engine)
{
    QStringList parts = dumpMovements(db);
    // Id and Version are both recorded, so even a rewritten version row with the same value
    // changes the fingerprint.
    DbRows q = BaseDao(db).Select("select Id, Version from SchemaVersion order by Id");
    while (q.next())
        parts << q.value(0).toString() + QLatin1Char(':') + q.value(1).toString();
    parts << partyIndexes(db, engine);
    return parts.join(QLatin1Char('\n'));
}

TEST_P(SchemaUpgradeTest, BooksOfANewerVersionAreRefusedAndNeverWritten)
{
    {
        BaseDao dao(tdb->db());
        // A second SchemaVersion row with a version newer than this program knows.
        dao.InsertRow("SchemaVersion", {"Version"}, {Schema::CurrentVersion + 1});
    }
    QString file;
    QByteArray bytes;
    QDateTime modified;
    if (GetParam() == Engine::SQLite) {
        // Out of WAL mode with everything in the main file: a session
        // setting, a mode switch or an upgrade before the refusal would show
        // in its bytes (the header records the journal mode).
        BaseDao(tdb->db()).Select("PRAGMA journal_mode=DELETE");
        // The embedded location is parsed to its file path, which is read byte for byte below.
        file = QFileInfo(DbLocation::Parse(tdb->location()).path).absoluteFilePath();
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        bytes = f.readAll();
        // Byte 18 of an SQLite header is the write version, 1 for the rollback journal and 2 for
        // WAL, so it confirms the switch took.
        ASSERT_EQ(bytes[18], 1); // rollback journal, not WAL
        modified = QFileInfo(file).lastModified();
    }
    const QString before = fingerprint(tdb->db(), GetParam());
    try {
        tdb->openSecondConnection(QStringLiteral("opened"));
        ADD_FAILURE() << "books of a newer version were opened";
    } catch (const DbConnector::DbOpenError &e) {
        EXPECT_EQ(e.Problem(), DbConnector::OpenProblem::Newer);
        EXPECT_TRUE(e.Message().contains(QStringLiteral("较新版本"))) << e.Message().toStdString();
    }
    // A refused open must not leave the connection name registered.
    EXPECT_FALSE(QSqlDatabase::contains(QStringLiteral("opened")));
    // Neither the version rows, the movements nor the party indexes may change.
    EXPECT_EQ(fingerprint(tdb->db(), GetParam()), before);
    EXPECT_EQ(backupFiles(), QStringList());
    if (GetParam() == Engine::SQLite) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // The file must be byte-identical and keep its modification time: the refusal may not
        // change the journal mode, run an upgrade or write a session setting.
        EXPECT_TRUE(f.readAll() == bytes);
        EXPECT_EQ(QFileInfo(file).lastModified(), modified);
        // No WAL file may appear beside the books either.
        EXPECT_FALSE(QFileInfo::exists(file + QStringLiteral("-wal")));
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, SchemaUpgradeTest, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         [](const auto &info) { return TestDatabase::EngineName(info.param).toStdString(); });

TEST(BackupCopyTest, OnlyAWholeCopyOfTheExpectedVersionIsTrusted)
{
    TestDatabase tdb(Engine::SQLite);
    QTemporaryDir dir;
    // The name holds non-Latin characters, a space and a single quote, which any quoting of the
    // path has to survive.
    const QString good = dir.filePath(QStringLiteral("好的 copy'.data"));
    BackupDao(tdb.db()).CopyInto(good);
    // CheckCopy returns an empty string for a sound copy and a message otherwise; asking for the
    // next version must report a wrong version.
    EXPECT_EQ(BackupDao::CheckCopy(good, Schema::CurrentVersion), QString());
    EXPECT_TRUE(BackupDao::CheckCopy(good, Schema::CurrentVersion + 1).contains(QStringLiteral("版本不对")));

    // A copy cut short, and a file that is no database at all.
    const QString cut = dir.filePath(QStringLiteral("cut.data"));
    ASSERT_TRUE(QFile::copy(good, cut));
    // Half the file, a copy cut short.
    ASSERT_TRUE(QFile::resize(cut, QFileInfo(good).size() / 2));
    EXPECT_FALSE(BackupDao::CheckCopy(cut, Schema::CurrentVersion).isEmpty());
    const QString text = dir.filePath(QStringLiteral("text.data"));
    QFile f(text);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // 8192 bytes of text, a file that is no database at all.
    f.write(QByteArray(8192, 'x'));
    f.close();
    EXPECT_FALSE(BackupDao::CheckCopy(text, Schema::CurrentVersion).isEmpty());
    // A file that does not exist must fail as well.
    EXPECT_FALSE(BackupDao::CheckCopy(dir.filePath(QStringLiteral("missing.data")), Schema::CurrentVersion).isEmpty());
}

// Books whose writer was stopped in the middle of a checkpoint: the file's
// header already counts pages that only the write-ahead log beside it holds.
// They are sound and open with every row; the same file without its log is a
// copy cut short.
TEST(InterruptedCheckpointTest, BooksWhoseLogCompletesThemOpenAndWithoutItAreDamaged)
{
    TestDatabase tdb(Engine::SQLite, false);
    QTemporaryDir dir;
    const QString books = dir.filePath(QStringLiteral("账本.db"));
    {
        // Rows kept in the log: no checkpoint runs while this connection lives.
        QSqlDatabase writer = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("wal-writer"));
        writer.setDatabaseName(tdb.location());
        ASSERT_TRUE(writer.open());
        QSqlQuery q(writer);
        // 0 turns off automatic checkpoints, so the committed rows stay in the -wal file.
        ASSERT_TRUE(q.exec(QStringLiteral("PRAGMA wal_autocheckpoint=0")));
        ASSERT_TRUE(q.exec(QStringLiteral("begin")));
        // 300 rows with a 200-character address each fill many pages of the log.
        for (int i = 0; i < 300; ++i)
            ASSERT_TRUE(q.exec(QStringLiteral("insert into ClientInfo(ClientName, Addr) values('客户%1', '%2')")
                                   .arg(i)
                                   .arg(QString(200, QLatin1Char('x')))));
        ASSERT_TRUE(q.exec(QStringLiteral("commit")));
        // A non-empty log confirms the rows were not checkpointed into the main file.
        ASSERT_GT(QFileInfo(tdb.location() + QStringLiteral("-wal")).size(), 0);
        ASSERT_TRUE(QFile::copy(tdb.location(), books));
        ASSERT_TRUE(QFile::copy(tdb.location() + QStringLiteral("-wal"), books + QStringLiteral("-wal")));
        q.finish();
        writer.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("wal-writer"));
    // The header as the checkpoint left it: more pages than the file holds,
    // written with the change counter.
    {
        QFile file(books);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        const QByteArray header = file.read(100);
        // The page size sits big-endian in header bytes 16 and 17.
        const quint32 pageSize = (quint8(header[16]) << 8) | quint8(header[17]);
        // The header then claims 50 more pages than the file holds. Example: with 4096-byte pages
        // and a 40960-byte file, 10 + 50 = 60 is written.
        const quint32 pages = quint32(file.size() / pageSize) + 50;
        QByteArray count(4, 0);
        // Writes the page count big-endian, high byte first.
        for (int i = 0; i < 4; ++i)
            count[i] = char((pages >> (24 - 8 * i)) & 0xff);
        // Offset 28 is the in-header page count. SQLite trusts it only when the value at offset 92
        // equals the change counter at offset 24, hence the copy of those four bytes.
        ASSERT_TRUE(file.seek(28));
        file.write(count);
        ASSERT_TRUE(file.seek(92));
        file.write(header.mid(24, 4));
    }
    const QString noLog = dir.filePath(QStringLiteral("无日志.db"));
    // The same patched file without its -wal, taken after the patch so both copies carry the same
    // header.
    ASSERT_TRUE(QFile::copy(books, noLog));

    {
        // With its log, the pages the header counts exist, and all 300 rows must be readable.
        QSqlDatabase opened = DbConnector::OpenExisting(DbLocation::File(books), QString(), QStringLiteral("completed"));
        DbRows q = BaseDao(opened).Select(QStringLiteral("select count(*) from ClientInfo"));
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toInt(), 300);
    }
    ReleaseConnection(QStringLiteral("completed"));
    try {
        // Without the log, the header promises pages the file lacks, and the open must fail as
        // Damaged.
        DbConnector::OpenExisting(DbLocation::File(noLog), QString(), QStringLiteral("cut"));
        ADD_FAILURE() << "a file shorter than its header says was opened";
    } catch (const DbConnector::DbOpenError &e) {
        EXPECT_EQ(e.Problem(), DbConnector::OpenProblem::Damaged) << e.Message().toStdString();
    }
}

TEST(SchemaAcrossEngines, DeliveredRowsAreTheSameOnSQLiteAndPostgreSQL)
{
    // The comparison needs a server; without LUMORA_TEST_PG it is skipped, not failed.
    if (!TestDatabase::ServerConfigured())
        GTEST_SKIP() << "LUMORA_TEST_PG is not set";
    TestDatabase lite(Engine::SQLite, false);
    TestDatabase pg(Engine::PostgreSQL, false);
    const QStringList a = dumpDeliveredRows(lite.db());
    const QStringList b = dumpDeliveredRows(pg.db());
    // More than 100 rows guards against both dumps being equally empty.
    EXPECT_GT(a.size(), 100);
    EXPECT_EQ(a, b);
}

TEST(SchemaAcrossEngines, BothEnginesGetTheSameTablesAndIndexes)
{
    const QStringList lite = Schema::CreateStatements(SqlDialect::For(Engine::SQLite));
    const QStringList pg = Schema::CreateStatements(SqlDialect::For(Engine::PostgreSQL));
    ASSERT_EQ(lite.size(), pg.size());
    // The text before the first '(' names the object, such as "CREATE TABLE Codes ", so this
    // compares object kind, name and place in the order while ignoring column types.
    for (qsizetype i = 0; i < lite.size(); ++i) {
        // Same object in the same place; only the column types differ.
        EXPECT_EQ(lite[i].section(QLatin1Char('('), 0, 0), pg[i].section(QLatin1Char('('), 0, 0));
    }
    // Exactly one CREATE TABLE statement for each table in Schema::Tables().
    EXPECT_EQ(lite.filter(QStringLiteral("CREATE TABLE")).size(), qsizetype(Schema::Tables().size()));
}

} // namespace

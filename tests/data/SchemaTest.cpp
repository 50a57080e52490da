#include "BaseDao.h"
#include "DbConnector.h"
#include "DbError.h"
#include "DbLocation.h"
#include "Schema.h"
#include "TestDatabase.h"

#include <QRegularExpression>
#include <QSqlRecord>
#include <gtest/gtest.h>

namespace {

using Engine = SqlDialect::Engine;

class SchemaTest : public ::testing::TestWithParam<Engine>
{
};

// Every delivered row of the fixed tables, as text, in a stable order.
QStringList dumpDeliveredRows(QSqlDatabase db)
{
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
        DbRows q = dao.Select(QStringLiteral("select * from %1 where 1 = 0").arg(table.name));
        const QSqlRecord record = q.record();
        ASSERT_EQ(record.count(), int(table.columns.size())) << table.name;
        for (int i = 0; i < record.count(); ++i)
            EXPECT_EQ(record.fieldName(i).toLower(), QString::fromLatin1(table.columns[size_t(i)].name).toLower())
                << table.name;
    }
    EXPECT_EQ(Schema::VersionOf(tdb.db()), Schema::CurrentVersion);
}

TEST_P(SchemaTest, DeliversTheCodeRowsTheProgramReliesOn)
{
    LUMORA_SKIP_WITHOUT_ENGINE(GetParam());
    TestDatabase tdb(GetParam());
    BaseDao dao(tdb.db());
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
    for (const Fixed &f : fixed) {
        DbRows q = dao.Select(QStringLiteral("select Code, ShortName, FullName from Codes where Id = %1").arg(f.id));
        ASSERT_TRUE(q.next()) << f.id;
        EXPECT_EQ(q.value(0).toString(), QString::fromLatin1(f.code)) << f.id;
        if (f.shortName) {
            EXPECT_EQ(q.value(1).toString(), QString::fromLatin1(f.shortName)) << f.id;
        }
        EXPECT_FALSE(q.value(2).toString().isEmpty()) << f.id;
    }
    for (const char *list : {"AuthType", "ComeFrom", "ClientLevel", "SupplierLevel", "IncomeType",
                             "PayType", "WorkState", "SalaryAddType"}) {
        DbRows q = dao.Select(QStringLiteral("select count(*) from Codes where Code = '%1'").arg(list));
        ASSERT_TRUE(q.next());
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
    DbRows g = dao.Select("select Id, AuthGroupName, AuthString, AuthGroupId from AuthGroup order by Id");
    QStringList names;
    while (g.next()) {
        names << g.value(1).toString();
        if (g.value(0).toInt() == 1) {
            EXPECT_EQ(g.value(3).toInt(), 71);
            EXPECT_EQ(g.value(2).toString().split(',').size(), 31);
        } else {
            EXPECT_NE(g.value(3).toInt(), 71);
            EXPECT_NE(g.value(3).toInt(), -1);
        }
    }
    EXPECT_EQ(names, QStringList({"管理员", "销售员", "采购员", "综合客服", "售前客服", "售后客服"}));

    DbRows admin = dao.Select(
        "select a.LoginName, a.LoginPass, b.AuthGroupId, b.UserIdInGroup, c.UserName from LoginUser a, "
        "SysUser b, AdminUser c where a.UserId = b.Id and b.UserIdInGroup = c.Id");
    ASSERT_TRUE(admin.next());
    EXPECT_EQ(admin.value(0).toString(), QStringLiteral("Admin"));
    EXPECT_EQ(admin.value(1).toString(), QString());
    EXPECT_EQ(admin.value(2).toInt(), 1);
    EXPECT_EQ(admin.value(4).toString(), QStringLiteral("Admin"));

    QStringList keys;
    DbRows s = dao.Select("select SettingType from SysSetting order by SettingType");
    while (s.next())
        keys << s.value(0).toString();
    QStringList expected{"PdtRootDir", "PdtCreateFlg", "PdtRootDirType", "SalaryAddType",
                         "SalaryAddRate", "SalaryAddAmount", "WorkTime", "OffWorkTime", "MailAddr",
                         "MailUserName", "MailPass", "SendServerAddr", "SendServerPort"};
    expected.sort();
    EXPECT_EQ(keys, expected);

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
    EXPECT_THROW(dao.InsertRow("PdtLoss", {"LossDate"}, {"2011-13-45"}), DbError);
    EXPECT_THROW(dao.InsertRow("PdtCount", {"PdtCode", "PdtStyleString"}, {"P01", ""}); dao.InsertRow(
                     "PdtCount", {"PdtCode", "PdtStyleString"}, {"P01", ""}),
                 DbError);
    EXPECT_NO_THROW(dao.InsertRow("PdtLoss", {"LossDate"}, {QDate(2011, 6, 5)}));
}

INSTANTIATE_TEST_SUITE_P(Engines, SchemaTest, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         [](const auto &info) { return TestDatabase::EngineName(info.param).toStdString(); });

// The names of the party indexes of the movement records, lower case.
QStringList partyIndexes(QSqlDatabase db, Engine engine)
{
    const QString sql = engine == Engine::SQLite
        ? QStringLiteral("select lower(name) from sqlite_master where type = 'index' order by 1")
        : QStringLiteral("select lower(indexname) from pg_indexes where schemaname = current_schema() order by 1");
    DbRows q = BaseDao(db).Select(sql);
    QStringList names;
    while (q.next()) {
        const QString name = q.value(0).toString();
        static const QRegularExpression party(QStringLiteral(
            "^ix_(pdtincrecord|supplierpdtreturn|pdtdecrecord|clientpdtreturn)_(client|supplier)(_date)?$"));
        if (party.match(name).hasMatch())
            names << name;
    }
    return names;
}

TEST_P(SchemaTest, BooksOfTheFirstVersionAreUpgradedWhenOpened)
{
    LUMORA_SKIP_WITHOUT_ENGINE(GetParam());
    TestDatabase tdb(GetParam());
    const QStringList current = partyIndexes(tdb.db(), GetParam());
    ASSERT_EQ(current.size(), 4);
    {
        // The books as the first version left them.
        BaseDao dao(tdb.db());
        for (const QString &name : current)
            dao.ExecSql(QStringLiteral("DROP INDEX %1").arg(name));
        dao.ExecSql("CREATE INDEX ix_PdtIncRecord_Supplier ON PdtIncRecord (SupplierId)");
        dao.ExecSql("CREATE INDEX ix_SupplierPdtReturn_Supplier ON SupplierPdtReturn (SupplierId)");
        dao.ExecSql("CREATE INDEX ix_PdtDecRecord_Client ON PdtDecRecord (ClientId)");
        dao.ExecSql("CREATE INDEX ix_ClientPdtReturn_Client ON ClientPdtReturn (ClientId)");
        dao.ExecSql("DELETE FROM SchemaVersion");
        dao.InsertRow("SchemaVersion", {"Version"}, {1});
    }
    ASSERT_EQ(Schema::VersionOf(tdb.db()), 1);
    {
        QSqlDatabase opened = tdb.openSecondConnection(QStringLiteral("upgrade"));
        EXPECT_EQ(Schema::VersionOf(opened), Schema::CurrentVersion);
    }
    QSqlDatabase::removeDatabase(QStringLiteral("upgrade"));
    EXPECT_EQ(partyIndexes(tdb.db(), GetParam()), current);
    EXPECT_EQ(Schema::VersionOf(tdb.db()), Schema::CurrentVersion);
}

TEST(SchemaAcrossEngines, DeliveredRowsAreTheSameOnSQLiteAndPostgreSQL)
{
    if (!TestDatabase::ServerConfigured())
        GTEST_SKIP() << "LUMORA_TEST_PG is not set";
    TestDatabase lite(Engine::SQLite, false);
    TestDatabase pg(Engine::PostgreSQL, false);
    const QStringList a = dumpDeliveredRows(lite.db());
    const QStringList b = dumpDeliveredRows(pg.db());
    EXPECT_GT(a.size(), 100);
    EXPECT_EQ(a, b);
}

TEST(SchemaAcrossEngines, BothEnginesGetTheSameTablesAndIndexes)
{
    const QStringList lite = Schema::CreateStatements(SqlDialect::For(Engine::SQLite));
    const QStringList pg = Schema::CreateStatements(SqlDialect::For(Engine::PostgreSQL));
    ASSERT_EQ(lite.size(), pg.size());
    for (qsizetype i = 0; i < lite.size(); ++i) {
        // Same object in the same place; only the column types differ.
        EXPECT_EQ(lite[i].section(QLatin1Char('('), 0, 0), pg[i].section(QLatin1Char('('), 0, 0));
    }
    EXPECT_EQ(lite.filter(QStringLiteral("CREATE TABLE")).size(), qsizetype(Schema::Tables().size()));
}

} // namespace

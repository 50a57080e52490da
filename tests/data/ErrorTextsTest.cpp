#include "BaseDao.h"
#include "DBMgr.h"
#include "DbConnector.h"
#include "DbError.h"
#include "ErrorGuard.h"
#include "RecordingSeamScope.h"
#include "SysDao.h"
#include "TestDatabase.h"

#include <gtest/gtest.h>

namespace {

using Engine = SqlDialect::Engine;

class ErrorTextsTest : public ::testing::TestWithParam<Engine>
{
protected:
    void SetUp() override
    {
        LUMORA_SKIP_WITHOUT_ENGINE(GetParam());
        m_db = std::make_unique<TestDatabase>(GetParam());
    }
    void TearDown() override
    {
        m_other = QSqlDatabase();
        if (m_db)
            ReleaseConnection(QStringLiteral("restoring-computer"));
        m_db.reset();
    }

    std::unique_ptr<TestDatabase> m_db;
    QSqlDatabase m_other;
};

// A statement the engine refuses is told in plain words; the statement
// itself (here carrying what a user typed) stays in the log, and so does the
// place PostgreSQL quotes from it.
TEST_P(ErrorTextsTest, AFailedStatementIsShownWithoutItsText)
{
    RecordingSeamScope seam;
    const QString typed = QStringLiteral("王小姐的地址: 北京路 88 号");
    const QString sql = QStringLiteral("insert into NoSuchTable (Remark) values (%1)").arg(SqlText::Quote(typed));
    EXPECT_FALSE(GuardAction(nullptr, [&] { BaseDao().ExecSql(sql); }));
    ASSERT_EQ(seam->messages.size(), 1);
    const QString shown = seam->messages[0];
    EXPECT_TRUE(shown.startsWith(QStringLiteral("error:数据库操作失败,这次的操作没有完成。"))) << shown.toStdString();
    EXPECT_FALSE(shown.contains(typed)) << shown.toStdString();
    EXPECT_FALSE(shown.contains(QStringLiteral("insert into"), Qt::CaseInsensitive)) << shown.toStdString();
    EXPECT_FALSE(shown.contains(QStringLiteral("LINE 1"))) << shown.toStdString();
    EXPECT_FALSE(shown.contains(QStringLiteral("语句: "))) << shown.toStdString();
    // The engine's reason is still there, for whoever helps the shop.
    EXPECT_TRUE(shown.contains(QStringLiteral("nosuchtable"), Qt::CaseInsensitive)) << shown.toStdString();

    // The error itself keeps the statement and the engine's words for the log.
    try {
        BaseDao().ExecSql(sql);
        ADD_FAILURE() << "the statement ran";
    } catch (const DbError &e) {
        EXPECT_EQ(e.Sql(), sql);
        EXPECT_FALSE(e.Message().contains(typed)) << e.Message().toStdString();
        EXPECT_FALSE(e.Detail().isEmpty());
    }
}

// Another computer restored these books into a new database and marked
// them: a computer still logged in is refused at its next save, told where
// the new books are, and nothing of the save is stored.
TEST_P(ErrorTextsTest, ReplacedBooksRefuseEverySaveNamingTheNewBooks)
{
    const QString newBooks = QStringLiteral("postgresql://shop@10.0.0.9:5432/books_restored_20261213_101500");
    SysDao here;
    here.SaveSetting(QStringLiteral("Probe"), QStringLiteral("before"));
    m_other = m_db->openSecondConnection(QStringLiteral("restoring-computer"));
    SysDao(m_other).SaveSetting(DbConnector::ReplacedBySetting(), newBooks);

    const struct
    {
        const char *what;
        std::function<void()> save;
    } saves[] = {
        {"a setting", [] { SysDao().SaveSetting(QStringLiteral("Probe"), QStringLiteral("after")); }},
        {"a row of its own", [] {
             BaseDao().InsertRow(QStringLiteral("PdtCost"), {QStringLiteral("PdtPrice"), QStringLiteral("CostYear"),
                                                             QStringLiteral("CostMonth")},
                                 {1.5, 2026, 12});
         }},
    };
    for (const auto &s : saves) {
        try {
            s.save();
            ADD_FAILURE() << s.what << " was saved into replaced books";
        } catch (const DbError &e) {
            EXPECT_EQ(e.ErrorKind(), DbError::Kind::Replaced) << s.what;
            EXPECT_TRUE(e.Message().contains(newBooks)) << e.Message().toStdString();
            EXPECT_TRUE(e.Message().contains(QStringLiteral("这次的修改没有保存"))) << e.Message().toStdString();
        }
    }
    EXPECT_EQ(SysDao(m_other).LoadSetting(QStringLiteral("Probe")), QStringLiteral("before"));
    EXPECT_EQ(BaseDao(m_other).SelectBound(QStringLiteral("select count(*) from PdtCost where CostYear = ?"), {2026})
                  .value(0)
                  .value(0)
                  .toInt(),
              0);
    // The books can still be read.
    EXPECT_EQ(here.LoadSetting(QStringLiteral("Probe")), QStringLiteral("before"));

    // A window's action shows the message as it stands; a save screen too.
    RecordingSeamScope seam;
    EXPECT_FALSE(GuardAction(nullptr, [] { SysDao().SaveSetting(QStringLiteral("Probe"), QStringLiteral("x")); }));
    ASSERT_EQ(seam->messages.size(), 1);
    EXPECT_TRUE(seam->messages[0].startsWith(QStringLiteral("error:账本 "))) << seam->messages[0].toStdString();
    EXPECT_TRUE(seam->messages[0].contains(newBooks));
    try {
        SysDao().SaveSetting(QStringLiteral("Probe"), QStringLiteral("x"));
    } catch (const DbError &e) {
        EXPECT_EQ(SaveRefusalText(e), e.Message());
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, ErrorTextsTest, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         [](const auto &info) { return TestDatabase::EngineName(info.param).toStdString(); });

// What a save screen tells of a refused save: the message of an error meant
// for the user as it stands, the standard refusal for anything else.
TEST(SaveRefusalTextTest, ToldInTheUsersWordsWhereThereAreAny)
{
    using K = DbError::Kind;
    const struct
    {
        K kind;
        bool ownWords;
    } cases[] = {
        {K::Other, false}, {K::Busy, true}, {K::ConnectionLost, true}, {K::ReadOnly, true}, {K::Replaced, true},
    };
    for (const auto &c : cases) {
        const DbError e(QStringLiteral("说明"), QStringLiteral("update SysSetting set SettingValue = 'x'"), c.kind);
        EXPECT_EQ(SaveRefusalText(e), c.ownWords ? QStringLiteral("说明") : NoWritePermissionText()) << int(c.kind);
        EXPECT_FALSE(DbErrorText(e).contains(QStringLiteral("update"))) << int(c.kind);
    }
}

// PostgreSQL repeats the statement in its message; none of it is kept for
// the user.
TEST(SaveRefusalTextTest, TheEnginesQuotesOfTheStatementAreDropped)
{
    const QString sql = QStringLiteral("select Remark from PdtCount where PdtCode = 'A-1' and Secret = 'x'");
    const struct
    {
        const char *what;
        QString engine;
        QString kept;
    } cases[] = {
        {"PostgreSQL's marker", QStringLiteral("ERROR:  column \"secret\" does not exist\nLINE 1: select Remark from "
                                               "PdtCount where PdtCode = 'A-1' and Secret = 'x'\n"
                                               "                                              ^\n(42703) QPSQL: Unable "
                                               "to create query"),
         QStringLiteral("ERROR:  column \"secret\" does not exist\n(42703) QPSQL: Unable to create query")},
        {"the statement quoted whole", QStringLiteral("cannot run ") + sql, QStringLiteral("cannot run …")},
        {"SQLite's words", QStringLiteral("no such column: Secret Unable to execute statement"),
         QStringLiteral("no such column: Secret Unable to execute statement")},
    };
    for (const auto &c : cases)
        EXPECT_EQ(DbError::WithoutStatement(c.engine, sql), c.kept) << c.what;
}

} // namespace

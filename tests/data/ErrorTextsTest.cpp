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

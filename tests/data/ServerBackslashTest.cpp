#include "BaseDao.h"
#include "DBMgr.h"
#include "DbConnector.h"
#include "ServerAdmin.h"
#include "SqlValue.h"
#include "SysDao.h"
#include "TestDatabase.h"

#include <gtest/gtest.h>

namespace {

// A server whose databases read a backslash in a quoted text as an escape by
// default (standard_conforming_strings off, as older servers were set up):
// a backslash typed by a user is stored as typed whether the statement binds
// it or writes it as a literal, and each form finds what the other stored.
TEST(ServerBackslashTest, BackslashesAreStoredAsTypedWhateverTheDatabaseDefault)
{
    if (!TestDatabase::ServerConfigured())
        GTEST_SKIP() << "LUMORA_TEST_PG is not set";
    TestDatabase books(SqlDialect::Engine::PostgreSQL, false);
    const DbLocation where = DbLocation::Parse(books.location());
    ServerAdmin::Run({QStringLiteral("ALTER DATABASE \"%1\" SET standard_conforming_strings = off").arg(where.database)});
    // The database's own default is now the escaping one.
    ASSERT_EQ(ServerAdmin::Run({QStringLiteral("SHOW standard_conforming_strings")}, where.database),
              QStringList({QStringLiteral("off")}));

    const QString name = QStringLiteral("backslash-books");
    {
        QSqlDatabase db = DbConnector::OpenExisting(where, QString(), name);
        BaseDao dao(db);
        const QStringList typed = {QStringLiteral("\\改"), QStringLiteral("a\\\\b"), QStringLiteral("\\'"),
                                   QStringLiteral("尾\\"), QStringLiteral("\\n")};
        int n = 0;
        for (const QString &text : typed) {
            const QString literalCode = QStringLiteral("L%1").arg(n);
            const QString boundCode = QStringLiteral("B%1").arg(n++);
            dao.ExecSql(QStringLiteral("insert into PdtCount (PdtCode, PdtStyleString, PdtCount, PdtPrice) "
                                       "values (%1, %2, 1, 0)")
                            .arg(SqlText::Quote(literalCode), SqlText::Quote(text)));
            dao.ExecBound(QStringLiteral("insert into PdtCount (PdtCode, PdtStyleString, PdtCount, PdtPrice) "
                                         "values (?, ?, 1, 0)"),
                          {boundCode, text});
            for (const QString &code : {literalCode, boundCode}) {
                const QList<QVariantList> bound = dao.SelectBound(
                    QStringLiteral("select PdtStyleString from PdtCount where PdtCode = ?"), {code});
                ASSERT_EQ(bound.size(), 1) << code.toStdString();
                EXPECT_EQ(bound[0][0].toString(), text) << code.toStdString() << " read by a bound statement";
                DbRows literal = dao.Select(QStringLiteral("select PdtStyleString from PdtCount where PdtCode = %1")
                                                .arg(SqlText::Quote(code)));
                ASSERT_TRUE(literal.next()) << code.toStdString();
                EXPECT_EQ(literal.value(0).toString(), text) << code.toStdString() << " read by a literal";
            }
            // Found by the text itself, bound and as a literal: both rows.
            EXPECT_EQ(dao.SelectBound(QStringLiteral("select count(*) from PdtCount where PdtStyleString = ?"), {text})
                          .value(0)
                          .value(0)
                          .toInt(),
                      2)
                << text.toStdString();
            DbRows count = dao.Select(QStringLiteral("select count(*) from PdtCount where PdtStyleString = %1")
                                          .arg(SqlText::Quote(text)));
            ASSERT_TRUE(count.next());
            EXPECT_EQ(count.value(0).toInt(), 2) << text.toStdString();
        }
        // A setting with a backslash in its key: written as a literal, read bound.
        SysDao settings(db);
        settings.SaveSetting(QStringLiteral("备注\\路径"), QStringLiteral("C:\\店铺\\图片"));
        EXPECT_EQ(settings.LoadSetting(QStringLiteral("备注\\路径")), QStringLiteral("C:\\店铺\\图片"));
    }
    ReleaseConnection(name);
}

} // namespace

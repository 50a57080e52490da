/*
 * Gives each staff test a fresh TestDatabase, once on SQLite and once on PostgreSQL, plus static
 * helpers that store employees, administrators and employee logins through the DAOs and read
 * tables back as text. SetUp builds the database before each test and TearDown tears it down
 * afterwards. The helpers create DAOs with no connection argument, so they are called between
 * SetUp and TearDown.
 */
#pragma once

#include "BaseDao.h"
#include "CommonInfo.h"
#include "EmployeeDao.h"
#include "SysDao.h"
#include "TestDatabase.h"

#include <QSqlRecord>
#include <gtest/gtest.h>
#include <memory>

// A fresh database per test, on each engine.
class StaffTest : public ::testing::TestWithParam<SqlDialect::Engine>
{
protected:
    void SetUp() override
    {
        // GTEST_SKIP in SetUp skips the test body, so PostgreSQL cases run only when a server is
        // configured.
        if (GetParam() == SqlDialect::Engine::PostgreSQL && !TestDatabase::ServerConfigured())
            GTEST_SKIP() << "LUMORA_TEST_PG is not set";
        m_db = std::make_unique<TestDatabase>(GetParam());
    }
    void TearDown() override
    {
        // The CommonInfo singleton is destroyed first, so login state set by one test does not
        // carry into the next.
        CommonInfo::Destroy();
        m_db.reset();
    }

    // Every row of the staff tables, as text.
    static QStringList snapshot()
    {
        BaseDao dao;
        QStringList rows;
        // One line per row: the table name, then each cell as text, joined by '|'. Rows are taken
        // in Id order, so two snapshots compare line by line.
        for (const char *table : {"AdminUser", "SysUser", "LoginUser", "EmployeeInfo", "AuthGroup"}) {
            DbRows q = dao.Select(QStringLiteral("select * from %1 order by Id").arg(table));
            while (q.next()) {
                QStringList cells{QString::fromLatin1(table)};
                for (int i = 0; i < q.record().count(); ++i)
                    cells << q.value(i).toString();
                rows << cells.join('|');
            }
        }
        return rows;
    }

    static int count(const QString &sql)
    {
        // The argument is the text after "from", such as a table name with a where clause. The
        // function returns -1 if the query yields no row.
        DbRows q = BaseDao().Select(QStringLiteral("select count(*) from ") + sql);
        return q.next() ? q.value(0).toInt() : -1;
    }

    static QString storedPassword(int loginUserId)
    {
        DbRows q = BaseDao().Select(QStringLiteral("select LoginPass from LoginUser where Id = %1").arg(loginUserId));
        // A marker that no stored password equals, so a missing row cannot pass for any password.
        return q.next() ? q.value(0).toString() : QStringLiteral("<no row>");
    }

    static int login(const QString &name, const QString &password, LoginInfo *out = nullptr)
    {
        LoginInfo info;
        const int result = SysDao().CheckLogin(name, password, info);
        if (out)
            *out = info;
        return result;
    }

    static EmployeeInfo employee(const QString &name)
    {
        EmployeeInfo e;
        e.EmployeeName = name;
        e.Salary = 3000;
        EmployeeDao().AddEmployee(e);
        return e;
    }

    static AdminInfo admin(const QString &name, const QString &loginName, const std::optional<QString> &password)
    {
        AdminInfo a;
        a.UserName = name;
        a.LoginName = loginName;
        // The password is optional, so a test can store an absent password as distinct from an
        // empty one.
        a.LoginPass = password;
        SysDao().AddAdmin(a);
        return a;
    }

    static EmployeeAuthInfo employeeLogin(const EmployeeInfo &e, const QString &loginName,
                                          const std::optional<QString> &password, int groupId)
    {
        EmployeeAuthInfo info;
        info.EmployeeId = e.Id;
        info.EmployeeName = e.EmployeeName;
        info.LoginName = loginName;
        info.LoginPass = password;
        info.GroupId = groupId;
        SysDao().AddEmployeeLogin(info);
        return info;
    }

    std::unique_ptr<TestDatabase> m_db;
};

// Runs the suite on both engines and names each instance after its engine, via
// TestDatabase::EngineName.
#define LUMORA_STAFF_ENGINES(suite)                                                                                    \
    INSTANTIATE_TEST_SUITE_P(Engines, suite,                                                                           \
                             ::testing::Values(SqlDialect::Engine::SQLite, SqlDialect::Engine::PostgreSQL),           \
                             [](const auto &info) { return TestDatabase::EngineName(info.param).toStdString(); })

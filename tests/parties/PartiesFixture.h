#pragma once

#include "BaseDao.h"
#include "ClientDao.h"
#include "CommonInfo.h"
#include "MessageSeam.h"
#include "SupplierDao.h"
#include "TestDatabase.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <gtest/gtest.h>
#include <memory>

// A fresh database per test on each engine and the recording message seam.
// Code Ids of the delivered lists: sources 1..5 (淘宝网, 拍拍网, 实体店,
// 朋友介绍, 其他来源), client levels 11..14, supplier levels 15..18.
class PartiesTest : public ::testing::TestWithParam<SqlDialect::Engine>
{
protected:
    void SetUp() override
    {
        LUMORA_SKIP_WITHOUT_ENGINE(GetParam());
        m_db = std::make_unique<TestDatabase>(GetParam());
        auto seam = std::make_unique<RecordingMessageSeam>();
        m_seam = seam.get();
        m_previousSeam = MessageSeam::Install(std::move(seam));
    }
    void TearDown() override
    {
        CommonInfo::Destroy();
        if (m_previousSeam)
            MessageSeam::Install(std::move(m_previousSeam));
        m_db.reset();
    }

    static int addClient(const QString &name, int source = 1, int level = 11, const QString &email = QString())
    {
        ClientInfo c;
        c.ClientName = name;
        c.ClientType = source;
        c.ClientLevel = level;
        c.EMail = email;
        ClientDao dao;
        return dao.AddClient(c);
    }
    static int addSupplier(const QString &name, int source = 1, int level = 15, const QString &email = QString())
    {
        SupplierInfo s;
        s.SupplierName = name;
        s.SupplierType = source;
        s.SupplierLevel = level;
        s.EMail = email;
        SupplierDao dao;
        return dao.AddSupplier(s);
    }

    // Rows of a statement, each row's columns joined by "|".
    static QStringList rows(const QString &sql)
    {
        BaseDao dao;
        DbRows q = dao.Select(sql);
        QStringList out;
        while (q.next()) {
            QStringList cols;
            for (int i = 0; i < q.record().count(); ++i)
                cols << q.value(i).toString();
            out << cols.join(QLatin1Char('|'));
        }
        return out;
    }
    // The first column of every row.
    static QStringList names(const QString &sql)
    {
        QStringList out;
        for (const QString &row : rows(sql))
            out << row.section(QLatin1Char('|'), 0, 0);
        return out;
    }

    QStringList takeMessages()
    {
        QStringList m = m_seam->messages;
        m_seam->messages.clear();
        return m;
    }

    std::unique_ptr<TestDatabase> m_db;
    RecordingMessageSeam *m_seam = nullptr;
    std::unique_ptr<MessageSeam> m_previousSeam;
};

#define LUMORA_PARTIES_ENGINES(suite)                                                                        \
    INSTANTIATE_TEST_SUITE_P(Engines, suite,                                                                 \
                             ::testing::Values(SqlDialect::Engine::SQLite, SqlDialect::Engine::PostgreSQL), \
                             [](const auto &info) { return TestDatabase::EngineName(info.param).toStdString(); })

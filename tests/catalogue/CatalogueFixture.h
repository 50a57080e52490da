/*
 * Gives each catalogue test a fresh database on the engine it is run with, a recording message
 * seam, and helpers that read rows back or store raw rows. SetUp installs the recording seam and
 * keeps the one it replaces. TearDown clears the statement hook, destroys CommonInfo, puts the
 * previous seam back and only then drops the database. The macro runs a derived suite once on
 * SQLite and once on PostgreSQL, naming each instance after its engine.
 */
#pragma once

#include "BaseDao.h"
#include "CommonInfo.h"
#include "DBMgr.h"
#include "MessageSeam.h"
#include "ProductTree.h"
#include "TestDatabase.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <gtest/gtest.h>
#include <memory>

// A fresh database per test on each engine, the recording message seam, and
// the session's master tree loaded as the login does.
class CatalogueTest : public ::testing::TestWithParam<SqlDialect::Engine>
{
protected:
    void SetUp() override
    {
        // A derived SetUp must check IsSkipped() before using the database or the seam.
        LUMORA_SKIP_WITHOUT_ENGINE(GetParam());
        m_db = std::make_unique<TestDatabase>(GetParam());
        auto seam = std::make_unique<RecordingMessageSeam>();
        m_seam = seam.get();
        // Ownership of the seam moves to MessageSeam; m_seam stays usable only while that seam is
        // installed. The seam handed back is kept so TearDown can restore it.
        m_previousSeam = MessageSeam::Install(std::move(seam));
    }
    void TearDown() override
    {
        BaseDao::SetStatementHook({});
        CommonInfo::Destroy();
        // Left alone when no previous seam was handed back, so the recording seam stays installed.
        if (m_previousSeam)
            MessageSeam::Install(std::move(m_previousSeam));
        m_db.reset();
    }

    QString scalar(const QString &sql)
    {
        BaseDao dao;
        DbRows q = dao.Select(sql);
        // The "<no row>" marker tells an empty result apart from a row whose value is an empty
        // string.
        return q.next() ? q.value(0).toString() : QStringLiteral("<no row>");
    }

    // Rows of a statement, each row's columns joined by "|".
    QStringList rows(const QString &sql)
    {
        BaseDao dao;
        DbRows q = dao.Select(sql);
        QStringList out;
        while (q.next()) {
            QStringList cols;
            // Every column of the row is taken, so a "select *" compares whole rows.
            for (int i = 0; i < q.record().count(); ++i)
                cols << q.value(i).toString();
            out << cols.join(QLatin1Char('|'));
        }
        return out;
    }

    // Stores a node row as another program version or computer would have.
    void storeNode(const QString &code, const QString &parent, bool category, int codeInt, int index,
                   const QString &name = QString())
    {
        BaseDao dao;
        // Name and full name fall back to the code when no name is given, and SortFlg is 1 for a
        // category. Rows stored this way bypass ProductTree, so the tests call
        // ProductTree::ReloadMaster before a window reads them.
        dao.InsertRow("ProductDefine",
                      {"Pdt_Name", "Pdt_FullName", "ParentCode", "PdtCode", "PdtCodeInt", "PdtIndex", "SortFlg",
                       "WebId", "WebUrl", "Rem"},
                      {name.isEmpty() ? code : name, name.isEmpty() ? code : name, parent, code, codeInt, index,
                       category ? 1 : 0, "-999", "", ""});
    }

    void addStock(const QString &code, const QString &style = QString())
    {
        BaseDao dao;
        // Each call stores a count of 3 at price 2.5 under the code and style. Any such row makes
        // the node count as used in stock.
        dao.InsertRow("PdtCount", {"PdtCode", "PdtStyleString", "PdtCount", "PdtPrice"}, {code, style, 3.0, 2.5});
    }

    // Codes of the tree in walk order, children in brackets: P01[P0101,P0102],P02
    static QString shape(const ProductTreeNode *node)
    {
        // The root's own code is never included, and a node without children gives an empty
        // string.
        QStringList parts;
        for (int i = 0; i < node->ChildCount(); ++i) {
            const ProductTreeNode *child = node->Child(i);
            QString part = child->Info.PdtCode;
            if (child->ChildCount() > 0)
                part += QLatin1Char('[') + shape(child) + QLatin1Char(']');
            parts << part;
        }
        return parts.join(QLatin1Char(','));
    }

    static ProductTreeNode *find(const ProductTreeNode *node, const QString &code)
    {
        // Depth-first search in child order that returns the first match. The start node itself is
        // never compared.
        for (int i = 0; i < node->ChildCount(); ++i) {
            ProductTreeNode *child = node->Child(i);
            if (child->Info.PdtCode == code)
                return child;
            if (ProductTreeNode *deeper = find(child, code))
                return deeper;
        }
        return nullptr;
    }

    std::unique_ptr<TestDatabase> m_db;
    RecordingMessageSeam *m_seam = nullptr;
    std::unique_ptr<MessageSeam> m_previousSeam;
};

#define LUMORA_CATALOGUE_ENGINES(Suite)                                                                   \
    INSTANTIATE_TEST_SUITE_P(Engines, Suite,                                                              \
                             ::testing::Values(SqlDialect::Engine::SQLite, SqlDialect::Engine::PostgreSQL), \
                             [](const auto &info) { return TestDatabase::EngineName(info.param).toStdString(); })

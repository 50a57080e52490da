#pragma once

#include "BaseDao.h"
#include "BooksCheck.h"

#include <QList>
#include <QString>

// The findings of a self-check as a table the result grid shows and exports,
// held in a database in memory on a connection of its own.
class FindingsListDao : public BaseDao
{
public:
    using BaseDao::BaseDao;

    // Opens the database in memory under `connectionName` with its empty
    // table (ReleaseConnection closes it). Throws DbError.
    static QSqlDatabase Open(const QString &connectionName);
    // Replaces the rows by `findings`, in their order.
    void Fill(const QList<BooksFinding> &findings);
    // The statement listing them: 问题, 对象, 账上数, 应为, 说明, 处理办法.
    static QString ListSql();
};

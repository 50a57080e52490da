#include "DbRows.h"

#include "DBMgr.h"
#include "DbError.h"

#include <QSqlError>

DbRows::DbRows(QSqlQuery query, QString sql, QSqlDatabase db)
    : m_query(std::move(query)), m_sql(std::move(sql)), m_db(std::move(db))
{
}

bool DbRows::next()
{
    if (m_query.next())
        return true;
    // The drivers answer a failed fetch with false, like the end of the rows;
    // only the error tells them apart.
    const QSqlError error = m_query.lastError();
    if (error.type() != QSqlError::NoError)
        throw StatementFailure(m_db, error, m_sql);
    return false;
}

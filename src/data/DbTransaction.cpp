#include "DbTransaction.h"

#include "SqlDialect.h"

DbTransaction::DbTransaction(QSqlDatabase db) : m_db(db)
{
    SqlDialect::For(m_db).beginWrite(m_db);
    m_open = true;
}

DbTransaction::~DbTransaction()
{
    if (m_open)
        SqlDialect::For(m_db).rollback(m_db);
}

void DbTransaction::Commit()
{
    if (!m_open)
        return;
    m_open = false;
    try {
        SqlDialect::For(m_db).commit(m_db);
    } catch (...) {
        SqlDialect::For(m_db).rollback(m_db);
        throw;
    }
}

#include "DbTransaction.h"

#include "DBMgr.h"
#include "SqlDialect.h"

DbTransaction::DbTransaction(QSqlDatabase db) : m_db(db)
{
    SqlDialect::For(m_db).beginWrite(m_db);
    m_open = true;
    NoteTransaction(m_db, true);
}

DbTransaction::~DbTransaction()
{
    if (m_open) {
        NoteTransaction(m_db, false);
        SqlDialect::For(m_db).rollback(m_db);
    }
}

void DbTransaction::Commit()
{
    if (!m_open)
        return;
    m_open = false;
    NoteTransaction(m_db, false);
    try {
        SqlDialect::For(m_db).commit(m_db);
    } catch (...) {
        SqlDialect::For(m_db).rollback(m_db);
        throw;
    }
}

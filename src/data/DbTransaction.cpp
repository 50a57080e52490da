#include "DbTransaction.h"

#include "DBMgr.h"
#include "DbError.h"
#include "SqlDialect.h"

DbTransaction::DbTransaction(QSqlDatabase db) : m_db(db)
{
    m_joined = OpenTransactions(m_db) > 0;
    if (!m_joined)
        SqlDialect::For(m_db).beginWrite(m_db);
    m_open = true;
    NoteTransaction(m_db, true);
}

DbTransaction::~DbTransaction()
{
    if (!m_open)
        return;
    if (m_joined) {
        SpoilTransaction(m_db);
        NoteTransaction(m_db, false);
        return;
    }
    NoteTransaction(m_db, false);
    SqlDialect::For(m_db).rollback(m_db);
}

void DbTransaction::Commit()
{
    if (!m_open)
        return;
    m_open = false;
    if (m_joined) {
        NoteTransaction(m_db, false);
        return;
    }
    if (TransactionSpoiled(m_db)) {
        NoteTransaction(m_db, false);
        SqlDialect::For(m_db).rollback(m_db);
        throw DbError(QStringLiteral("批量保存中有一项未能保存，整批已撤销"), QStringLiteral("COMMIT"));
    }
    NoteTransaction(m_db, false);
    try {
        SqlDialect::For(m_db).commit(m_db);
    } catch (...) {
        SqlDialect::For(m_db).rollback(m_db);
        throw;
    }
}

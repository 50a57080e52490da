#include "DBMgr.h"

DBMgr &DBMgr::GetInstance()
{
    static DBMgr instance;
    return instance;
}

DBMgr::~DBMgr()
{
    Reset();
}

void DBMgr::SetConnection(const QSqlDatabase &db)
{
    if (!db.isValid() || db.connectionName() == m_connectionName)
        return;
    Reset();
    m_connectionName = db.connectionName();
}

QSqlDatabase DBMgr::GetConnection() const
{
    if (m_connectionName.isEmpty())
        return QSqlDatabase();
    return QSqlDatabase::database(m_connectionName, false);
}

bool DBMgr::HasConnection() const
{
    return !m_connectionName.isEmpty() && QSqlDatabase::contains(m_connectionName);
}

void DBMgr::Reset()
{
    if (m_connectionName.isEmpty())
        return;
    const QString name = m_connectionName;
    m_connectionName.clear();
    ReleaseConnection(name);
}

void ReleaseConnection(const QString &name)
{
    if (!QSqlDatabase::contains(name))
        return;
    {
        QSqlDatabase db = QSqlDatabase::database(name, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

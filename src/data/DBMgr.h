#pragma once

#include <QSqlDatabase>
#include <QString>

// Process-wide holder of the one shared connection. It owns the connection:
// replacing it or calling Reset closes the old one and removes it from Qt's
// registry. Before start-up has set a connection, GetConnection returns an
// invalid database on which every statement fails.
class DBMgr
{
public:
    static DBMgr &GetInstance();

    // Takes ownership of `db` (a named connection). Setting the connection
    // already held changes nothing; an invalid database changes nothing.
    void SetConnection(const QSqlDatabase &db);
    QSqlDatabase GetConnection() const;
    bool HasConnection() const;
    // Closes and releases the held connection.
    void Reset();

private:
    DBMgr() = default;
    ~DBMgr();
    DBMgr(const DBMgr &) = delete;
    DBMgr &operator=(const DBMgr &) = delete;

    QString m_connectionName;
};

// Closes `name` and removes it from Qt's registry once no copy is left here.
void ReleaseConnection(const QString &name);

#include "DBMgr.h"

#include "BaseDao.h"
#include "DbConnector.h"

#include <QHash>
#include <QSet>
#include <QSqlError>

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

namespace {

// What the data layer knows of each connection beyond Qt: whether the server
// dropped it, and how many transactions are open on it.
struct ConnectionWatch
{
    QSet<QString> lost;
    QHash<QString, int> transactions;
    QSet<QString> spoiled;
};

ConnectionWatch &watch()
{
    static ConnectionWatch w;
    return w;
}

QString busyText()
{
    return QStringLiteral("另一台电脑正在保存，请稍后再试");
}

QString lostText(const QString &detail)
{
    QString text = QStringLiteral("与数据库服务器的连接已断开，本次操作没有完成。请再操作一次，程序会重新连接服务器。");
    if (!detail.isEmpty())
        text += QStringLiteral("\n(") + detail.trimmed() + QLatin1Char(')');
    return text;
}

DbError::Kind classify(const QSqlDatabase &db, const QSqlError &error)
{
    const QString code = error.nativeErrorCode();
    if (db.driverName() == QLatin1String("QSQLITE")) {
        bool ok = false;
        const int primary = code.toInt(&ok) & 0xff;
        // SQLITE_BUSY after the busy time-out, SQLITE_LOCKED
        return ok && (primary == 5 || primary == 6) ? DbError::Kind::Busy : DbError::Kind::Other;
    }
    // lock_timeout ran out; a deadlock (the server rolled one side back)
    if (code == QLatin1String("55P03") || code == QLatin1String("40P01"))
        return DbError::Kind::Busy;
    // Connection exceptions, the server shutting down or ending the session
    // (an administrator, a restart, idle in a transaction or idle too long).
    if (code.startsWith(QLatin1String("08")) || code == QLatin1String("57P01")
        || code == QLatin1String("57P02") || code == QLatin1String("57P03")
        || code == QLatin1String("25P03") || code == QLatin1String("57P05"))
        return DbError::Kind::ConnectionLost;
    if (code.isEmpty()) {
        // The client library's own words, which carry no state code.
        static const char *const lostSigns[] = {
            "server closed the connection", "no connection to the server", "terminating connection",
            "could not send data", "could not receive data", "connection not open",
            "SSL SYSCALL", "lost synchronization",
        };
        const QString text = error.databaseText() + QLatin1Char(' ') + error.driverText();
        for (const char *sign : lostSigns) {
            if (text.contains(QLatin1String(sign), Qt::CaseInsensitive))
                return DbError::Kind::ConnectionLost;
        }
    }
    return DbError::Kind::Other;
}

} // namespace

DbError StatementFailure(const QSqlDatabase &db, const QSqlError &error, const QString &sql)
{
    switch (classify(db, error)) {
    case DbError::Kind::Busy:
        return DbError(busyText(), sql, DbError::Kind::Busy);
    case DbError::Kind::ConnectionLost:
        watch().lost.insert(db.connectionName());
        return DbError(lostText(error.text()), sql, DbError::Kind::ConnectionLost);
    case DbError::Kind::Other:
        break;
    }
    return DbError(error.text(), sql);
}

void EnsureConnected(QSqlDatabase db)
{
    ConnectionWatch &w = watch();
    const QString name = db.connectionName();
    if (!w.lost.contains(name))
        return;
    if (w.transactions.value(name) > 0)
        throw DbError(lostText(QString()), QString(), DbError::Kind::ConnectionLost);
    DbConnector::Reopen(db);
    w.lost.remove(name);
}

void NoteTransaction(const QSqlDatabase &db, bool open)
{
    int &count = watch().transactions[db.connectionName()];
    count = open ? count + 1 : qMax(0, count - 1);
    if (count == 0)
        watch().spoiled.remove(db.connectionName());
}

int OpenTransactions(const QSqlDatabase &db)
{
    return watch().transactions.value(db.connectionName());
}

void SpoilTransaction(const QSqlDatabase &db)
{
    watch().spoiled.insert(db.connectionName());
}

bool TransactionSpoiled(const QSqlDatabase &db)
{
    return watch().spoiled.contains(db.connectionName());
}

void ReleaseConnection(const QString &name)
{
    watch().lost.remove(name);
    watch().transactions.remove(name);
    watch().spoiled.remove(name);
    ForgetBoundStatements(name);
    if (!QSqlDatabase::contains(name))
        return;
    {
        QSqlDatabase db = QSqlDatabase::database(name, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

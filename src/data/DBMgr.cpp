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

QString readOnlyText(const QSqlDatabase &db)
{
    if (db.driverName() == QLatin1String("QSQLITE"))
        return QStringLiteral("账本是只读的:数据库文件或它所在的文件夹不允许本程序写入,这次的修改没有保存。\n"
                              "请关闭本程序,给当前用户写入数据库文件和它所在文件夹的权限"
                              "(或把数据库文件复制到可以写入的文件夹,再在“数据库设置”中选择它),"
                              "然后重新启动本程序。");
    return QStringLiteral("数据库服务器只允许读取这套账本,不允许用户“%1”写入,这次的修改没有保存。\n"
                          "请服务器的管理员给这个用户写入这个数据库的权限(或在“数据库设置”中换一个可以写入的用户),"
                          "然后重新启动本程序。")
        .arg(db.userName());
}

DbError::Kind classify(const QSqlDatabase &db, const QSqlError &error, const QString &sql)
{
    const QString code = error.nativeErrorCode();
    if (db.driverName() == QLatin1String("QSQLITE")) {
        bool ok = false;
        const int primary = code.toInt(&ok) & 0xff;
        if (!ok)
            return DbError::Kind::Other;
        // SQLITE_BUSY after the busy time-out, SQLITE_LOCKED
        if (primary == 5 || primary == 6)
            return DbError::Kind::Busy;
        // SQLITE_READONLY: a write-protected file, or a folder in which the
        // engine may not make its journal files
        if (primary == 8)
            return DbError::Kind::ReadOnly;
        return DbError::Kind::Other;
    }
    // lock_timeout ran out; a deadlock (the server rolled one side back)
    if (code == QLatin1String("55P03") || code == QLatin1String("40P01"))
        return DbError::Kind::Busy;
    // A read-only session or server (a standby); a login without the right
    // to change the books' tables (refused a read, it is told as it is)
    const bool read = sql.trimmed().startsWith(QLatin1String("select"), Qt::CaseInsensitive);
    if (code == QLatin1String("25006") || (code == QLatin1String("42501") && !read))
        return DbError::Kind::ReadOnly;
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
    switch (classify(db, error, sql)) {
    case DbError::Kind::Busy:
        return DbError(busyText(), sql, DbError::Kind::Busy);
    case DbError::Kind::ConnectionLost:
        watch().lost.insert(db.connectionName());
        return DbError(lostText(error.text()), sql, DbError::Kind::ConnectionLost);
    case DbError::Kind::ReadOnly:
        return DbError(readOnlyText(db), sql, DbError::Kind::ReadOnly, error.text());
    case DbError::Kind::Other:
    case DbError::Kind::Replaced:
        break;
    }
    return DbError(DbError::WithoutStatement(error.text(), sql), sql, DbError::Kind::Other, error.text());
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

#include "DbConnector.h"

#include "DBMgr.h"
#include "DbError.h"
#include "Schema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>
#include <QUuid>

namespace DbConnector {

namespace {

QString sqliteUri(const QString &path, const char *mode)
{
    const QString absolute = QFileInfo(path).absoluteFilePath();
    return QStringLiteral("file:") + QString::fromLatin1(QUrl::toPercentEncoding(absolute, "/"))
        + QStringLiteral("?mode=") + QLatin1String(mode);
}

QSqlDatabase addSqlite(const QString &path, const char *mode, const QString &name)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=10000"));
    db.setDatabaseName(sqliteUri(path, mode));
    return db;
}

QSqlDatabase addPostgres(const DbLocation &loc, const QString &password, const QString &database,
                         const QString &name)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
    db.setHostName(loc.host);
    db.setPort(loc.port);
    db.setDatabaseName(database);
    if (!loc.user.isEmpty())
        db.setUserName(loc.user);
    if (!password.isEmpty())
        db.setPassword(password);
    db.setConnectOptions(QStringLiteral("connect_timeout=10"));
    return db;
}

void exec(QSqlDatabase &db, const QString &sql)
{
    QSqlQuery q(db);
    if (!q.exec(sql))
        throw DbError(q.lastError().text(), sql);
}

[[noreturn]] void fail(const QString &name, const QString &message)
{
    ReleaseConnection(name);
    throw DbError(message);
}

void openOrFail(QSqlDatabase &db, const QString &name)
{
    if (!db.open()) {
        const QString message = db.lastError().text();
        db = QSqlDatabase();
        fail(name, message);
    }
}

void configureSession(QSqlDatabase &db)
{
    if (db.driverName() == QLatin1String("QSQLITE")) {
        // WAL with full sync: a saved entry survives a crash or power loss.
        exec(db, QStringLiteral("PRAGMA journal_mode=WAL"));
        exec(db, QStringLiteral("PRAGMA synchronous=FULL"));
    } else {
        exec(db, QStringLiteral("SET DateStyle = 'ISO, YMD'"));
        exec(db, QStringLiteral("SET standard_conforming_strings = on"));
    }
}

QSqlDatabase verifyAndConfigure(QSqlDatabase &db, const QString &name, const QString &shown)
{
    const int version = Schema::VersionOf(db);
    if (version == 0) {
        db = QSqlDatabase();
        fail(name, QStringLiteral("%1 不是本系统的数据库").arg(shown));
    }
    if (version > Schema::CurrentVersion) {
        db = QSqlDatabase();
        fail(name, QStringLiteral("%1 由较新版本的程序创建,请升级本程序").arg(shown));
    }
    try {
        configureSession(db);
    } catch (const DbError &e) {
        db = QSqlDatabase();
        fail(name, e.Message());
    }
    return db;
}

} // namespace

QSqlDatabase OpenExisting(const DbLocation &location, const QString &password,
                          const QString &connectionName)
{
    ReleaseConnection(connectionName);
    if (location.isServer()) {
        QSqlDatabase db = addPostgres(location, password, location.database, connectionName);
        openOrFail(db, connectionName);
        return verifyAndConfigure(db, connectionName, location.ToString());
    }
    const QFileInfo info(location.path);
    if (location.path.isEmpty() || !info.exists())
        throw DbError(QStringLiteral("数据库文件不存在: %1").arg(QDir::toNativeSeparators(location.path)));
    if (!info.isFile() || !info.isReadable())
        throw DbError(QStringLiteral("无法读取数据库文件: %1").arg(QDir::toNativeSeparators(location.path)));
    QSqlDatabase db = addSqlite(location.path, "rw", connectionName);
    openOrFail(db, connectionName);
    return verifyAndConfigure(db, connectionName, QDir::toNativeSeparators(location.path));
}

QSqlDatabase CreateNew(const DbLocation &location, const QString &password,
                       const QString &connectionName)
{
    ReleaseConnection(connectionName);
    if (location.isServer()) {
        QSqlDatabase db = addPostgres(location, password, location.database, connectionName);
        openOrFail(db, connectionName);
        if (Schema::VersionOf(db) != 0) {
            db = QSqlDatabase();
            fail(connectionName, QStringLiteral("数据库 %1 中已经有本系统的数据").arg(location.ToString()));
        }
        try {
            Schema::Create(db);
        } catch (const DbError &e) {
            db = QSqlDatabase();
            fail(connectionName, e.Message());
        }
        db = QSqlDatabase();
        return OpenExisting(location, password, connectionName);
    }

    const QString path = QFileInfo(location.path).absoluteFilePath();
    if (QFileInfo::exists(path))
        throw DbError(QStringLiteral("文件已存在: %1").arg(QDir::toNativeSeparators(path)));
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        throw DbError(QStringLiteral("无法创建文件夹: %1")
                          .arg(QDir::toNativeSeparators(QFileInfo(path).absolutePath())));
    const QString temp = path + QStringLiteral(".creating");
    QFile::remove(temp);
    const QString tempName = QStringLiteral("lumora-create-") + QUuid::createUuid().toString(QUuid::Id128);
    QString error;
    {
        QSqlDatabase db = addSqlite(temp, "rwc", tempName);
        if (!db.open()) {
            error = db.lastError().text();
        } else {
            try {
                Schema::Create(db);
            } catch (const DbError &e) {
                error = e.Message();
            }
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(tempName);
    if (error.isEmpty() && !QFile::rename(temp, path))
        error = QStringLiteral("无法写入数据库文件: %1").arg(QDir::toNativeSeparators(path));
    if (!error.isEmpty()) {
        QFile::remove(temp);
        throw DbError(error);
    }
    return OpenExisting(DbLocation::File(path), password, connectionName);
}

namespace {
void runOnServer(const DbLocation &location, const QString &password,
                 const QString &maintenanceDatabase, const QString &sql)
{
    const QString name = QStringLiteral("lumora-admin-") + QUuid::createUuid().toString(QUuid::Id128);
    QString error;
    {
        QSqlDatabase db = addPostgres(location, password, maintenanceDatabase, name);
        if (!db.open()) {
            error = db.lastError().text();
        } else {
            QSqlQuery q(db);
            if (!q.exec(sql))
                error = q.lastError().text();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    if (!error.isEmpty())
        throw DbError(error, sql);
}

QString quotedIdentifier(const QString &name)
{
    QString doubled = name;
    doubled.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + doubled + QLatin1Char('"');
}
} // namespace

void CreateServerDatabase(const DbLocation &location, const QString &password,
                          const QString &maintenanceDatabase)
{
    runOnServer(location, password, maintenanceDatabase,
                QStringLiteral("CREATE DATABASE %1 ENCODING 'UTF8' LC_COLLATE 'C' LC_CTYPE 'C' "
                               "TEMPLATE template0")
                    .arg(quotedIdentifier(location.database)));
}

void DropServerDatabase(const DbLocation &location, const QString &password,
                        const QString &maintenanceDatabase)
{
    runOnServer(location, password, maintenanceDatabase,
                QStringLiteral("DROP DATABASE IF EXISTS %1").arg(quotedIdentifier(location.database)));
}

} // namespace DbConnector

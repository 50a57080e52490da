/*
 * Keeps a self-check's findings in a SQLite table in memory, so that the result grid can show and
 * export them with an ordinary query. Open creates the connection and its table, Fill replaces the
 * rows inside one transaction, and ListSql reads them back under Chinese headings in the order of
 * Seq.
 */
#include "FindingsListDao.h"

#include "DbError.h"
#include "DbTransaction.h"

#include <QSqlDatabase>

QSqlDatabase FindingsListDao::Open(const QString &connectionName)
{
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName);
        db.setDatabaseName(QStringLiteral(":memory:"));
        if (!db.open())
            throw DbError(QStringLiteral("无法列出自检结果"));
        FindingsListDao(db).ExecSql(QStringLiteral("create table Findings (Seq integer primary key, Kind text, "
                                                   "Object text, Found text, Expected text, Meaning text, Advice text)"));
    }
    return QSqlDatabase::database(connectionName, false);
}

void FindingsListDao::Fill(const QList<BooksFinding> &findings)
{
    Operation fill{QStringLiteral("自检结果"), QString()};
    fill.Logged = false;
    DbTransaction tx(GetConnection(), fill);
    ExecSql(QStringLiteral("delete from Findings"));
    const QStringList fields{QStringLiteral("Seq"),   QStringLiteral("Kind"),     QStringLiteral("Object"),
                             QStringLiteral("Found"), QStringLiteral("Expected"), QStringLiteral("Meaning"),
                             QStringLiteral("Advice")};
    int seq = 0;
    for (const BooksFinding &f : findings) {
        // Figures become text with two decimals, e.g. 12.5 becomes "12.50"; a finding without
        // figures leaves both Found and Expected empty.
        const auto figure = [&f](double value) {
            return f.hasFigures ? QString::number(value, 'f', 2) : QString();
        };
        InsertRow(QStringLiteral("Findings"), fields,
                  {++seq, BooksFinding::KindName(f.kind), f.object, figure(f.found), figure(f.expected), f.meaning,
                   f.advice});
    }
    tx.Commit();
}

QString FindingsListDao::ListSql()
{
    return QStringLiteral("select Kind as 问题, Object as 对象, Found as 账上数, Expected as 应为, "
                          "Meaning as 说明, Advice as 处理办法 from Findings order by Seq");
}

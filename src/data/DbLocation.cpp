#include "DbLocation.h"

#include <QDir>
#include <QUrl>

DbLocation DbLocation::Parse(const QString &dataPath)
{
    const QString text = dataPath.trimmed();
    if (text.startsWith(QLatin1String("postgresql://")) || text.startsWith(QLatin1String("postgres://"))) {
        const QUrl url(text);
        DbLocation loc;
        loc.kind = Kind::PostgreSQL;
        loc.host = url.host().isEmpty() ? QStringLiteral("127.0.0.1") : url.host();
        loc.port = url.port(5432);
        loc.user = url.userName();
        // Drops the leading slash, so the path "/books" names the database "books".
        loc.database = url.path().mid(1);
        return loc;
    }
    return File(text);
}

DbLocation DbLocation::File(const QString &path)
{
    DbLocation loc;
    // The file path is kept with forward slashes, whatever the platform wrote.
    loc.path = QDir::fromNativeSeparators(path);
    return loc;
}

QString DbLocation::ToString() const
{
    if (kind == Kind::SQLiteFile)
        return path;
    QString s = QStringLiteral("postgresql://");
    if (!user.isEmpty())
        s += user + QLatin1Char('@');
    return s + host + QLatin1Char(':') + QString::number(port) + QLatin1Char('/') + database;
}

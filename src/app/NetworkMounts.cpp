/*
 * Finds the file system under a path by parsing the mount-table text passed in, then checks that
 * type against a fixed list of network file systems. Each line is split on blanks, and its mount
 * point is unescaped and stripped of trailing slashes. The longest mount point that holds the path
 * wins.
 */
#include "NetworkMounts.h"

#include <QStringList>

namespace NetworkMounts {

namespace {
// The table writes a blank, tab, newline and backslash in a name as a
// backslash and three octal digits.
QString unescape(const QString &field)
{
    QString out;
    out.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        // Example: "My\040Books" reads as "My Books", since octal 040 is 32, a blank. When the
        // three characters after a backslash are not octal digits, the backslash is kept as
        // written.
        if (field[i] == QLatin1Char('\\') && i + 3 < field.size()) {
            bool ok = false;
            const int code = field.mid(i + 1, 3).toInt(&ok, 8);
            if (ok) {
                out += QChar(code);
                i += 3;
                continue;
            }
        }
        out += field[i];
    }
    return out;
}

bool holds(const QString &mountPoint, const QString &path)
{
    // The root holds every absolute path.
    if (mountPoint == QLatin1String("/"))
        return path.startsWith(QLatin1Char('/'));
    // The character after the prefix must be '/', so /mnt/share holds /mnt/share/a.db but not
    // /mnt/shared/a.db.
    return path == mountPoint
        || (path.startsWith(mountPoint) && path.at(mountPoint.size()) == QLatin1Char('/'));
}
} // namespace

QString FileSystemOf(const QString &mountTable, const QString &path)
{
    QString best;
    qsizetype bestLength = -1;
    const QStringList lines = mountTable.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString &line : lines) {
        const QStringList fields = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // A line with fewer than three fields has no type and is skipped. Only the mount point is
        // unescaped; the type is taken as written.
        if (fields.size() < 3)
            continue;
        QString mountPoint = unescape(fields[1]);
        // "/mnt/share/" compares as "/mnt/share", while "/" stays as it is.
        while (mountPoint.size() > 1 && mountPoint.endsWith(QLatin1Char('/')))
            mountPoint.chop(1);
        // A later line for the same mount point covers the earlier one.
        if (holds(mountPoint, path) && mountPoint.size() >= bestLength) {
            // Example: with lines for "/" as ext4 and "/mnt/share" as cifs, path
            // /mnt/share/books.db matches "/" (length 1) first. "/mnt/share" (length 10) then
            // replaces it, giving cifs.
            best = fields[2];
            bestLength = mountPoint.size();
        }
    }
    return best;
}

bool IsNetworkType(const QString &type)
{
    static const QStringList network = {
        QStringLiteral("nfs"),         QStringLiteral("nfs4"),          QStringLiteral("cifs"),
        QStringLiteral("smb3"),        QStringLiteral("smbfs"),         QStringLiteral("smb"),
        QStringLiteral("ncpfs"),       QStringLiteral("afs"),           QStringLiteral("coda"),
        QStringLiteral("9p"),          QStringLiteral("ceph"),          QStringLiteral("glusterfs"),
        QStringLiteral("lustre"),      QStringLiteral("davfs"),         QStringLiteral("sshfs"),
        QStringLiteral("fuse.sshfs"),  QStringLiteral("fuse.glusterfs"), QStringLiteral("fuse.ceph"),
        QStringLiteral("fuse.davfs"),  QStringLiteral("fuse.rclone"),   QStringLiteral("fuse.gvfsd-fuse"),
        QStringLiteral("fuse.s3fs"),   QStringLiteral("fuse.smbnetfs"),
    };
    // The type is trimmed and lowered first, so "NFS4" counts; an empty type is not in the list.
    return network.contains(type.trimmed().toLower());
}

QString NetworkTypeOf(const QString &mountTable, const QString &path)
{
    const QString type = FileSystemOf(mountTable, path);
    // Empty both when the path lies on a local file system and when no mount holds it.
    return IsNetworkType(type) ? type : QString();
}

} // namespace NetworkMounts

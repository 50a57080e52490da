#include "IniFile.h"

#include "OwnerOnlyFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringList>

namespace IniFile {

namespace {
// The file's lines; none when it cannot be read (`readable` tells which:
// a missing file counts as readable and empty).
QStringList readLines(const QString &path, bool *readable = nullptr)
{
    QFile file(path);
    if (readable)
        *readable = true;
    if (!file.open(QIODevice::ReadOnly)) {
        if (readable)
            *readable = !file.exists();
        return {};
    }
    QString text = QString::fromUtf8(file.readAll());
    if (text.startsWith(QChar(0xfeff)))
        text.remove(0, 1);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QStringList lines = text.split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

bool isSection(const QString &line, QString *name)
{
    const QString t = line.trimmed();
    if (t.size() < 2 || !t.startsWith(QLatin1Char('[')) || !t.endsWith(QLatin1Char(']')))
        return false;
    *name = t.mid(1, t.size() - 2).trimmed();
    return true;
}

// Index of the line holding `key` in `section`, or -1. `sectionEnd` receives
// the index after the section's last line, or -1 when the section is missing.
qsizetype findKey(const QStringList &lines, const QString &section, const QString &key,
                  qsizetype *sectionEnd)
{
    bool inSection = false;
    qsizetype found = -1;
    *sectionEnd = -1;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QString name;
        if (isSection(lines[i], &name)) {
            if (inSection && *sectionEnd < 0)
                *sectionEnd = i;
            inSection = name.compare(section, Qt::CaseInsensitive) == 0;
            if (inSection)
                *sectionEnd = -1;
            continue;
        }
        if (!inSection)
            continue;
        const qsizetype eq = lines[i].indexOf(QLatin1Char('='));
        if (eq > 0 && lines[i].left(eq).trimmed().compare(key, Qt::CaseInsensitive) == 0 && found < 0)
            found = i;
    }
    if (inSection)
        *sectionEnd = lines.size();
    return found;
}
} // namespace

QString Read(const QString &path, const QString &section, const QString &key,
             const QString &fallback)
{
    const QStringList lines = readLines(path);
    qsizetype sectionEnd = -1;
    const qsizetype i = findKey(lines, section, key, &sectionEnd);
    if (i < 0)
        return fallback;
    return lines[i].mid(lines[i].indexOf(QLatin1Char('=')) + 1).trimmed();
}

namespace {
[[noreturn]] void fail(const QString &path, const QString &why)
{
    throw WriteError(QStringLiteral("无法写入配置文件 %1: %2").arg(QDir::toNativeSeparators(path), why).toStdString());
}

// Replaces the file by `lines`, readable by the user only.
void save(const QString &path, const QStringList &lines)
{
    OwnerOnlyFile::MakeFolder(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        fail(path, file.errorString());
    // It may hold a remembered login: the user's alone, new or rewritten.
    if (!file.setPermissions(OwnerOnlyFile::Permissions))
        fail(path, file.errorString());
    file.write((lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
    if (!file.commit())
        fail(path, file.errorString());
}
} // namespace

void Write(const QString &path, const QString &section, const QString &key, const QString &value)
{
    const auto fail = [&path](const QString &why) { IniFile::fail(path, why); };
    // A line break would start a line of its own, even a section.
    if (key.contains(QLatin1Char('\n')) || key.contains(QLatin1Char('\r')) || value.contains(QLatin1Char('\n'))
        || value.contains(QLatin1Char('\r')))
        fail(QStringLiteral("值中含有换行符"));
    bool readable = true;
    QStringList lines = readLines(path, &readable);
    // Rewriting a file that cannot be read would drop every other key.
    if (!readable)
        fail(QStringLiteral("文件无法读取"));
    qsizetype sectionEnd = -1;
    const qsizetype i = findKey(lines, section, key, &sectionEnd);
    const QString line = key + QLatin1Char('=') + value;
    if (i >= 0) {
        lines[i] = line;
    } else if (sectionEnd >= 0) {
        qsizetype at = sectionEnd;
        while (at > 0 && lines[at - 1].trimmed().isEmpty())
            --at;
        lines.insert(at, line);
    } else {
        if (!lines.isEmpty() && !lines.last().trimmed().isEmpty())
            lines << QString();
        lines << QLatin1Char('[') + section + QLatin1Char(']') << line;
    }

    save(path, lines);
}

void Remove(const QString &path, const QString &section, const QString &key)
{
    bool readable = true;
    QStringList lines = readLines(path, &readable);
    if (!readable)
        fail(path, QStringLiteral("文件无法读取"));
    bool removed = false;
    for (;;) {
        qsizetype sectionEnd = -1;
        const qsizetype i = findKey(lines, section, key, &sectionEnd);
        if (i < 0)
            break;
        lines.removeAt(i);
        removed = true;
    }
    if (removed)
        save(path, lines);
}

} // namespace IniFile

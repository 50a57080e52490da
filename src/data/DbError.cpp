/*
 * Builds the data layer's exception and strips, from an engine's error text, the lines that repeat
 * the failed statement, so the rest can be logged or shown without the SQL.
 */
#include "DbError.h"

#include <QStringList>

DbError::DbError(const QString &message, const QString &sql, Kind kind, const QString &detail)
    : std::runtime_error(message.toStdString()), m_message(message), m_sql(sql), m_kind(kind), m_detail(detail)
{
}

QString DbError::WithoutStatement(const QString &engineText, const QString &sql)
{
    // Whitespace is collapsed so a line quoted from a statement written over several lines still
    // matches.
    const QString statement = sql.simplified();
    QStringList kept;
    // True while the loop is inside a quoted block that a marker line opened.
    bool echo = false;
    for (const QString &line : engineText.split(QLatin1Char('\n'))) {
        const QString trimmed = line.trimmed();
        // PostgreSQL quotes the statement after these, on one or more lines,
        // and marks the place of the fault under it with a caret.
        if (trimmed.startsWith(QLatin1String("LINE ")) || trimmed.startsWith(QLatin1String("QUERY:"))
            || trimmed.startsWith(QLatin1String("STATEMENT:"))) {
            echo = true;
            continue;
        }
        // After a marker, blank lines, a lone caret and lines that start with a space count as
        // part of the quote; the first other line ends it.
        if (echo && (trimmed.isEmpty() || trimmed == QLatin1String("^") || line.startsWith(QLatin1Char(' '))))
            continue;
        echo = false;
        // Only lines over 20 characters are dropped as fragments of the statement, so a short line
        // such as "ERROR" is kept even when the statement happens to contain it.
        if (!statement.isEmpty() && trimmed.size() > 20 && statement.contains(trimmed.simplified()))
            continue;
        QString shown = line;
        // Only the exact, uncollapsed statement text is replaced by an ellipsis.
        if (!statement.isEmpty())
            shown.replace(sql, QStringLiteral("…"));
        kept << shown;
    }
    // The final trim removes blank lines left at either end after lines were dropped.
    return kept.join(QLatin1Char('\n')).trimmed();
}

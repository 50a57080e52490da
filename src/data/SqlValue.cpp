/*
 * Turns program values into SQL text. SqlText makes quoted literals, numbers that do not depend on
 * the locale, ISO dates and times, and escaped LIKE patterns. SqlValue keeps one value's rendered
 * text in an optional, where an empty optional means NULL, and a flag for whole numbers. It hands
 * that text out as a quoted literal, as a value bound to a placeholder, or in the bare form used
 * for hand-built statements.
 */
#include "SqlValue.h"

#include "DbError.h"

#include <cmath>

namespace SqlText {

QString Quote(const QString &text)
{
    QString doubled = text;
    // Each quote is doubled: O'Brien becomes 'O''Brien'.
    doubled.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + doubled + QLatin1Char('\'');
}

QString Number(double value)
{
    // SQLite would keep "inf" or "nan" as text that counts as 0; PostgreSQL as
    // a number. Neither is an amount.
    if (!std::isfinite(value))
        throw DbError(QStringLiteral("数值超出范围: %1").arg(value));
    // -0.0 == 0.0 holds, so this assignment drops the sign that QString::number would print as
    // "-0".
    if (value == 0.0)
        value = 0.0; // turns -0 into 0
    // 'g' with 15 significant digits: 0.1 gives "0.1" and 1e20 gives "1e+20".
    return QString::number(value, 'g', 15);
}

QString Date(const QDate &date)
{
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}

QString Time(const QTime &time)
{
    return time.toString(QStringLiteral("HH:mm:ss"));
}

QString EscapeLike(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        // "50%_a" becomes "50\%\_a".
        if (c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_'))
            out += QLatin1Char('\\');
        out += c;
    }
    return out;
}

} // namespace SqlText

SqlValue::SqlValue(const QString &text) : m_text(text) {}
SqlValue::SqlValue(const char *text) : m_text(QString::fromUtf8(text)) {}
// Only the two integer constructors set m_whole, so only they show bare in Shown().
SqlValue::SqlValue(int value) : m_text(QString::number(value)), m_whole(true) {}
SqlValue::SqlValue(qint64 value) : m_text(QString::number(value)), m_whole(true) {}
SqlValue::SqlValue(double value) : m_text(SqlText::Number(value)) {}
SqlValue::SqlValue(const QDate &date) : m_text(SqlText::Date(date)) {}
SqlValue::SqlValue(const QTime &time) : m_text(SqlText::Time(time)) {}

SqlValue SqlValue::Null()
{
    // The private default constructor leaves m_text empty, which marks NULL.
    return SqlValue();
}

QString SqlValue::Literal() const
{
    return m_text ? SqlText::Quote(*m_text) : QStringLiteral("NULL");
}

QVariant SqlValue::Bound() const
{
    if (!m_text)
        return QVariant(QMetaType::fromType<QString>());
    // An empty text stays a text: the drivers bind a null QString as NULL.
    return QVariant(m_text->isNull() ? QStringLiteral("") : *m_text);
}

QString SqlValue::Shown() const
{
    // SqlValue(5) shows 5, SqlValue(5.0) shows '5', and Null() shows NULL.
    return m_whole && m_text ? *m_text : Literal();
}

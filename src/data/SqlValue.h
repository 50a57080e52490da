#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QTime>
#include <QVariant>
#include <optional>

// How values become SQL text. Every text value goes through Quote, which
// doubles embedded single quotes; numbers never depend on the locale.
namespace SqlText {
// 'text' with every ' doubled.
QString Quote(const QString &text);
// Up to 15 significant digits with '.'; -0 is written as 0. Throws DbError
// for infinity and NaN, which no engine would store as the same number.
QString Number(double value);
// ISO forms: yyyy-MM-dd, HH:mm:ss.
QString Date(const QDate &date);
QString Time(const QTime &time);
// Escapes \ % _ with a backslash, for use with LIKE ... ESCAPE '\'.
QString EscapeLike(const QString &text);
}

// One value handed to a statement builder. Numbers, dates and texts are
// rendered quoted (the builders' documented form); a null value renders NULL.
class SqlValue
{
public:
    SqlValue(const QString &text);
    SqlValue(const char *text);
    SqlValue(int value);
    SqlValue(qint64 value);
    SqlValue(double value);
    SqlValue(const QDate &date);
    SqlValue(const QTime &time);
    static SqlValue Null();

    // The value as it appears inside a statement: 'x' or NULL.
    QString Literal() const;
    // The value bound to a placeholder: the same text the literal quotes (so
    // the engine converts it by the column exactly as it does the literal),
    // or a null.
    QVariant Bound() const;
    // The value as a statement built by hand shows it: whole numbers bare,
    // everything else as Literal().
    QString Shown() const;
    // The value as the user would read it (empty for a null value).
    QString Text() const { return m_text.value_or(QString()); }

private:
    SqlValue() = default;
    std::optional<QString> m_text;
    bool m_whole = false;
};

using SqlValues = QList<SqlValue>;

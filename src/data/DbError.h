#pragma once

#include <QString>
#include <stdexcept>

// Thrown by the data layer when the database rejects a statement or cannot be
// reached. Carries the engine's own message and the statement that failed
// (empty when the failure was not caused by a statement).
class DbError : public std::runtime_error
{
public:
    DbError(const QString &message, const QString &sql = QString());

    const QString &Message() const { return m_message; }
    const QString &Sql() const { return m_sql; }

private:
    QString m_message;
    QString m_sql;
};

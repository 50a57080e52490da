#pragma once

#include <QString>
#include <stdexcept>

// Thrown by the data layer when the database rejects a statement or cannot be
// reached. Carries the engine's own message and the statement that failed
// (empty when the failure was not caused by a statement).
class DbError : public std::runtime_error
{
public:
    // What the user can do about it: wait for another computer's save to end
    // (Busy), or try again once the connection has been opened anew
    // (ConnectionLost). Both carry a message meant for the user as it stands.
    enum class Kind { Other, Busy, ConnectionLost };

    DbError(const QString &message, const QString &sql = QString(), Kind kind = Kind::Other);

    const QString &Message() const { return m_message; }
    const QString &Sql() const { return m_sql; }
    Kind ErrorKind() const { return m_kind; }

private:
    QString m_message;
    QString m_sql;
    Kind m_kind;
};

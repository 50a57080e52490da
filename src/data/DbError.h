#pragma once

#include <QString>
#include <stdexcept>

// Thrown by the data layer when the database rejects a statement or cannot be
// reached. Carries a message that never quotes the statement, the statement
// that failed (empty when the failure was not caused by a statement) and the
// engine's own words in full. The statement and the engine's words are for
// the program's log: a user is shown Message() alone (see ErrorGuard).
class DbError : public std::runtime_error
{
public:
    // What the user can do about it: wait for another computer's save to end
    // (Busy), try again once the connection has been opened anew
    // (ConnectionLost), have the books made writable (ReadOnly), or use the
    // books that replaced these (Replaced). All but Other carry a message
    // meant for the user as it stands.
    enum class Kind { Other, Busy, ConnectionLost, ReadOnly, Replaced };

    DbError(const QString &message, const QString &sql = QString(), Kind kind = Kind::Other,
            const QString &detail = QString());

    const QString &Message() const { return m_message; }
    const QString &Sql() const { return m_sql; }
    Kind ErrorKind() const { return m_kind; }
    // The engine's own words in full (empty when there are none beyond
    // Message()).
    const QString &Detail() const { return m_detail; }

    // The engine's text without the lines in which it repeats the statement
    // (PostgreSQL's "LINE 1: …" with its marker, "QUERY:", "STATEMENT:").
    static QString WithoutStatement(const QString &engineText, const QString &sql = QString());

private:
    QString m_message;
    QString m_sql;
    Kind m_kind;
    QString m_detail;
};

#include "DbError.h"

DbError::DbError(const QString &message, const QString &sql, Kind kind)
    : std::runtime_error(message.toStdString()), m_message(message), m_sql(sql), m_kind(kind)
{
}

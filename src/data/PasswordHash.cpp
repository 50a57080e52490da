#include "PasswordHash.h"

#include <stdexcept>

namespace PasswordHash {
int DefaultIterations() { throw std::logic_error("not yet"); }
QString Hash(const QString &) { throw std::logic_error("not yet"); }
bool Verify(const QString &, const QString &) { throw std::logic_error("not yet"); }
bool IsHashed(const QString &) { throw std::logic_error("not yet"); }
} // namespace PasswordHash

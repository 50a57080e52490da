#pragma once

#include <QByteArray>

// Character-set conversion through iconv.
namespace Iconv {

// Converts `in` from charset `from` to `to`. Strict: returns false on any
// byte sequence that is invalid in `from` or a character `to` cannot hold;
// `out` then holds what was converted before it.
bool Convert(const char *to, const char *from, const QByteArray &in, QByteArray &out);

} // namespace Iconv

#pragma once

#include <QString>

// How login passwords are stored: PBKDF2-HMAC-SHA256 with a random salt of
// its own per stored row and the iteration count kept in the text, as
//   pbkdf2-sha256$<iterations>$<salt, base64>$<hash, base64>
// The password's UTF-8 bytes are hashed exactly as typed (never trimmed). The
// empty password is hashed like any other, so every stored login holds a hash.
namespace PasswordHash {

// The iteration count of new hashes.
int DefaultIterations();

// A new hash of `password` with a fresh salt: two calls never give the same
// text. Throws std::runtime_error when the system's random source fails.
QString Hash(const QString &password);

// True when `stored` is a hash of `password`. A malformed text or one that
// is not in the hash form verifies nothing. The comparison takes the same
// time wherever the hashes differ.
bool Verify(const QString &password, const QString &stored);

// True when `stored` is in the hash form (whether or not it is well formed).
bool IsHashed(const QString &stored);

} // namespace PasswordHash

#pragma once

#include <QString>
#include <stdexcept>

// A small reader and writer of Windows-style ini files in UTF-8. The file is
// opened for every access and nothing is cached. Writing keeps every other
// section, key and line, and replaces the file atomically.
namespace IniFile {

class WriteError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// `fallback` when the file, the section or the key is missing.
QString Read(const QString &path, const QString &section, const QString &key,
             const QString &fallback = QString());
// Throws WriteError when the file cannot be written.
void Write(const QString &path, const QString &section, const QString &key, const QString &value);
// Removes every line of `key` in `section`; the file is left untouched when
// it holds none. Throws WriteError when the file cannot be written.
void Remove(const QString &path, const QString &section, const QString &key);

} // namespace IniFile

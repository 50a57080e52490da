#pragma once

#include <QFileDevice>
#include <QString>

// The files the program creates in its home folder (the ini, the embedded
// database with its journal files, the backups) are readable and writable
// by the user only, and the folders it creates for them can be listed by the
// user only: they hold the books and the remembered login.
namespace OwnerOnlyFile {

// Read and write for the owner, nothing for anyone else (mode 0600).
constexpr QFileDevice::Permissions Permissions = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// Creates `path` as an empty file of mode 0600 (replacing nothing: false
// when it exists already or cannot be created). SQLite takes such a file as
// a new database, and its journal and WAL files follow the database file's
// mode.
bool CreateEmpty(const QString &path);

// Sets mode 0600 on an existing file; false when that fails.
bool Restrict(const QString &path);

// Creates the folder `path` and any missing folder above it; each folder it
// creates is the owner's alone (mode 0700), folders that exist are left as
// they are. True when the folder exists afterwards.
bool MakeFolder(const QString &path);

} // namespace OwnerOnlyFile

#pragma once

#include "DbLocation.h"

#include <QString>
#include <QStringList>

// The test cluster seen as its administrator (the login of LUMORA_TEST_PG),
// for tests that need roles and databases the program itself never makes.
namespace ServerAdmin {

// LUMORA_TEST_PG as a location (its database is the maintenance database).
DbLocation Location();
// A name no other test uses, beginning with `prefix`.
QString UniqueName(const char *prefix);
// Runs the statements in `database` (the maintenance database when empty);
// the rows of the last one, each row's columns joined by '|'. A failing
// statement fails the test.
QStringList Run(const QStringList &statements, const QString &database = QString());
bool DatabaseExists(const QString &database);
// A port of 127.0.0.1 that nothing listens on (the kernel's pick of a free one).
int FreePort();

// Databases and roles a test made, dropped again when it ends.
struct Leftovers
{
    QStringList databases;
    QStringList roles;
    ~Leftovers();
};

} // namespace ServerAdmin

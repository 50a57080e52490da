/*
 * Turns what was typed into the two password boxes into a PasswordEntry, and that entry into the
 * LoginPass to store. "0" is mapped to empty before the boxes are compared, but the raw texts are
 * checked again so a typed "0" can be told apart from an untouched box.
 */
#include "PasswordEntry.h"

namespace {
const QString kZero = QStringLiteral("0");

// "0" in a box stands for the empty password.
QString meant(const QString &box)
{
    return box == kZero ? QString() : box;
}
} // namespace

PasswordEntry PasswordEntry::Read(const QString &first, const QString &second)
{
    const QString a = meant(first);
    const QString b = meant(second);
    if (a != b)
        return {Mismatch, QString()};
    if (!a.isEmpty())
        return {Set, a};
    // For example, "0" and "" both mean empty and are equal, so the result is SetEmpty; "" and ""
    // give Unchanged.
    if (first == kZero || second == kZero)
        return {SetEmpty, QString()};
    return {Unchanged, QString()};
}

std::optional<QString> PasswordEntry::LoginPass() const
{
    switch (kind) {
    case Set:
        return Password;
    case SetEmpty:
        return QString();
    case Unchanged:
    case Mismatch:
        break;
    }
    return std::nullopt;
}

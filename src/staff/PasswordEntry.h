#pragma once

#include <QString>
#include <optional>

// What the two password boxes of a dialog ask for. The texts are taken as
// typed (never trimmed). Each box's "0" first counts as empty; then both must
// be equal:
//  - both truly empty: Unchanged (keep the stored password);
//  - both empty after that with a "0" typed: SetEmpty (the empty password);
//  - both equal and not empty: Set (Password holds it);
//  - otherwise: Mismatch.
struct PasswordEntry
{
    enum Kind { Unchanged, SetEmpty, Set, Mismatch };
    Kind kind = Unchanged;
    QString Password;

    static PasswordEntry Read(const QString &first, const QString &second);

    // The record's LoginPass for this entry: no value for Unchanged (and for
    // Mismatch, which the dialog refuses before), "" for SetEmpty.
    std::optional<QString> LoginPass() const;
};

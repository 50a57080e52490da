#pragma once

#include <QString>

// Texts the program keeps enciphered with the text cipher and deciphers just
// before showing them.
namespace ShippedTexts {

enum class Id {
    ProductTitle,
    MainLabel,
    AboutText,
    LoginChecking,
    LoginFailedStatus,
    LoginBuilding,
    LoginNoSuchUser,
    LoginWrongPassword,
    VersionText,
};

QString Text(Id id);
// The enciphered form as stored in the program.
QString Stored(Id id);

} // namespace ShippedTexts

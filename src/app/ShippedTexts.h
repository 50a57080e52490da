#pragma once

#include <QString>

// Texts the program keeps enciphered with the text cipher and deciphers just
// before showing them.
namespace ShippedTexts {

// The product's one name, and the title it carries in every caption, title
// and picture: "Lumora" and "Lumora 网店进销存与财务管理系统".
QString ProductName();
QString ProductLine();   // what follows the name in the title
QString ProductTitle();

enum class Id {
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

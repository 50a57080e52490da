#pragma once

#include "StyleChoice.h"

#include <QList>
#include <QString>
#include <optional>

// The texts built from a selection of style values. A product without bound
// groups has an empty selection and every text is empty.
namespace StyleTexts {

// The stored style string: "groupId:valueId" per group ("groupId:%" for a
// group without a value), joined by ",". Example: 3:12,5:20.
QString StyleString(const StyleSelection &selection);

// The display name: the chosen values' names joined by one blank; a group
// without a value contributes a single blank. Example: 红色 XL.
QString StyleStringName(const StyleSelection &selection);

// A LIKE pattern over stored style strings: the style string itself with "%"
// for every group without a value, so a value id never matches a longer id
// that merely begins with it (12 never matches 120). Empty when no value is
// chosen at all, which means any style.
QString StylePattern(const StyleSelection &selection);

// Picture file name suffix: "-" + name of each chosen value. Example: -红色-XL.
QString StyleSuffix(const StyleSelection &selection);

// True when every bound group has a chosen value (entry screens save only then).
bool AllChosen(const StyleSelection &selection);

// One part of a stored style string: the group's Id and the value's Id, or
// -1 for a group without a value ("%").
struct StylePart
{
    int GroupId = -1;
    int ValueId = -1;
    bool operator==(const StylePart &) const = default;
};

// How a stored style string is read.
enum class PartReading {
    // Every part must be "groupId:valueId" or "groupId:%".
    Strict,
    // As an edit screen presets a stored choice: empty parts and parts whose
    // group is not a number are passed over, and a value that is not a number
    // reads as no value; never nothing.
    Lenient,
};

// The parts of a stored style string in order; an empty list for the empty
// string; nothing when a strictly read part is not "groupId:valueId" or
// "groupId:%".
std::optional<QList<StylePart>> StyleParts(const QString &styleString,
                                           PartReading reading = PartReading::Strict);

} // namespace StyleTexts

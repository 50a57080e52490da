/*
 * Turns a product's style selection into its stored string, display name, LIKE pattern and picture
 * suffix, and reads a stored string back into group and value ids. Every builder walks the
 * selection in binding order, so the texts line up group by group. StyleParts reads strictly what
 * StyleString writes.
 */
#include "StyleTexts.h"

#include <QStringList>

namespace StyleTexts {

QString StyleString(const StyleSelection &selection)
{
    QStringList parts;
    for (const StyleChoice &c : selection)
        parts << QString::number(c.Group.Id) + QLatin1Char(':')
                + (c.Value ? QString::number(c.Value->Id) : QStringLiteral("%"));
    return parts.join(QLatin1Char(','));
}

QString StyleStringName(const StyleSelection &selection)
{
    QStringList parts;
    for (const StyleChoice &c : selection)
        parts << (c.Value ? c.Value->ItemName : QStringLiteral(" "));
    return parts.join(QLatin1Char(' '));
}

QString StylePattern(const StyleSelection &selection)
{
    for (const StyleChoice &c : selection) {
        if (c.Value)
            return StyleString(selection);
    }
    // This is reached only when no group has a value, so a non-empty selection can still give an
    // empty pattern.
    return QString();
}

QString StyleSuffix(const StyleSelection &selection)
{
    QString suffix;
    for (const StyleChoice &c : selection) {
        if (c.Value)
            suffix += QLatin1Char('-') + c.Value->ItemName;
    }
    return suffix;
}

bool AllChosen(const StyleSelection &selection)
{
    for (const StyleChoice &c : selection) {
        if (!c.Value)
            return false;
    }
    return true;
}

std::optional<QList<StylePart>> StyleParts(const QString &styleString, PartReading reading)
{
    const bool lenient = reading == PartReading::Lenient;
    QList<StylePart> parts;
    if (styleString.isEmpty())
        return parts;
    // Strict reading keeps empty parts so that "3:12,,5:20" yields an empty part; that part fails
    // the checks below and the whole string is refused.
    for (const QString &part : styleString.split(QLatin1Char(','), lenient ? Qt::SkipEmptyParts : Qt::KeepEmptyParts)) {
        // Blanks around a number are passed over only when reading leniently.
        const auto field = [lenient](const QString &text) { return lenient ? text.trimmed() : text; };
        // A part with no colon, or with more than one, gives a pair whose size is not 2. pair[0]
        // always exists because split returns at least one element.
        const QStringList pair = part.split(QLatin1Char(':'));
        const bool wellFormed = pair.size() == 2;
        bool groupOk = false;
        StylePart p;
        p.GroupId = field(pair[0]).toInt(&groupOk);
        bool valueOk = wellFormed && field(pair[1]) == QLatin1String("%");
        if (wellFormed && !valueOk)
            p.ValueId = field(pair[1]).toInt(&valueOk);
        // For example, "3:abc" read leniently gives GroupId 3 and ValueId -1, while strict reading
        // refuses the whole string.
        if (!valueOk)
            p.ValueId = -1;
        if (groupOk && (lenient || valueOk))
            parts << p;
        else if (!lenient)
            return std::nullopt;
    }
    return parts;
}

} // namespace StyleTexts

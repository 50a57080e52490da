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

std::optional<QList<StylePart>> StyleParts(const QString &styleString)
{
    QList<StylePart> parts;
    if (styleString.isEmpty())
        return parts;
    for (const QString &part : styleString.split(QLatin1Char(','))) {
        const QStringList pair = part.split(QLatin1Char(':'));
        if (pair.size() != 2)
            return std::nullopt;
        bool groupOk = false;
        StylePart p;
        p.GroupId = pair[0].toInt(&groupOk);
        bool valueOk = pair[1] == QLatin1String("%");
        if (!valueOk)
            p.ValueId = pair[1].toInt(&valueOk);
        if (!groupOk || !valueOk)
            return std::nullopt;
        parts << p;
    }
    return parts;
}

} // namespace StyleTexts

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

} // namespace StyleTexts

/*
 * Key filters for the kinds of text box and the checks run on a field's finished text. Each filter
 * decides from the current text, the caret and one character only, which lets FilterInsertion
 * replay pasted text through the same filter one character at a time. The checks are plain
 * predicates; GivenButNot applies one only when the field holds more than blanks.
 */
#include "InputChecks.h"

namespace InputChecks {

namespace {
bool isAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool isAsciiLetter(QChar c)
{
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
        || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
}
} // namespace

bool DecimalKeyFilter(const QString &text, int caret, QChar key)
{
    // At most one dot, wherever the caret is.
    if (key == QLatin1Char('.'))
        return !text.contains(QLatin1Char('.'));
    // One minus sign, and only as the first character.
    if (key == QLatin1Char('-'))
        return caret == 0 && !text.contains(QLatin1Char('-'));
    if (!isAsciiDigit(key))
        return false;
    const qsizetype dot = text.indexOf(QLatin1Char('.'));
    // Two decimals at most after the dot: in "3.14" (dot 1, two after it) a digit with the caret
    // after the dot is refused, while one typed before the dot is still taken.
    if (dot >= 0 && caret > dot && text.size() - dot - 1 >= 2)
        return false;
    return true;
}

bool DigitKeyFilter(const QString &, int, QChar key)
{
    return isAsciiDigit(key);
}

bool PhoneKeyFilter(const QString &, int, QChar key)
{
    return isAsciiDigit(key) || key == QLatin1Char('-');
}

bool EmailKeyFilter(const QString &, int, QChar key)
{
    return isAsciiDigit(key) || isAsciiLetter(key) || key == QLatin1Char('_')
        || key == QLatin1Char('-') || key == QLatin1Char('.') || key == QLatin1Char('@')
        || key == QLatin1Char('+');
}

bool HostKeyFilter(const QString &, int, QChar key)
{
    return isAsciiDigit(key) || isAsciiLetter(key) || key == QLatin1Char('_')
        || key == QLatin1Char('-') || key == QLatin1Char('.');
}

QString FilterInsertion(KeyFilter filter, const QString &text, int &caret, const QString &inserted)
{
    QString result = text;
    // The filter sees the text as it grows, so pasting "1.2.3" into an empty box gives "1.23": the
    // second dot is refused and the 3 becomes the second decimal.
    for (QChar c : inserted) {
        if (filter(result, caret, c)) {
            result.insert(caret, c);
            ++caret;
        }
    }
    return result;
}

bool IsNameMissing(const QString &name)
{
    // "0" counts as missing as well as a blank name.
    return name == QLatin1String("0") || name.trimmed().isEmpty();
}

bool BreaksFolderName(const QString &text)
{
    static const QString forbidden = QStringLiteral("\"*/:<>?\\|");
    for (const QChar c : text)
        if (forbidden.contains(c) || c.unicode() < 0x20 || c.unicode() == 0x7f)
            return true;
    return false;
}

bool GivenButNot(const QString &text, bool (*rule)(const QString &))
{
    // Blank text is never put to the rule.
    return !text.trimmed().isEmpty() && !rule(text);
}

bool IsMobileNumber(const QString &text)
{
    if (text.size() != 11)
        return false;
    for (QChar c : text)
        if (!isAsciiDigit(c))
            return false;
    // Eleven ASCII digits, the first 1 and the second 3 to 9: "13800000000" passes, "12000000000"
    // does not.
    return text[0] == QLatin1Char('1') && text[1] >= QLatin1Char('3') && text[1] <= QLatin1Char('9');
}

bool IsEmailAddress(const QString &text)
{
    if (text.isEmpty())
        return false;
    const QChar first = text.front();
    const QChar last = text.back();
    if (first == QLatin1Char('.') || first == QLatin1Char('@') || last == QLatin1Char('.')
        || last == QLatin1Char('@'))
        return false;
    const qsizetype at = text.indexOf(QLatin1Char('@'));
    if (at < 0 || !text.contains(QLatin1Char('.')))
        return false;
    const QString domain = text.mid(at + 1);
    // A second '@' after the first is refused.
    return !domain.contains(QLatin1Char('@')) && domain.contains(QLatin1Char('.'));
}

bool IsPhoneNumber(const QString &text)
{
    // Empty passes, so an optional field left empty is accepted; otherwise no hyphen may stand at
    // either end.
    if (text.isEmpty())
        return true;
    return text.front() != QLatin1Char('-') && text.back() != QLatin1Char('-');
}

bool IsServerAddress(const QString &text)
{
    // As with phone numbers: empty passes, and a dot may not start or end the address.
    if (text.isEmpty())
        return true;
    return text.front() != QLatin1Char('.') && text.back() != QLatin1Char('.');
}

} // namespace InputChecks

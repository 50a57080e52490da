#pragma once

#include <QChar>
#include <QString>

// Key filters decide whether one typed character may enter a text box, given
// the box's text and the caret position. Backspace is always accepted by the
// widgets and is not a character here. FilterInsertion applies a key filter
// to pasted text as if it had been typed one character at a time.
namespace InputChecks {

using KeyFilter = bool (*)(const QString &text, int caret, QChar key);

bool DecimalKeyFilter(const QString &text, int caret, QChar key);
bool DigitKeyFilter(const QString &text, int caret, QChar key);
bool PhoneKeyFilter(const QString &text, int caret, QChar key);
bool EmailKeyFilter(const QString &text, int caret, QChar key);
bool HostKeyFilter(const QString &text, int caret, QChar key);

// Inserts `inserted` at `caret` character by character, dropping every
// character the filter rejects. Returns the new text; `caret` is moved to the
// end of what was inserted.
QString FilterInsertion(KeyFilter filter, const QString &text, int &caret, const QString &inserted);

// A name of an entry that is empty, blank or exactly "0" counts as missing.
bool IsNameMissing(const QString &name);
// True when `text` holds more than blanks and breaks `rule` (an optional
// field is checked only when given; the rule sees the text as typed).
bool GivenButNot(const QString &text, bool (*rule)(const QString &));

// True when `text` cannot stand in a folder's name (a product's code and name
// become the name of its picture folder): it holds one of " * / : < > ? \ |
// or a control character.
bool BreaksFolderName(const QString &text);

bool IsMobileNumber(const QString &text);
bool IsEmailAddress(const QString &text);
bool IsPhoneNumber(const QString &text);
bool IsServerAddress(const QString &text);

} // namespace InputChecks

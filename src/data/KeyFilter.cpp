/*
 * Replays each edit of a line edit through a key filter: validate compares the new text with the
 * last text seen, keeps the shared head and tail, and reinserts only the new characters through
 * FilterInsertion.
 */
#include "KeyFilter.h"

#include <QLineEdit>

KeyFilterValidator::KeyFilterValidator(InputChecks::KeyFilter filter, QLineEdit *edit)
    : QValidator(edit), m_filter(filter), m_last(edit->text())
{
    // m_last follows every change of the text, so the next validate compares against what the box
    // showed last.
    connect(edit, &QLineEdit::textChanged, this, [this](const QString &text) { m_last = text; });
}

QValidator::State KeyFilterValidator::validate(QString &input, int &pos) const
{
    if (input == m_last)
        return Acceptable;
    const QString &prev = m_last;
    // The new characters end at the caret; what follows the caret is the
    // unchanged tail of the previous text.
    qsizetype tail = input.size() - pos;
    // When the text after the caret does not end the previous text, no tail is kept and all
    // changed text counts as new.
    if (tail < 0 || tail > prev.size() || !prev.endsWith(QStringView(input).right(tail)))
        tail = 0;
    const qsizetype headLimit = qMin(prev.size() - tail, qsizetype(pos));
    qsizetype head = 0;
    while (head < headLimit && prev[head] == input[head])
        ++head;
    // With previous "12" and "a" typed at the end: input "12a", pos 3, head 2, tail 0, inserted
    // "a"; the digit filter drops it, leaving "12" with the caret at 2.
    const QString inserted = input.mid(head, pos - head);
    const QString base = prev.left(head) + prev.right(tail);
    int caret = int(head);
    input = InputChecks::FilterInsertion(m_filter, base, caret, inserted);
    pos = caret;
    return Acceptable;
}

void InstallKeyFilter(QLineEdit *edit, InputChecks::KeyFilter filter)
{
    edit->setValidator(new KeyFilterValidator(filter, edit));
}

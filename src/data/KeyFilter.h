#pragma once

#include "InputChecks.h"

#include <QValidator>

class QLineEdit;

// Applies a key filter to a line edit, to typed and to pasted text alike:
// every change is replayed as if its new characters had been typed one by
// one at the caret, and the characters the filter rejects are dropped.
class KeyFilterValidator : public QValidator
{
    Q_OBJECT
public:
    KeyFilterValidator(InputChecks::KeyFilter filter, QLineEdit *edit);

    State validate(QString &input, int &pos) const override;

private:
    InputChecks::KeyFilter m_filter;
    QString m_last;
};

// Installs a KeyFilterValidator owned by `edit`.
void InstallKeyFilter(QLineEdit *edit, InputChecks::KeyFilter filter);

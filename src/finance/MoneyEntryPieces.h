#pragma once

#include "EntryScreenFrm.h"

class QComboBox;

// What the income and expense entries share.
namespace MoneyEntryPieces {

// Two columns of fields across the entry's width.
constexpr EntryScreenFrm::FieldGrid Grid{90, {4, 284, 284}, {180, 180, 180}};
// The code of the chosen type; -1 for none.
int ChosenType(const QComboBox *types);

} // namespace MoneyEntryPieces

/*
 * Reads the chosen type's code from a type list, or -1 when none is chosen.
 */
#include "MoneyEntryPieces.h"

#include "CodeLists.h"

#include <QComboBox>

namespace MoneyEntryPieces {

int ChosenType(const QComboBox *types)
{
    const std::optional<CodeInfo> type = CodeLists::SelectedCode(types);
    return type ? type->Id : -1;
}

} // namespace MoneyEntryPieces

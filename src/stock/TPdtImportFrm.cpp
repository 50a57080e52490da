/*
 * Builds the import entry screen as a StockMovementFrm of MovementKind::Import.
 */
#include "TPdtImportFrm.h"

TPdtImportFrm::TPdtImportFrm(QWidget *parent) : StockMovementFrm(MovementKind::Import, parent)
{
    setObjectName(QStringLiteral("TPdtImportFrm"));
}

/*
 * Builds the transfer-out entry screen as a StockMovementFrm of MovementKind::TransferOut.
 */
#include "TPdtExportFrm.h"

TPdtExportFrm::TPdtExportFrm(QWidget *parent) : StockMovementFrm(MovementKind::TransferOut, parent)
{
    setObjectName(QStringLiteral("TPdtExportFrm"));
}

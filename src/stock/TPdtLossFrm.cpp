/*
 * Builds the loss entry screen as a StockMovementFrm of MovementKind::Loss.
 */
#include "TPdtLossFrm.h"

TPdtLossFrm::TPdtLossFrm(QWidget *parent) : StockMovementFrm(MovementKind::Loss, parent)
{
    setObjectName(QStringLiteral("TPdtLossFrm"));
}

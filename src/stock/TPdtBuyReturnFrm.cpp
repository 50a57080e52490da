/*
 * Builds the supplier-return trade screen and sets its object name.
 */
#include "TPdtBuyReturnFrm.h"

TPdtBuyReturnFrm::TPdtBuyReturnFrm(QWidget *parent) : TradeEntryFrm(TradeKind::SupplierReturn, parent)
{
    setObjectName(QStringLiteral("TPdtBuyReturnFrm"));
}

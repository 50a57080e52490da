/*
 * Builds the client-return entry screen as a TradeEntryFrm of TradeKind::ClientReturn.
 */
#include "TPdtSellReturnFrm.h"

TPdtSellReturnFrm::TPdtSellReturnFrm(QWidget *parent) : TradeEntryFrm(TradeKind::ClientReturn, parent)
{
    setObjectName(QStringLiteral("TPdtSellReturnFrm"));
}

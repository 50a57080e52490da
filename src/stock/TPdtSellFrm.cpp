/*
 * Builds the sale entry screen on TradeEntryFrm and defines its shared ClientEditor hook.
 */
#include "TPdtSellFrm.h"

TradeEntryFrm::EditorHook TPdtSellFrm::ClientEditor;

TPdtSellFrm::TPdtSellFrm(QWidget *parent) : TradeEntryFrm(TradeKind::Sale, parent)
{
    setObjectName(QStringLiteral("TPdtSellFrm"));
}

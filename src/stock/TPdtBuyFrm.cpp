/*
 * Defines the purchase screen's supplier editor hook and names the screen.
 */
#include "TPdtBuyFrm.h"

TradeEntryFrm::EditorHook TPdtBuyFrm::SupplierEditor;

TPdtBuyFrm::TPdtBuyFrm(QWidget *parent) : TradeEntryFrm(TradeKind::Purchase, parent)
{
    setObjectName(QStringLiteral("TPdtBuyFrm"));
}

#pragma once

#include "TradeEntryFrm.h"

// The entry screen "采购数据录入", shown modally from the main window.
class TPdtBuyFrm : public TradeEntryFrm
{
    Q_OBJECT
public:
    explicit TPdtBuyFrm(QWidget *parent = nullptr);

    // Opens the supplier list window (permission 20); the main program sets it. Unset, the
    // button only reloads the list.
    static EditorHook SupplierEditor;

protected:
    EditorHook *PartyEditor() const override { return &SupplierEditor; }
};

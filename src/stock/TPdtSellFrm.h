#pragma once

#include "TradeEntryFrm.h"

// The entry screen "销售数据录入", shown modally from the main window.
class TPdtSellFrm : public TradeEntryFrm
{
    Q_OBJECT
public:
    explicit TPdtSellFrm(QWidget *parent = nullptr);

    // Opens the client list window (permission 18); the main program sets it. Unset, the
    // button only reloads the list.
    static EditorHook ClientEditor;

protected:
    EditorHook *PartyEditor() const override { return &ClientEditor; }
};

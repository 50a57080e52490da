#pragma once

#include "TradeEntryFrm.h"

// The entry screen "采购退货数据录入", shown modally from the main window.
class TPdtBuyReturnFrm : public TradeEntryFrm
{
    Q_OBJECT
public:
    explicit TPdtBuyReturnFrm(QWidget *parent = nullptr);
};

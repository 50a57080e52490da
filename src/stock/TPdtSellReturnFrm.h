#pragma once

#include "TradeEntryFrm.h"

// The entry screen "顾客退货数据录入", shown modally from the main window.
class TPdtSellReturnFrm : public TradeEntryFrm
{
    Q_OBJECT
public:
    explicit TPdtSellReturnFrm(QWidget *parent = nullptr);
};

#pragma once

#include "StockMovementFrm.h"

// The entry screen "库存损耗", shown modally from the main window.
class TPdtLossFrm : public StockMovementFrm
{
    Q_OBJECT
public:
    explicit TPdtLossFrm(QWidget *parent = nullptr);
};

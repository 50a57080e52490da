#pragma once

#include "StockMovementFrm.h"

// The entry screen "库存转出", shown modally from the main window.
class TPdtExportFrm : public StockMovementFrm
{
    Q_OBJECT
public:
    explicit TPdtExportFrm(QWidget *parent = nullptr);
};

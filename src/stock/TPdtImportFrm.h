#pragma once

#include "StockMovementFrm.h"

// The entry screen "库存导入", shown modally from the main window.
class TPdtImportFrm : public StockMovementFrm
{
    Q_OBJECT
public:
    explicit TPdtImportFrm(QWidget *parent = nullptr);
};

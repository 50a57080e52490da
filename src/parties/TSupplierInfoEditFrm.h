#pragma once

#include "GridEditorDialog.h"

// The supplier dialog ("增加供应商" / "修改供应商"): the ten supplier
// fields in the order of the list grid. Confirm applies the supplier entry
// rules and adds the supplier or updates the edited one.
class TSupplierInfoEditFrm : public GridEditorDialog
{
    Q_OBJECT
public:
    explicit TSupplierInfoEditFrm(QWidget *parent = nullptr);

protected:
    QString CheckAndSave(int id) override;
};

#pragma once

#include "GridEditorDialog.h"

// The client dialog ("新增客户信息" / "修改客户信息"): the ten client fields
// in the order of the list grid. Confirm applies the client entry rules and
// adds the client or updates the edited one.
class TClientInfoEditFrm : public GridEditorDialog
{
    Q_OBJECT
public:
    explicit TClientInfoEditFrm(QWidget *parent = nullptr);

protected:
    QString CheckAndSave(int id) override;
};

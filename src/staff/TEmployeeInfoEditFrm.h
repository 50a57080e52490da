#pragma once

#include "GridEditorDialog.h"

// The employee dialog ("增加客服信息" / "修改客服信息"): name, e-mail, MSN,
// QQ, WangWang, mobile number, base salary and remark, in the order of the
// list grid. Confirm applies the employee entry rules and adds the employee
// or updates the edited one; a salary that is not a number is stored as 0.
class TEmployeeInfoEditFrm : public GridEditorDialog
{
    Q_OBJECT
public:
    explicit TEmployeeInfoEditFrm(QWidget *parent = nullptr);

protected:
    QString CheckAndSave(int id) override;
};

#pragma once

#include "GridListWindow.h"

class TEmployeeInfoEditFrm;

// The employee list window ("员工信息维护"): every employee not deleted,
// with the employee dialog for adding and editing. Deleting an employee
// who has a login asks a second time and then removes the login with him;
// answering no to either question deletes nothing.
class TEmployeeEditFrm : public GridListWindow
{
    Q_OBJECT
public:
    // The grid column of the employee's Id.
    static constexpr int KeyColumn = 8;

    explicit TEmployeeEditFrm(QWidget *parent = nullptr);

    TEmployeeInfoEditFrm *EmployeeEditor() const;

protected:
    QString ListSql() const override;
    bool DeleteRecord(int id) override;
};

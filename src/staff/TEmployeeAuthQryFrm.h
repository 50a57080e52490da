#pragma once

#include "GridListWindow.h"

class TEmployeeAuthEditFrm;

// The employee login window ("客服权限维护"): every employee with the name of
// his permission group and his login name (both empty for an employee
// without a login). 修改 (and a double click) opens the login dialog for the
// current row; 删除 takes the login away after a question; the employee
// himself stays. The list is read again when the window opens and after
// every change.
class TEmployeeAuthQryFrm : public GridListWindow
{
    Q_OBJECT
public:
    explicit TEmployeeAuthQryFrm(QWidget *parent = nullptr);

    TEmployeeAuthEditFrm *Editor() const { return m_editor; }

protected:
    QString ListSql() const override;
    bool DeleteRecord(int sysUserId) override;
    void OpenEditor(ResultGrid *grid) override;

private:
    TEmployeeAuthEditFrm *m_editor = nullptr;
};

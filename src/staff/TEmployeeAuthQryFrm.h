#pragma once

#include <QDialog>

class ResultGrid;
class TEmployeeAuthEditFrm;

// The employee login window ("客服权限维护"): every employee with the name of
// his permission group and his login name (both empty for an employee
// without a login). 修改 (and a double click) opens the login dialog for the
// current row; 删除 takes the login away after a question; the employee
// himself stays. The list is read again when the window opens and after
// every change.
class TEmployeeAuthQryFrm : public QDialog
{
    Q_OBJECT
public:
    explicit TEmployeeAuthQryFrm(QWidget *parent = nullptr);

    ResultGrid *Grid() const { return m_grid; }
    TEmployeeAuthEditFrm *Editor() const { return m_editor; }

    // Runs the list statement again. Throws DbError.
    void RefreshList();

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void editLogin();
    void deleteLogin();

    ResultGrid *m_grid = nullptr;
    TEmployeeAuthEditFrm *m_editor = nullptr;
};

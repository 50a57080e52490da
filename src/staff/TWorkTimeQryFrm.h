#pragma once

#include <QDialog>

class QComboBox;
class ResultGrid;

// The attendance query ("员工考勤查询"): a month of one employee's days with
// their clock times and states. An administrator chooses the employee; an
// employee sees only himself (the list is fixed to him).
class TWorkTimeQryFrm : public QDialog
{
    Q_OBJECT
public:
    // Fills the employee list for the user logged in now.
    explicit TWorkTimeQryFrm(QWidget *parent = nullptr);

    ResultGrid *Grid() const { return m_grid; }
    QComboBox *Employees() const { return m_employees; }

    // Runs the query of the chosen year, month and employee. Throws DbError.
    void Query();

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    QComboBox *m_years = nullptr;
    QComboBox *m_months = nullptr;
    QComboBox *m_employees = nullptr;
    ResultGrid *m_grid = nullptr;
};

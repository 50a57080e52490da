#pragma once

#include "LineQueryWindow.h"

class QComboBox;

// The attendance query ("员工考勤查询"): a month of one employee's days with
// their clock times and states. An administrator chooses the employee; an
// employee sees only himself (the list is fixed to him).
class TWorkTimeQryFrm : public LineQueryWindow
{
    Q_OBJECT
public:
    // Fills the employee list for the user logged in now.
    explicit TWorkTimeQryFrm(QWidget *parent = nullptr);

    QComboBox *Employees() const { return m_employees; }

    // Runs the query of the chosen year, month and employee. Throws DbError.
    void Query() override;

protected:
    void Opened() override;

private:
    QComboBox *m_years = nullptr;
    QComboBox *m_months = nullptr;
    QComboBox *m_employees = nullptr;
};

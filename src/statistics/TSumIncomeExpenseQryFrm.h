#pragma once

#include "LineQueryWindow.h"

class QComboBox;

// The year's money summary ("收入支出总查询"): per month of the chosen year
// the money paid and received and the payables and receivables at the
// month's end.
class TSumIncomeExpenseQryFrm : public LineQueryWindow
{
    Q_OBJECT
public:
    explicit TSumIncomeExpenseQryFrm(QWidget *parent = nullptr);

    // Runs the summary of the chosen year. Throws DbError.
    void Query() override;

protected:
    // Offers the years up to next year, chooses this one and runs the query.
    void Opened() override;

private:
    QComboBox *m_years = nullptr;
};

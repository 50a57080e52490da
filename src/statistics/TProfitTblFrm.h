#pragma once

#include "LineQueryWindow.h"

class QComboBox;

// The profit table ("财务利润表"): per month of the chosen year each term of
// the profit with the sign it enters with, and the month's profit.
class TProfitTblFrm : public LineQueryWindow
{
    Q_OBJECT
public:
    explicit TProfitTblFrm(QWidget *parent = nullptr);

    // Runs the table of the chosen year. Throws DbError.
    void Query() override;

protected:
    // Offers the years up to next year, chooses this one and runs the query.
    void Opened() override;

private:
    QComboBox *m_years = nullptr;
};

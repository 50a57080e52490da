#pragma once

#include "LineQueryWindow.h"

class QComboBox;

// The balance sheet ("财务资产负债表查询"): assets, liabilities and owner's
// equity at the end of the chosen month ("期末") and of the month before
// ("期初").
class TAssetsLiabilitiesTblFrm : public LineQueryWindow
{
    Q_OBJECT
public:
    explicit TAssetsLiabilitiesTblFrm(QWidget *parent = nullptr);

    // Runs the sheet of the chosen year and month. Throws DbError.
    void Query() override;

protected:
    // Offers the years up to next year, chooses this year and month and runs
    // the query.
    void Opened() override;

private:
    QComboBox *m_years = nullptr;
    QComboBox *m_months = nullptr;
};

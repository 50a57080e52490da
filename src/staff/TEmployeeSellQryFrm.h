#pragma once

#include "LineQueryWindow.h"

class QComboBox;
class TEmployeeSellDetailQryFrm;

// The yearly performance window ("员工业绩查询"): the pieces and sales amount
// of one salesperson in each of the twelve months of a year. Administrators
// choose the salesperson; any other user sees only his own figures. The
// year is set to this year at every opening and the query runs at once.
// 明细 (and a double click) opens the month of the current row by day or by
// record.
class TEmployeeSellQryFrm : public LineQueryWindow
{
    Q_OBJECT
public:
    explicit TEmployeeSellQryFrm(QWidget *parent = nullptr);

    TEmployeeSellDetailQryFrm *Detail() const { return m_detail; }

    // "查询": refused with "请先选择查询员工" when no salesperson is chosen.
    // Throws DbError.
    void Query() override;
    // Opens the detail window (modally) for the current row's month.
    void ShowDetail();

protected:
    void Opened() override;

private:
    QComboBox *m_year = nullptr;
    QComboBox *m_seller = nullptr;
    TEmployeeSellDetailQryFrm *m_detail = nullptr;
};

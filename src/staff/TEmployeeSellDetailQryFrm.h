#pragma once

#include "LineQueryWindow.h"

class QComboBox;
class QRadioButton;

// The monthly detail window ("员工业绩明细查询"): one salesperson's sales of
// one month, per day ("按每天", the default) or per sale record ("按每笔").
// Administrators choose the salesperson; any other user sees only his own.
class TEmployeeSellDetailQryFrm : public LineQueryWindow
{
    Q_OBJECT
public:
    explicit TEmployeeSellDetailQryFrm(QWidget *parent = nullptr);

    // Chooses the year, the month and the salesperson at `sellerPosition` of
    // the list (an ordinary user: himself) and runs the query; ShowFor then
    // shows the window modally.
    void Prepare(int sellerPosition, int year, int month);
    void ShowFor(int sellerPosition, int year, int month);
    // "查询": refused with "请先选择查询员工" when no salesperson is chosen.
    // Throws DbError.
    void Query() override;

private:
    QComboBox *m_year = nullptr;
    QComboBox *m_month = nullptr;
    QComboBox *m_seller = nullptr;
    QRadioButton *m_byRecord = nullptr;
    QRadioButton *m_byDay = nullptr;
};

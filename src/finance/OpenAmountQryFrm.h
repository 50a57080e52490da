#pragma once

#include <QDialog>

class PictureToolbar;
class ResultGrid;
class TQryFrm3;

// The receivables or payables of a period, per record or summed per day,
// month or year, with the sum row last.
class OpenAmountQryFrm : public QDialog
{
    Q_OBJECT
public:
    void Query();
    TQryFrm3 *Period() const { return m_period; }
    ResultGrid *Grid() const { return m_grid; }

protected:
    // `payables` chooses the statement and the titles' 应付/应收.
    OpenAmountQryFrm(bool payables, QWidget *parent);
    void showEvent(QShowEvent *event) override;

private:
    bool m_payables;
    PictureToolbar *m_toolbar = nullptr;
    TQryFrm3 *m_period = nullptr;
    ResultGrid *m_grid = nullptr;
};

// "应收查询"
class TShouldIncomeQryFrm : public OpenAmountQryFrm
{
    Q_OBJECT
public:
    explicit TShouldIncomeQryFrm(QWidget *parent = nullptr) : OpenAmountQryFrm(false, parent) {}
};

// "应付查询"
class TShouldPayQryFrm : public OpenAmountQryFrm
{
    Q_OBJECT
public:
    explicit TShouldPayQryFrm(QWidget *parent = nullptr) : OpenAmountQryFrm(true, parent) {}
};

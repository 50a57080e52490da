#pragma once

#include "ReversalAction.h"
#include "StatMode.h"

#include <QDate>
#include <QDialog>
#include <QString>
#include <optional>

class FinanceDao;
class PictureToolbar;
class ResultGrid;
class TQryFrm3;

// What one period query shows: its statement and the titles of the columns
// that follow the date or the day, month and year keys. Every mode lists the
// kind, the party and the amount; per record the handler and the remark
// follow.
struct PeriodQueryKind
{
    const char *objectName;
    const char *caption;
    // The statement of a period in a mode, with the sum row last and the
    // hidden sort keys fSort, fKind and fId.
    QString (FinanceDao::*statement)(const QDate &begin, const QDate &end, StatMode mode) const;
    const char *kindTitle;
    int kindWidth;
    const char *recordPartyTitle;  // per record
    const char *groupPartyTitle;   // per day, month or year
    const char *amountTitle;
    // The kind of entry a record row of kind fKind shows; none where
    // entries are not taken back here.
    std::optional<EntryKind> (*entryOf)(int fKind);
};

// A money query over a period, per record or summed per day, month or year:
// the toolbar (查询, 导出, 退出), the period panel and the result grid with the
// sum row last. The query runs when the window is opened, on the panel's
// "查询" and on the toolbar's 查询.
class PeriodQueryWindow : public QDialog
{
    Q_OBJECT
public:
    // Runs the statement of the panel's period and mode. Throws DbError.
    void Query();
    TQryFrm3 *Period() const { return m_period; }
    ResultGrid *Grid() const { return m_grid; }

protected:
    PeriodQueryWindow(const PeriodQueryKind &kind, QWidget *parent);
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    const PeriodQueryKind &m_kind;
    PictureToolbar *m_toolbar = nullptr;
    TQryFrm3 *m_period = nullptr;
    ResultGrid *m_grid = nullptr;
};

// "应收查询": what sales and returns to suppliers left open.
class TShouldIncomeQryFrm : public PeriodQueryWindow
{
    Q_OBJECT
public:
    explicit TShouldIncomeQryFrm(QWidget *parent = nullptr);
};

// "应付查询": what purchases and returns from clients left open.
class TShouldPayQryFrm : public PeriodQueryWindow
{
    Q_OBJECT
public:
    explicit TShouldPayQryFrm(QWidget *parent = nullptr);
};

// "收入查询": all money received.
class TIncomeQryFrm : public PeriodQueryWindow
{
    Q_OBJECT
public:
    explicit TIncomeQryFrm(QWidget *parent = nullptr);
};

// "支出查询": all money paid.
class TExpensesQryFrm : public PeriodQueryWindow
{
    Q_OBJECT
public:
    explicit TExpensesQryFrm(QWidget *parent = nullptr);
};

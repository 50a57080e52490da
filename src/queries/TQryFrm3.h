#pragma once

#include "QuickRanges.h"
#include "StatMode.h"

#include <QDate>
#include <QFrame>
#include <QList>
#include <functional>

class QDateEdit;
class QPushButton;
class QRadioButton;

// The period and statistics panel: begin and end dates, the four statistics
// modes, the button "查询" and nine quick ranges, each of which sets the
// period and selects a mode without running the query.
class TQryFrm3 : public QFrame
{
    Q_OBJECT
public:
    explicit TQryFrm3(QWidget *parent = nullptr);

    // Dates today, "每笔" and "今天" selected; "查询" runs `queryAction`.
    void InitPeriodPanel(std::function<void()> queryAction, QWidget *host);

    // The mode of the first selected of "每笔", "每天", "每月", "每年"
    // (PerRecord when none is).
    StatMode GetStatMode() const;
    void SetStatMode(StatMode mode);
    QDate BeginDate() const;
    QDate EndDate() const;
    void SetPeriod(const QDate &begin, const QDate &end);
    // As if the quick-range button had been clicked.
    void SelectQuickRange(QuickRanges::StatRange range);

    // Test seam: the day the quick ranges count from (today by default).
    void SetClock(std::function<QDate()> today) { m_today = std::move(today); }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void quickRange(QuickRanges::StatRange range);
    void followDates();

    std::function<void()> m_queryAction;
    std::function<QDate()> m_today;
    QWidget *m_host = nullptr;
    QFrame *m_inner = nullptr;
    QDateEdit *m_begin = nullptr;
    QDateEdit *m_end = nullptr;
    QList<QRadioButton *> m_modes;
    QList<QRadioButton *> m_ranges;
    QPushButton *m_query = nullptr;
};

/*
 * Builds the period and statistics panel from layouts: an inner frame holds two group boxes, one
 * with the dates, four mode buttons and "查询", the other with nine quick-range buttons. The inner
 * frame is sized by hand to the panel's width and its own height hint, in InitPeriodPanel and on
 * every resize. A quick range sets both dates with signals blocked and then the statistics mode
 * its period carries; a hand edit of a date that departs from the checked range's dates checks
 * "自定义". Only "查询" runs the host's action.
 */
#include "TQryFrm3.h"

#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {
// Paired by index; mode index i is cast to StatMode and range index i to QuickRanges::StatRange,
// so both orders must follow those enums.
const char *const kModeCaptions[] = {"每笔", "每天", "每月", "每年"};
const char *const kModeNames[] = {"rbPerRecord", "rbPerDay", "rbPerMonth", "rbPerYear"};
const char *const kRangeCaptions[] = {"自定义", "今天", "近3天", "近一周", "近10天",
                                      "近一个月", "今年所有月份", "去年所有月份", "所有年份"};
const char *const kRangeNames[] = {"rbCustom", "rbToday", "rb3Days", "rbWeek", "rb10Days",
                                   "rbMonth", "rbThisYear", "rbLastYear", "rbAllYears"};

QDateEdit *dateBox(QWidget *parent, const QString &name, const QString &accessible)
{
    auto *d = new QDateEdit(parent);
    d->setObjectName(name);
    d->setAccessibleName(accessible);
    d->setCalendarPopup(true);
    d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    // Keeps the full yyyy-MM-dd text visible when the layout squeezes the row.
    d->setMinimumWidth(104);
    return d;
}
} // namespace

TQryFrm3::TQryFrm3(QWidget *parent) : QFrame(parent), m_today([] { return QDate::currentDate(); })
{
    setObjectName(QStringLiteral("TQryFrm3"));
    m_inner = new QFrame(this);
    m_inner->setObjectName(QStringLiteral("pnlInner"));
    auto *inner = new QVBoxLayout(m_inner);
    inner->setContentsMargins(2, 2, 2, 2);
    inner->setSpacing(2);

    auto *statGroup = new QGroupBox(QStringLiteral("统计方式："), m_inner);
    statGroup->setObjectName(QStringLiteral("grpStatMode"));
    auto *statRow = new QHBoxLayout(statGroup);
    statRow->addWidget(new QLabel(QStringLiteral("时间起始段："), statGroup));
    m_begin = dateBox(statGroup, QStringLiteral("dtBegin"), QStringLiteral("时间起始段"));
    statRow->addWidget(m_begin);
    statRow->addWidget(new QLabel(QStringLiteral("时间结束段："), statGroup));
    m_end = dateBox(statGroup, QStringLiteral("dtEnd"), QStringLiteral("时间结束段"));
    statRow->addWidget(m_end);
    statRow->addSpacing(8);
    // The mode buttons are children of statGroup and the range buttons of rangeGroup; Qt's
    // auto-exclusive radio buttons act per parent, so one mode and one range are checked
    // independently.
    for (int i = 0; i < 4; ++i) {
        auto *rb = new QRadioButton(QString::fromUtf8(kModeCaptions[i]), statGroup);
        rb->setObjectName(QString::fromLatin1(kModeNames[i]));
        statRow->addWidget(rb);
        m_modes << rb;
    }
    statRow->addSpacing(8);
    m_query = new QPushButton(QStringLiteral("查询"), statGroup);
    m_query->setObjectName(QStringLiteral("btnQuery"));
    m_query->setAccessibleName(QStringLiteral("查询"));
    statRow->addWidget(m_query);
    statRow->addStretch(1);
    inner->addWidget(statGroup);

    auto *rangeGroup = new QGroupBox(QStringLiteral("时间范围："), m_inner);
    rangeGroup->setObjectName(QStringLiteral("grpRanges"));
    auto *rangeRow = new QHBoxLayout(rangeGroup);
    for (int i = 0; i < 9; ++i) {
        auto *rb = new QRadioButton(QString::fromUtf8(kRangeCaptions[i]), rangeGroup);
        rb->setObjectName(QString::fromLatin1(kRangeNames[i]));
        const auto range = QuickRanges::StatRange(i);
        connect(rb, &QRadioButton::clicked, this, [this, range] { quickRange(range); });
        rangeRow->addWidget(rb);
        m_ranges << rb;
    }
    rangeRow->addStretch(1);
    inner->addWidget(rangeGroup);

    connect(m_begin, &QDateEdit::dateChanged, this, [this] { followDates(); });
    connect(m_end, &QDateEdit::dateChanged, this, [this] { followDates(); });
    connect(m_query, &QPushButton::clicked, this, [this] {
        if (m_queryAction)
            m_queryAction();
    });
}

void TQryFrm3::InitPeriodPanel(std::function<void()> queryAction, QWidget *host)
{
    m_queryAction = std::move(queryAction);
    m_host = host;
    // Not blocked; the dates of "今天" are applied again by SelectQuickRange below.
    m_begin->setDate(m_today());
    m_end->setDate(m_today());
    const QSize hint = m_inner->sizeHint();
    // The panel grows to the inner frame's hint but never shrinks below its current width; the
    // hint also becomes the minimum size.
    resize(qMax(width(), hint.width()), hint.height());
    setMinimumSize(hint);
    m_inner->setGeometry(0, 0, width(), hint.height());
    // PerRecord first, so a Today range without a period still leaves a mode chosen; otherwise the
    // period's mode replaces it.
    SetStatMode(StatMode::PerRecord);
    SelectQuickRange(QuickRanges::StatRange::Today);
}

void TQryFrm3::resizeEvent(QResizeEvent *event)
{
    // Keeps the inner frame as wide as the panel on every resize, at its hinted height.
    m_inner->setGeometry(0, 0, width(), m_inner->sizeHint().height());
    QFrame::resizeEvent(event);
}

StatMode TQryFrm3::GetStatMode() const
{
    for (int i = 0; i < m_modes.size(); ++i) {
        if (m_modes[i]->isChecked())
            return StatMode(i);
    }
    // Reached only when no mode button is checked.
    return StatMode::PerRecord;
}

void TQryFrm3::SetStatMode(StatMode mode)
{
    m_modes[int(mode)]->setChecked(true);
}

QDate TQryFrm3::BeginDate() const
{
    return m_begin->date();
}

QDate TQryFrm3::EndDate() const
{
    return m_end->date();
}

void TQryFrm3::SetPeriod(const QDate &begin, const QDate &end)
{
    m_begin->setDate(begin);
    m_end->setDate(end);
}

void TQryFrm3::SelectQuickRange(QuickRanges::StatRange range)
{
    m_ranges[int(range)]->setChecked(true);
    quickRange(range);
}

void TQryFrm3::quickRange(QuickRanges::StatRange range)
{
    const auto period = QuickRanges::StatPeriod(range, m_today());
    // A range without a period leaves dates and mode unchanged.
    if (!period)
        return;
    {
        // Blocked so followDates does not see the half-set pair and check "自定义".
        const QSignalBlocker b1(m_begin);
        const QSignalBlocker b2(m_end);
        m_end->setDate(period->end);
        m_begin->setDate(period->begin);
    }
    // The mode is set after the dates; SetStatMode emits no date change, so the checked range
    // stays.
    SetStatMode(period->mode);
}

void TQryFrm3::followDates()
{
    // Dates set by hand that are not the checked quick range's make the period "自定义".
    for (int i = 0; i < m_ranges.size(); ++i) {
        if (!m_ranges[i]->isChecked())
            continue;
        const auto period = QuickRanges::StatPeriod(QuickRanges::StatRange(i), m_today());
        if (period && (period->begin != m_begin->date() || period->end != m_end->date()))
            m_ranges[int(QuickRanges::StatRange::Custom)]->setChecked(true);
        break;
    }
}

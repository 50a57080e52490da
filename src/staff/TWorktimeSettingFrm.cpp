/*
 * Builds a settings dialog with two headered panels above a grid. The first panel edits the start
 * and end of the work day; the second sets the required work days for a chosen year and month. The
 * grid lists the stored days per year, one column per month. Each non-spontaneous show refills the
 * year and month lists, loads the current hours through SysDao into the two time boxes and reloads
 * the grid. saveHours parses both boxes and writes them together. saveDays accepts an integer from
 * 0 to 31, writes it for the chosen month and reloads the grid. Both buttons run through
 * GuardAction.
 */
#include "TWorktimeSettingFrm.h"

#include "ErrorGuard.h"
#include "FigureBounds.h"
#include "FollowMinimise.h"
#include "MessageSeam.h"
#include "PanelPieces.h"
#include "PeriodLists.h"
#include "ResultGrid.h"
#include "SysDao.h"
#include "TMyButton1.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <optional>

namespace {
constexpr int kMargin = 8;
constexpr int kRowHeight = 24;
constexpr int kButtonWidth = 70;
constexpr int kGridHeight = 220;
constexpr int kYearColumnWidth = 50;
constexpr int kMonthColumnWidth = 40;

// A time of day as typed: H:mm or H:mm:ss.
std::optional<QTime> typedTime(const QString &text)
{
    // The format with seconds is tried first. For example, "8:30" fails H:mm:ss and passes H:mm,
    // while "8:30:15" passes the first format.
    for (const char *format : {"H:mm:ss", "H:mm"}) {
        // Blanks around the text are dropped before parsing.
        const QTime t = QTime::fromString(text.trimmed(), QLatin1String(format));
        if (t.isValid())
            return t;
    }
    // Empty text, or text matching neither format, gives no time.
    return std::nullopt;
}

// The refusal of a box left empty or holding no readable `kind` ("时间",
// "整数"), named after its field: "考勤天数不能为空!".
QString unreadable(const QLineEdit *box, const QString &kind)
{
    // The field name comes from the box's accessible name, which the field lambda sets to the
    // caption.
    const QString name = FigureBounds::FieldName(box->accessibleName());
    // Blank text gets the empty-field message; any other unreadable text gets the invalid-kind
    // message with kind filled in.
    if (box->text().trimmed().isEmpty())
        return name + QStringLiteral("不能为空!");
    return name + QStringLiteral("不是有效的%1,请重新输入!").arg(kind);
}

QString shownTime(const QTime &t)
{
    // Seconds are shown only when set: 08:30:00 shows as 08:30, while 08:30:15 is shown in full.
    return t.toString(t.second() == 0 ? QStringLiteral("HH:mm") : QStringLiteral("HH:mm:ss"));
}
} // namespace

TWorktimeSettingFrm::TWorktimeSettingFrm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TWorktimeSettingFrm"));
    setWindowTitle(QStringLiteral("工作时间设置"));
    setWindowFlag(Qt::WindowMinimizeButtonHint, true);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    const QFontMetrics fm(font());
    m_grid = new ResultGrid(this);
    m_grid->setObjectName(QStringLiteral("grdWorkDays"));
    // The grid shows the year and twelve months; the window is as wide as it.
    const int gridWidth = kYearColumnWidth + 12 * (kMonthColumnWidth + 8) + 30;
    const int width = gridWidth + 2 * kMargin;
    const int innerWidth = width - 2 * kMargin;
    // The row sits 10 pixels below the panel header, and each panel is one row plus 12 pixels high
    // below it.
    const int rowTop = PanelPieces::HeaderHeight + 10;
    const int panelHeight = rowTop + kRowHeight + 12;

    // Places a caption label at left, sized to its text plus 6, then moves left past it by 2 more.
    auto label = [&](QWidget *panel, const QString &caption, int &left) {
        const int w = fm.horizontalAdvance(caption) + 6;
        PanelPieces::FieldLabel(panel, caption, QRect(left, rowTop, w, kRowHeight));
        left += w + 2;
    };
    // A captioned box or list of a panel's row, `w` pixels wide, at `left`;
    // `left` moves on past it and `gap`.
    auto field = [&](auto *control, const QString &caption, const char *name, int &left, int w, int gap = 14) {
        // The label goes on the control's own parent, so each control must be created with its
        // panel as parent before it is passed in.
        label(control->parentWidget(), caption, left);
        control->setObjectName(QString::fromLatin1(name));
        control->setAccessibleName(caption);
        control->setGeometry(left, rowTop, w, kRowHeight);
        left += w + gap;
        return control;
    };

    // Work hours.
    QFrame *hours = PanelPieces::HeaderedFrame(this, QStringLiteral("工作时间设置"),
                                               QRect(kMargin, kMargin, innerWidth, panelHeight),
                                               QStringLiteral("pnlWorkTime"));
    int left = 10;
    const int timeWidth = fm.horizontalAdvance(QStringLiteral("00:00:00")) + 20;
    m_workTime = field(new QLineEdit(hours), QStringLiteral("工作时间开始："), "edtWorkTime", left, timeWidth);
    m_offWorkTime = field(new QLineEdit(hours), QStringLiteral("工作时间结束："), "edtOffWorkTime", left, timeWidth);
    // The button is 4 pixels taller than the row and raised by 2, so it is centred on the row.
    QPushButton *saveHoursButton = TMyButton1::Create(hours, QStringLiteral("确定"), QStringLiteral("btnSaveWorkTime"),
                                                QRect(left, rowTop - 2, kButtonWidth, kRowHeight + 4));

    // Work days.
    QFrame *days = PanelPieces::HeaderedFrame(this, QStringLiteral("考勤天数设置"),
                                              QRect(kMargin, kMargin + panelHeight + 8, innerWidth, panelHeight),
                                              QStringLiteral("pnlWorkDays"));
    left = 10;
    m_years = field(new QComboBox(days), QStringLiteral("年份:"), "cmbYear", left,
                    fm.horizontalAdvance(QStringLiteral("0000年")) + 36);
    m_months = field(new QComboBox(days), QStringLiteral("月份："), "cmbMonth", left,
                     fm.horizontalAdvance(QStringLiteral("00月")) + 36);
    const int daysWidth = fm.horizontalAdvance(QStringLiteral("000")) + 20;
    // The days box starts at 20, and its gap is only 4 so the 天 unit label sits just behind it.
    m_days = field(new QLineEdit(QStringLiteral("20"), days), QStringLiteral("考勤天数:"), "edtWorkDays", left,
                   daysWidth, 4);
    auto *unit = new QLabel(QStringLiteral("天"), days);
    unit->setGeometry(left, rowTop, fm.horizontalAdvance(QStringLiteral("天")) + 4, kRowHeight);
    // Moves left past the unit and a 14-pixel gap, for the button.
    left += unit->width() + 14;
    QPushButton *saveDaysButton = TMyButton1::Create(days, QStringLiteral("确定"), QStringLiteral("btnSaveWorkDays"),
                                               QRect(left, rowTop - 2, kButtonWidth, kRowHeight + 4));

    // The grid starts below both panels, each of which is followed by an 8-pixel gap: the second
    // panel starts at kMargin + panelHeight + 8.
    const int gridTop = kMargin + 2 * panelHeight + 16;
    m_grid->setGeometry(kMargin, gridTop, innerWidth, kGridHeight);
    setFixedSize(width, gridTop + kGridHeight + kMargin);

    connect(saveHoursButton, &QPushButton::clicked, this, [this] { GuardAction(this, [this] { saveHours(); }); });
    connect(saveDaysButton, &QPushButton::clicked, this, [this] { GuardAction(this, [this] { saveDays(); }); });
}

void TWorktimeSettingFrm::showEvent(QShowEvent *event)
{
    // Restoring a minimised window shows it again; only opening it starts afresh.
    if (!event->spontaneous()) {
        // The lists are filled outside the guarded loading, so they are set up whatever the
        // loading does.
        PeriodLists::FillYears(m_years);
        PeriodLists::FillMonths(m_months);
        GuardAction(this, [this] {
            // The boxes show the hours in force.
            EmployeeSettingInfo info;
            SysDao().LoadWorkTimeSettings(info);
            m_workTime->setText(shownTime(info.WorkTime));
            m_offWorkTime->setText(shownTime(info.OffWorkTime));
            RefreshGrid();
        });
    }
    QDialog::showEvent(event);
}

void TWorktimeSettingFrm::changeEvent(QEvent *event)
{
    FollowMinimise(this, event);
    QDialog::changeEvent(event);
}

void TWorktimeSettingFrm::RefreshGrid()
{
    m_grid->Close();
    m_grid->Open(SysDao::GetWorkDaysListSql());
    QStringList titles{QStringLiteral("年份")};
    QList<int> widths{kYearColumnWidth};
    for (int m = 1; m <= 12; ++m) {
        titles << QStringLiteral("%1月").arg(m);
        widths << kMonthColumnWidth;
    }
    // Titles and widths are set for thirteen columns, the year and twelve months; column 13, the
    // fourteenth, is hidden.
    SetGridColumns(m_grid, titles, widths, 13);
    m_grid->HideColumns({13});
}

void TWorktimeSettingFrm::saveHours()
{
    EmployeeSettingInfo info;
    // The boxes are read in order, and the first unreadable one stops the save with focus on it,
    // so nothing is written unless both parse.
    for (QLineEdit *edit : {m_workTime, m_offWorkTime}) {
        const std::optional<QTime> t = typedTime(edit->text());
        if (!t) {
            MessageSeam::Current().Warning(this, unreadable(edit, QStringLiteral("时间")));
            edit->setFocus();
            return;
        }
        (edit == m_workTime ? info.WorkTime : info.OffWorkTime) = *t;
    }
    SysDao().SaveWorkTimeSettings(info);
    MessageSeam::Current().Information(this, QStringLiteral("保存成功!"));
}

void TWorktimeSettingFrm::saveDays()
{
    bool ok = false;
    // Blanks around the number are dropped: "20 " reads as 20, while "2x" fails.
    const int days = m_days->text().trimmed().toInt(&ok);
    if (!ok) {
        MessageSeam::Current().Warning(this, unreadable(m_days, QStringLiteral("整数")));
        m_days->setFocus();
        return;
    }
    // 0 is accepted; -1 or 32 is refused, with the focus back in the box.
    if (days < 0 || days > 31) {
        MessageSeam::Current().Warning(this, QStringLiteral("考勤天数设置不正确!"));
        m_days->setFocus();
        return;
    }
    SysDao().SaveWorkDays(PeriodLists::ChosenYear(m_years), PeriodLists::ChosenMonth(m_months), days);
    MessageSeam::Current().Information(this, QStringLiteral("保存成功!"));
    // The grid is read again so the saved month appears in it.
    RefreshGrid();
}

/*
 * A base for one-line query windows: the constructor sets up the toolbar's 查询 picture and an empty
 * panel, the derived window appends controls to the panel's line through the Add methods, and
 * FinishLayout creates the grid, completes the toolbar, appends the 查询 button and lays the line
 * out left to right before placing the toolbar, panel and grid. Controls are placed in the order
 * they were added, which m_line keeps. Opened runs each time the window is opened, not when it is
 * restored.
 */
#include "LineQueryWindow.h"

#include "DBGrid2Excel.h"
#include "ErrorGuard.h"
#include "FollowMinimise.h"
#include "GridLayouts.h"
#include "PictureToolbar.h"
#include "ResultGrid.h"
#include "TMyButton1.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>

namespace {
// Every control on the line is centred vertically within this height.
constexpr int kPanelHeight = 44;
constexpr int kRowHeight = 26;
constexpr int kLeft = 10;
constexpr int kCaptionGap = 2;
constexpr int kControlGap = 12;
constexpr int kRightMargin = 8;
} // namespace

LineQueryWindow::LineQueryWindow(QWidget *parent, const QString &objectName, const QString &caption)
    : QDialog(parent)
{
    setObjectName(objectName);
    setWindowTitle(caption);
    setWindowFlag(Qt::WindowMinimizeButtonHint, true);
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    m_toolbar = new PictureToolbar(this);
    QAbstractButton *query =
        m_toolbar->AddPicture(PictureToolbar::Art::Query, QStringLiteral("查询"), QStringLiteral("tbQuery"));
    connect(query, &QAbstractButton::clicked, this, [this] { GuardAction(this, [this] { Query(); }); });

    m_panel = new QWidget(this);
    m_panel->setObjectName(QStringLiteral("pnlQuery"));
    // A fixed height, so the layout routines place the grid at the same distance below the panel
    // in every window.
    m_panel->setFixedHeight(kPanelHeight);
}

QComboBox *LineQueryWindow::AddList(const QString &caption, const QString &objectName, int width)
{
    auto *label = new QLabel(caption, m_panel);
    auto *list = new QComboBox(m_panel);
    list->setObjectName(objectName);
    // The caption doubles as the accessible name, and the label becomes the list's buddy.
    list->setAccessibleName(caption);
    list->resize(width, kRowHeight);
    label->setBuddy(list);
    m_line << label << list;
    return list;
}

QDateEdit *LineQueryWindow::AddDate(const QString &caption, const QString &objectName)
{
    auto *label = new QLabel(caption, m_panel);
    auto *date = new QDateEdit(m_panel);
    date->setObjectName(objectName);
    date->setAccessibleName(caption);
    date->setCalendarPopup(true);
    date->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    // At least 110 pixels wide, wider when the date box's size hint asks for more.
    date->resize(qMax(110, date->sizeHint().width()), kRowHeight);
    label->setBuddy(date);
    m_line << label << date;
    return date;
}

QComboBox *LineQueryWindow::AddYearList()
{
    return AddList(QStringLiteral("查询年份:"), QStringLiteral("cmbYear"), 90);
}

QComboBox *LineQueryWindow::AddMonthList()
{
    return AddList(QStringLiteral("查询月份:"), QStringLiteral("cmbMonth"), 70);
}

void LineQueryWindow::AddToPanel(QWidget *control)
{
    // The control is moved into the panel so that it is laid out with the others on the line.
    control->setParent(m_panel);
    m_line << control;
}

void LineQueryWindow::FinishLayout(const QString &gridName, int gridWidth, int height,
                                   const std::function<void(ResultGrid *grid)> &rowPictures)
{
    // The grid exists only from here on, so Grid() returns nullptr until FinishLayout has run.
    m_grid = new ResultGrid(this);
    m_grid->setObjectName(gridName);
    QAbstractButton *exportGrid =
        m_toolbar->AddPicture(PictureToolbar::Art::Export, QStringLiteral("导出"), QStringLiteral("tbExport"));
    if (rowPictures)
        rowPictures(m_grid);
    QAbstractButton *close =
        m_toolbar->AddPicture(PictureToolbar::Art::Close, QStringLiteral("退出"), QStringLiteral("tbClose"));
    QPushButton *queryButton =
        TMyButton1::Create(m_panel, QStringLiteral("查询"), QStringLiteral("btnQuery"), QRect(0, 0, 80, 28));
    // The query button is always the last control on the line.
    m_line << queryButton;

    // The panel's line, left to right: a caption sits close to its list.
    int left = kLeft;
    for (QWidget *w : m_line) {
        // Radio buttons are sized to their text; labels get their text width and the row height.
        if (qobject_cast<QRadioButton *>(w))
            w->adjustSize();
        if (auto *label = qobject_cast<QLabel *>(w))
            label->resize(label->sizeHint().width(), kRowHeight);
        // Centred: a 26-pixel list sits at (44 - 26) / 2 = 9.
        w->move(left, (kPanelHeight - w->height()) / 2);
        // A caption is kept 2 pixels from its control; other controls are 12 apart.
        left += w->width() + (qobject_cast<QLabel *>(w) ? kCaptionGap : kControlGap);
    }
    // A button whose right edge is at 679 makes the grid at least 687 wide, even when gridWidth
    // asks for less.
    const int width = qMax(gridWidth, queryButton->geometry().right() + kRightMargin);

    // The grid starts 300 high; the layout then stretches it to the window's bottom or grows the
    // window to hold it.
    m_grid->resize(width, 300);
    resize(width + 4, height);
    LayoutToolbarQueryGrid(m_toolbar, m_panel, m_grid, this);

    // The panel's 查询 button runs the same guarded Query as the toolbar picture.
    connect(queryButton, &QPushButton::clicked, this, [this] { GuardAction(this, [this] { Query(); }); });
    connect(exportGrid, &QAbstractButton::clicked, this, [this] { GuardAction(this, [this] { ExportGridToExcel(m_grid); }); });
    connect(close, &QAbstractButton::clicked, this, &QDialog::reject);
}

void LineQueryWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Restoring a minimised window shows it again; only opening it starts afresh.
    if (!event->spontaneous())
        Opened();
}

void LineQueryWindow::changeEvent(QEvent *event)
{
    FollowMinimise(this, event);
    QDialog::changeEvent(event);
}

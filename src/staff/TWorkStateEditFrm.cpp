/*
 * Builds a fixed-size dialog that records one attendance state for one employee on one date. The
 * constructor lays out three labelled rows (employee list, date, state list) under a title panel.
 * It fills both lists from the data layer, and each item carries its Id as item data. Each
 * non-spontaneous show resets the date to today. The confirm button runs confirm through
 * GuardAction, which writes the chosen employee Id, date and state Id with
 * EmployeeDao::SetWorkState and then reports success.
 */
#include "TWorkStateEditFrm.h"

#include "EmployeeDao.h"
#include "ErrorGuard.h"
#include "FollowMinimise.h"
#include "MessageSeam.h"
#include "PanelPieces.h"
#include "SysDao.h"
#include "TMyButton1.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>

namespace {
constexpr int kMargin = 16;
constexpr int kTitleHeight = 36;
constexpr int kRowHeight = 24;
constexpr int kRowStep = 34;
constexpr int kBoxWidth = 180;
constexpr int kButtonWidth = 90;
constexpr int kButtonHeight = 30;
} // namespace

TWorkStateEditFrm::TWorkStateEditFrm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TWorkStateEditFrm"));
    setWindowTitle(QStringLiteral("考勤状态修改"));
    setWindowFlag(Qt::WindowMinimizeButtonHint, true);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    const QStringList captions{QStringLiteral("客服名称："), QStringLiteral("考勤日期："), QStringLiteral("考勤状态：")};
    int labelWidth = 0;
    // The label column is as wide as the widest caption plus 8 pixels, so all boxes start at one
    // left edge whatever the font.
    for (const QString &c : captions)
        labelWidth = qMax(labelWidth, QFontMetrics(font()).horizontalAdvance(c) + 8);
    // Width is the two margins, the label column, the box and 20 more, which covers the 10-pixel
    // label gap; e.g. labelWidth 80 gives 32 + 80 + 180 + 20 = 312.
    const int width = 2 * kMargin + labelWidth + kBoxWidth + 20;

    QFont big = font();
    big.setPointSize(big.pointSize() + 4);
    PanelPieces::TitlePanel(this, QStringLiteral("考勤状态修改"), QRect(0, 0, width, kTitleHeight),
                            QStringLiteral("pnlTitle"))
        ->setFont(big);

    m_employees = new QComboBox(this);
    m_employees->setObjectName(QStringLiteral("cmbEmployee"));
    m_date = new QDateEdit(this);
    m_date->setObjectName(QStringLiteral("dtpWorkDate"));
    m_date->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    m_date->setCalendarPopup(true);
    m_states = new QComboBox(this);
    m_states->setObjectName(QStringLiteral("cmbWorkState"));
    QWidget *boxes[] = {m_employees, m_date, m_states};
    const int boxLeft = kMargin + labelWidth + 10;
    for (int i = 0; i < 3; ++i) {
        // Rows start 16 pixels below the title and sit kRowStep apart: tops 52, 86 and 120.
        const int top = kTitleHeight + 16 + i * kRowStep;
        QLabel *label = PanelPieces::FieldLabel(this, captions[i], QRect(kMargin, top, labelWidth, kRowHeight));
        boxes[i]->setGeometry(boxLeft, top, kBoxWidth, kRowHeight);
        boxes[i]->setAccessibleName(captions[i]);
        // The buddy ties each caption to its control for keyboard focus through the label.
        label->setBuddy(boxes[i]);
    }
    // The button sits below three row steps plus 6: 36 + 16 + 102 + 6 = 160, which makes the
    // dialog 160 + 30 + 16 = 206 high.
    const int buttonTop = kTitleHeight + 16 + 3 * kRowStep + 6;
    QPushButton *ok = TMyButton1::Create(this, QStringLiteral("确定"), QStringLiteral("btnConfirm"),
                                         QRect((width - kButtonWidth) / 2, buttonTop, kButtonWidth, kButtonHeight));
    setFixedSize(width, buttonTop + kButtonHeight + kMargin);

    for (const EmployeeInfo &e : EmployeeDao().GetEmployeeList())
        m_employees->addItem(e.EmployeeName, e.Id);
    // Selects the first employee, or no row (-1) when the list is empty; confirm then saves
    // nothing.
    m_employees->setCurrentIndex(m_employees->count() > 0 ? 0 : -1);
    for (const CodeInfo &c : SysDao().GetCodes(QStringLiteral("WorkState")))
        m_states->addItem(c.FullName, c.Id);
    m_states->setCurrentIndex(m_states->count() > 0 ? 0 : -1);

    connect(ok, &QPushButton::clicked, this, [this] { GuardAction(this, [this] { confirm(); }); });
}

void TWorkStateEditFrm::showEvent(QShowEvent *event)
{
    // Restoring a minimised dialog shows it again; only opening it starts afresh.
    if (!event->spontaneous())
        m_date->setDate(QDate::currentDate());
    QDialog::showEvent(event);
}

void TWorkStateEditFrm::changeEvent(QEvent *event)
{
    FollowMinimise(this, event);
    QDialog::changeEvent(event);
}

void TWorkStateEditFrm::confirm()
{
    // With either list empty or unselected, nothing is written and no message is shown.
    if (m_employees->currentIndex() < 0 || m_states->currentIndex() < 0)
        return;
    // currentData is the Id stored with each item in the constructor, not the row index.
    EmployeeDao().SetWorkState(m_employees->currentData().toInt(), m_date->date(), m_states->currentData().toInt());
    MessageSeam::Current().Information(this, QStringLiteral("保存成功!"));
}

/*
 * Asks for the name of a new permission group in a modal dialog. AskName runs the dialog and reads
 * the outcome through ConfirmedName. showEvent resets the result and the box on each opening, so
 * the result of an earlier accepted run cannot pass for a new name. confirm accepts only a name
 * that is not blank after trimming.
 */
#include "TAuthNewFrm.h"

#include "ErrorGuard.h"
#include "FollowMinimise.h"
#include "MessageSeam.h"
#include "PanelPieces.h"
#include "TMyButton1.h"

#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

namespace {
constexpr int kMargin = 12;
constexpr int kBoxWidth = 180;
constexpr int kRowHeight = 24;
constexpr int kButtonWidth = 90;
constexpr int kButtonHeight = 30;
} // namespace

TAuthNewFrm::TAuthNewFrm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TAuthNewFrm"));
    setWindowTitle(QStringLiteral("新增权限组"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    const QString caption = QStringLiteral("自定义权限组名称:");
    const QString title = QStringLiteral("请输入新增自定义权限组名称");
    const int captionWidth = QFontMetrics(font()).horizontalAdvance(caption) + 8;
    QFont bold = font();
    bold.setBold(true);
    // The panel is as wide as the caption row, or the bold title plus 30 when that is wider.
    // Example: a 110-pixel caption gives a row of 10+110+180+10 = 310.
    const int panelWidth =
        qMax(10 + captionWidth + kBoxWidth + 10, QFontMetrics(bold).horizontalAdvance(title) + 30);
    const int rowTop = PanelPieces::HeaderHeight + 14;
    const int panelHeight = rowTop + kRowHeight + 14;

    QFrame *panel = PanelPieces::HeaderedFrame(this, title, QRect(kMargin, kMargin, panelWidth, panelHeight),
                                               QStringLiteral("pnlName"));
    auto *label = new QLabel(caption, panel);
    label->setObjectName(QStringLiteral("lblName"));
    label->setGeometry(10, rowTop, captionWidth, kRowHeight);
    m_name = new QLineEdit(panel);
    m_name->setObjectName(QStringLiteral("edtName"));
    m_name->setAccessibleName(caption);
    // The box is right-aligned, 10 pixels inside the panel edge.
    m_name->setGeometry(panelWidth - 10 - kBoxWidth, rowTop, kBoxWidth, kRowHeight);
    label->setBuddy(m_name);

    const int buttonTop = kMargin + panelHeight + 10;
    m_confirm = TMyButton1::Create(this, QStringLiteral("确定"), QStringLiteral("btnConfirm"),
                                   QRect(kMargin + (panelWidth - kButtonWidth) / 2, buttonTop, kButtonWidth,
                                         kButtonHeight));
    setFixedSize(panelWidth + 2 * kMargin, buttonTop + kButtonHeight + kMargin);

    connect(m_confirm, &QPushButton::clicked, this, [this] { GuardAction(this, [this] { confirm(); }); });
    // Enter in the name box confirms, as the button would.
    connect(m_name, &QLineEdit::returnPressed, m_confirm, &QPushButton::click);
}

QString TAuthNewFrm::AskName()
{
    exec();
    return ConfirmedName();
}

QString TAuthNewFrm::ConfirmedName() const
{
    // Example: an accepted "  Sales " gives "Sales".
    return result() == QDialog::Accepted ? m_name->text().trimmed() : QString();
}

void TAuthNewFrm::showEvent(QShowEvent *event)
{
    // Restoring a minimised dialog shows it again; only opening it starts afresh.
    if (!event->spontaneous()) {
        // Until "确定" accepts again, ConfirmedName gives empty text.
        setResult(QDialog::Rejected);
        m_name->clear();
        m_name->setFocus();
    }
    QDialog::showEvent(event);
}

void TAuthNewFrm::changeEvent(QEvent *event)
{
    FollowMinimise(this, event);
    QDialog::changeEvent(event);
}

void TAuthNewFrm::confirm()
{
    // Spaces alone are refused here, so an accepted dialog never yields a blank name.
    if (m_name->text().trimmed().isEmpty()) {
        MessageSeam::Current().Warning(this, QStringLiteral("名称不能为空!"));
        return;
    }
    accept();
}

#include "EntryScreenFrm.h"

#include "CodeLists.h"
#include "CommonInfo.h"
#include "DbError.h"
#include "ErrorGuard.h"
#include "FollowMinimise.h"
#include "GridLayouts.h"
#include "KeyFilter.h"
#include "MessageSeam.h"
#include "PanelPieces.h"
#include "PictureToolbar.h"
#include "TMyButton1.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

namespace {
constexpr int kHeader = PanelPieces::HeaderHeight;
constexpr int kHintLine = 20;
constexpr int kHintIndent = 60;
// The operator's caption stands this far right of the grid's second column.
constexpr int kOperatorShift = 40;

const QString kSaved = QStringLiteral("信息已保存!");
} // namespace

int EntryScreenFrm::FieldTop(int row)
{
    return kHeader + 4 + row * RowStep;
}

EntryScreenFrm::EntryScreenFrm(const QString &caption, const QString &success, QWidget *parent)
    : QDialog(parent), m_success(success)
{
    setWindowTitle(caption);
    setWindowFlag(Qt::WindowMinimizeButtonHint, true);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    m_toolbar = new PictureToolbar(this);
    m_toolbar->setObjectName(QStringLiteral("tbEntry"));
    QAbstractButton *save = m_toolbar->AddPicture(PictureToolbar::Art::Save, QStringLiteral("保存"),
                                                  QStringLiteral("tbSave"));
    QAbstractButton *close = m_toolbar->AddPicture(PictureToolbar::Art::Close, QStringLiteral("关闭"),
                                                   QStringLiteral("tbClose"));
    connect(save, &QAbstractButton::clicked, this, [this] { GuardAction(this, [this] { Save(); }); });
    connect(close, &QAbstractButton::clicked, this, &QDialog::reject);

    m_hints = new QFrame(this);
    m_hints->setObjectName(QStringLiteral("pnlHints"));
    m_hints->setFrameShape(QFrame::StyledPanel);
    m_bottom = new QFrame(this);
    m_bottom->setObjectName(QStringLiteral("pnlBottom"));
}

void EntryScreenFrm::SetHints(const QStringList &hints)
{
    const bool numbered = hints.size() > 1;
    for (int i = 0; i < hints.size(); ++i) {
        auto *number = new QLabel(numbered ? QStringLiteral("提示%1：").arg(i + 1) : QStringLiteral("提示："), m_hints);
        number->setGeometry(8, 4 + kHintLine * i, kHintIndent - 8, kHintLine);
        number->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        auto *hint = new QLabel(hints[i], m_hints);
        hint->setObjectName(QStringLiteral("lblHint%1").arg(i + 1));
        hint->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        hint->setWordWrap(true);
        // A single long hint runs over two lines.
        hint->setGeometry(kHintIndent, 4 + kHintLine * i, EntryWidth - kHintIndent - 8,
                          numbered ? kHintLine : 2 * kHintLine);
    }
    const int lines = numbered ? int(hints.size()) : 2;
    m_hints->resize(EntryWidth, 4 + lines * kHintLine + 4);
}

QFrame *EntryScreenFrm::AddSection(const QString &title, int rows, const QString &objectName)
{
    QFrame *section = PanelPieces::HeaderedFrame(m_bottom, title,
                                                 QRect(0, m_nextTop, EntryWidth, FieldTop(rows) + 4), objectName);
    m_nextTop += section->height() + 4;
    return section;
}

QLineEdit *EntryScreenFrm::AddField(QFrame *section, const FieldGrid &grid, const QString &caption,
                                    const QString &name, int column, int row, FieldKind kind, int span,
                                    QLabel **label)
{
    const int top = FieldTop(row);
    QLabel *fieldLabel = PanelPieces::FieldLabel(section, caption,
                                               QRect(grid.left[column], top, grid.labelWidth, FieldHeight));
    auto *edit = new QLineEdit(section);
    edit->setObjectName(name);
    edit->setAccessibleName(caption);
    const int left = grid.left[column] + grid.labelWidth + 2;
    const int last = column + span - 1;
    const int right = grid.left[last] + grid.labelWidth + 2 + grid.fieldWidth[last];
    edit->setGeometry(left, top, right - left, FieldHeight);
    switch (kind) {
    case FieldKind::Figure:
        InstallKeyFilter(edit, InputChecks::DecimalKeyFilter);
        break;
    case FieldKind::ReadOnly:
        edit->setReadOnly(true);
        edit->setFocusPolicy(Qt::ClickFocus);
        break;
    case FieldKind::Text:
        break;
    }
    if (label)
        *label = fieldLabel;
    return edit;
}

void EntryScreenFrm::AddOperatorSection(const FieldGrid &grid, const QString &dateCaption,
                                        const QString &operatorCaption)
{
    QFrame *staff = AddSection(QStringLiteral("操作员"), 1, QStringLiteral("pnlOperator"));
    const int top = FieldTop(0);
    PanelPieces::FieldLabel(staff, dateCaption, QRect(grid.left[0], top, grid.labelWidth, FieldHeight));
    m_date = new QDateEdit(staff);
    m_date->setObjectName(QStringLiteral("dtDate"));
    m_date->setAccessibleName(dateCaption);
    m_date->setCalendarPopup(true);
    m_date->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    m_date->setGeometry(grid.left[0] + grid.labelWidth + 2, top, 120, FieldHeight);
    m_date->setDate(QDate::currentDate());
    const int operatorLeft = grid.left[1] + kOperatorShift;
    PanelPieces::FieldLabel(staff, operatorCaption, QRect(operatorLeft, top, grid.labelWidth, FieldHeight));
    m_operator = new QComboBox(staff);
    m_operator->setObjectName(QStringLiteral("cmbOperator"));
    m_operator->setAccessibleName(operatorCaption);
    m_operator->setGeometry(operatorLeft + grid.labelWidth + 2, top, 150, FieldHeight);
    GuardAction(this, [this] { CodeLists::FillOperatorList(m_operator); });
    m_nextTop += 4;
}

void EntryScreenFrm::AddConfirm()
{
    m_confirm = TMyButton1::Create(m_bottom, QStringLiteral("确定"), QStringLiteral("btnConfirm"),
                                   QRect((EntryWidth - 100) / 2, m_nextTop, 100, 30));
    connect(m_confirm, &QPushButton::clicked, this, [this] { GuardAction(this, [this] { Save(); }); });
    m_bottom->resize(EntryWidth, m_nextTop + 30 + 2);
}

void EntryScreenFrm::LayoutWithoutTree()
{
    LayoutToolbarEntry(m_toolbar, m_hints, m_bottom, this);
}

void EntryScreenFrm::ShowWithPermission(int permission, const QList<QWidget *> &widgets)
{
    m_permissionWidgets.append({permission, widgets});
}

void EntryScreenFrm::applyPermissions()
{
    const CommonInfo &common = CommonInfo::GetInstance();
    for (const auto &[permission, widgets] : std::as_const(m_permissionWidgets)) {
        const bool granted = common.HasPermission(permission);
        for (QWidget *w : widgets)
            w->setVisible(granted);
    }
}

void EntryScreenFrm::ClearSavedOnChange(QLineEdit *edit)
{
    connect(edit, &QLineEdit::textChanged, this, [this] {
        if (!m_resetting)
            m_saved = false;
    });
}

bool EntryScreenFrm::Refuse(const QString &text)
{
    MessageSeam::Current().Warning(this, text);
    return false;
}

EntryScreenFrm::Booking EntryScreenFrm::Refused(const QString &text)
{
    Refuse(text);
    return {};
}

bool EntryScreenFrm::Refuses(const QString &refusal)
{
    if (refusal.isEmpty())
        return false;
    Refuse(refusal);
    return true;
}

int EntryScreenFrm::OperatorId() const
{
    const std::optional<SysUserInfo> user = CodeLists::SelectedUser(m_operator);
    return user ? user->Id : -1;
}

QDate EntryScreenFrm::Date() const
{
    return m_date->date();
}

void EntryScreenFrm::ResetDate()
{
    m_date->setDate(QDate::currentDate());
}

bool EntryScreenFrm::Save()
{
    if (m_saved)
        return Refuse(kSaved);
    const Booking book = CheckedBooking();
    if (!book)
        return false;
    try {
        book();
    } catch (const DbError &) {
        return Refuse(NoWritePermissionText());
    }
    m_saved = true;
    GuardAction(this, [this] { Booked(); });
    MessageSeam::Current().Information(this, m_success);
    return true;
}

void EntryScreenFrm::showEvent(QShowEvent *event)
{
    // Restoring a minimised window shows it again; only opening it starts afresh.
    if (!event->spontaneous()) {
        applyPermissions();
        m_saved = false;
        GuardAction(this, [this] { Opened(); });
    }
    QDialog::showEvent(event);
}

void EntryScreenFrm::changeEvent(QEvent *event)
{
    FollowMinimise(this, event);
    QDialog::changeEvent(event);
}

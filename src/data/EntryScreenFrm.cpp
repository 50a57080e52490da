/*
 * Base dialog for entry screens. It builds a toolbar with Save and Close, a hints panel, and a
 * bottom area that holds either one page or, after AddPage, a tab widget of pages; sections and
 * fields are stacked onto the page being built. Each page keeps its own saved flag, date field and
 * operator list. An edit clears the flag of the page holding that widget, and Save refuses to save
 * the page on top again until something changes. Save asks the subclass for CheckedBooking, books
 * it, then calls Booked; each non-spontaneous show applies permissions, clears every flag and
 * calls Opened.
 */
#include "EntryScreenFrm.h"

#include "CodeLists.h"
#include "CommonInfo.h"
#include "DbError.h"
#include "ErrorGuard.h"
#include "FollowMinimise.h"
#include "GridLayouts.h"
#include "KeyFilter.h"
#include "LockedPeriodBooking.h"
#include "MessageSeam.h"
#include "OperationLog.h"
#include "PanelPieces.h"
#include "PictureToolbar.h"
#include "TMyButton1.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTabBar>
#include <QTabWidget>

namespace {
constexpr int kHeader = PanelPieces::HeaderHeight;
// Height in pixels of one hint line.
constexpr int kHintLine = 20;
// Hint text starts this far from the panel's left edge, after its caption.
constexpr int kHintIndent = 60;
// The operator's caption stands this far right of the grid's second column.
constexpr int kOperatorShift = 40;

// Shown when Save is pressed on a page that is already saved and unchanged.
const QString kSaved = QStringLiteral("信息已保存!");
} // namespace

// Row 0 sits 4 pixels below the section header, and each further row adds RowStep.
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
    // Save runs inside GuardAction, like every call here into code a subclass supplies.
    connect(save, &QAbstractButton::clicked, this, [this] { GuardAction(this, [this] { Save(); }); });
    connect(close, &QAbstractButton::clicked, this, &QDialog::reject);

    m_hints = new QFrame(this);
    m_hints->setObjectName(QStringLiteral("pnlHints"));
    m_hints->setFrameShape(QFrame::StyledPanel);
    m_bottom = new QFrame(this);
    m_bottom->setObjectName(QStringLiteral("pnlBottom"));
    // Until AddPage is called, the bottom frame is the only page, so a single-page screen builds
    // straight into it.
    m_pages.push_back(Page{m_bottom});
}

QWidget *EntryScreenFrm::AddPage(const QString &title, const QString &objectName)
{
    // The first call drops the bottom-frame page, so m_pages indexes match tab indexes.
    if (!m_tabs) {
        // The screen's first page takes the place of the single entry.
        m_pages.clear();
        m_tabs = new QTabWidget(m_bottom);
        m_tabs->setObjectName(QStringLiteral("tabPages"));
        m_tabs->move(0, 0);
    }
    auto *area = new QWidget;
    area->setObjectName(objectName);
    m_tabs->addTab(area, title);
    m_pages.push_back(Page{area});
    return area;
}

int EntryScreenFrm::CurrentPage() const
{
    // Without tabs the only page is page 0.
    return m_tabs ? m_tabs->currentIndex() : 0;
}

size_t EntryScreenFrm::pageIndexOnTop() const
{
    const int current = CurrentPage();
    // Falls back to page 0 when the tab index is -1 or past the end of m_pages.
    return current >= 0 && current < int(m_pages.size()) ? size_t(current) : 0;
}

EntryScreenFrm::Page &EntryScreenFrm::pageOf(const QWidget *widget)
{
    // The first page whose area contains the widget. A widget outside every page counts as part of
    // the page on top.
    for (Page &page : m_pages) {
        if (page.area->isAncestorOf(widget))
            return page;
    }
    return onTop();
}

void EntryScreenFrm::clearSavedOf(const QWidget *widget)
{
    // Changes made while m_resetting is set leave the saved flag alone.
    if (!m_resetting)
        pageOf(widget).saved = false;
}

bool EntryScreenFrm::IsSaved() const
{
    return onTop().saved;
}

void EntryScreenFrm::ClearSaved()
{
    onTop().saved = false;
}

void EntryScreenFrm::SetHints(const QStringList &hints)
{
    // A single hint gets the caption "提示：" and a two-line slot. Several hints are numbered "提示1：",
    // "提示2：" and so on, one line each.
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
    // For example, three hints give a height of 4 + 3×20 + 4 = 68, and a single hint gives 48.
    m_hints->resize(EntryWidth, 4 + lines * kHintLine + 4);
}

QFrame *EntryScreenFrm::AddSection(const QString &title, int rows, const QString &objectName)
{
    Page &page = building();
    // The section is FieldTop(rows) + 4 pixels tall, and the next one starts 4 pixels below it.
    QFrame *section = PanelPieces::HeaderedFrame(page.area, title,
                                                 QRect(0, page.nextTop, EntryWidth, FieldTop(rows) + 4), objectName);
    page.nextTop += section->height() + 4;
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
    // span stretches the edit to the right edge of the field in column + span − 1. Span 1 stays in
    // its own column, so span must be at least 1 and stay within the grid.
    const int last = column + span - 1;
    const int right = grid.left[last] + grid.labelWidth + 2 + grid.fieldWidth[last];
    edit->setGeometry(left, top, right - left, FieldHeight);
    switch (kind) {
    case FieldKind::Figure:
        // Limits the keys this field accepts to decimal input.
        InstallKeyFilter(edit, InputChecks::DecimalKeyFilter);
        break;
    case FieldKind::ReadOnly:
        edit->setReadOnly(true);
        // A read-only field takes focus only on a click, so tabbing skips it.
        edit->setFocusPolicy(Qt::ClickFocus);
        break;
    case FieldKind::Text:
        break;
    }
    // The caller can ask for the created caption label, for example to hide it with a permission.
    if (label)
        *label = fieldLabel;
    return edit;
}

QComboBox *EntryScreenFrm::AddChoice(QFrame *section, const FieldGrid &grid, const QString &caption,
                                     const QString &name, int column, int row, int span, QLabel **label)
{
    const int top = FieldTop(row);
    QLabel *fieldLabel = PanelPieces::FieldLabel(section, caption,
                                               QRect(grid.left[column], top, grid.labelWidth, FieldHeight));
    auto *list = new QComboBox(section);
    list->setObjectName(name);
    list->setAccessibleName(caption);
    const int left = grid.left[column] + grid.labelWidth + 2;
    const int last = column + span - 1;
    // Uses the same span rule as AddField.
    list->setGeometry(left, top, grid.left[last] + grid.labelWidth + 2 + grid.fieldWidth[last] - left, FieldHeight);
    if (label)
        *label = fieldLabel;
    return list;
}

QDateEdit *EntryScreenFrm::placeDate(QFrame *section, const QString &caption, const QString &name,
                                     const QRect &label, int fieldLeft)
{
    PanelPieces::FieldLabel(section, caption, label);
    auto *date = new QDateEdit(section);
    date->setObjectName(name);
    date->setAccessibleName(caption);
    date->setCalendarPopup(true);
    date->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    date->setGeometry(fieldLeft, label.top(), 120, FieldHeight);
    date->setDate(QDate::currentDate());
    // This field becomes the page's date, which Date and ResetDate use; it starts at today.
    building().date = date;
    ClearSavedOnChange(date);
    return date;
}

QComboBox *EntryScreenFrm::placeOperator(QFrame *section, const QString &caption, const QString &name,
                                         const QRect &label, int fieldLeft, int fieldWidth)
{
    PanelPieces::FieldLabel(section, caption, label);
    auto *list = new QComboBox(section);
    list->setObjectName(name);
    list->setAccessibleName(caption);
    list->setGeometry(fieldLeft, label.top(), fieldWidth, FieldHeight);
    // Filled with the operator list as it is built.
    GuardAction(this, [list] { CodeLists::FillOperatorList(list); });
    // OperatorId reads the selection from this list.
    building().operatorList = list;
    ClearSavedOnChange(list);
    return list;
}

QDateEdit *EntryScreenFrm::AddDateField(QFrame *section, const FieldGrid &grid, const QString &caption,
                                        const QString &name, int column, int row)
{
    return placeDate(section, caption, name, QRect(grid.left[column], FieldTop(row), grid.labelWidth, FieldHeight),
                     grid.left[column] + grid.labelWidth + 2);
}

QComboBox *EntryScreenFrm::AddOperatorField(QFrame *section, const FieldGrid &grid, const QString &caption,
                                            const QString &name, int column, int row)
{
    return placeOperator(section, caption, name,
                         QRect(grid.left[column], FieldTop(row), grid.labelWidth, FieldHeight),
                         grid.left[column] + grid.labelWidth + 2, grid.fieldWidth[column]);
}

void EntryScreenFrm::AddOperatorSection(const FieldGrid &grid, const QString &dateCaption,
                                        const QString &operatorCaption)
{
    QFrame *staff = AddSection(QStringLiteral("操作员"), 1, QStringLiteral("pnlOperator"));
    const int top = FieldTop(0);
    placeDate(staff, dateCaption, QStringLiteral("dtDate"), QRect(grid.left[0], top, grid.labelWidth, FieldHeight),
              grid.left[0] + grid.labelWidth + 2);
    // The operator caption sits kOperatorShift right of column 1, with a fixed list width of 150.
    const int operatorLeft = grid.left[1] + kOperatorShift;
    placeOperator(staff, operatorCaption, QStringLiteral("cmbOperator"),
                  QRect(operatorLeft, top, grid.labelWidth, FieldHeight), operatorLeft + grid.labelWidth + 2, 150);
    // Adds 4 extra pixels between this section and the next.
    building().nextTop += 4;
}

void EntryScreenFrm::AddConfirm()
{
    Page &page = building();
    auto *confirm = TMyButton1::Create(page.area, QStringLiteral("确定"), QStringLiteral("btnConfirm"),
                                       QRect((EntryWidth - 100) / 2, page.nextTop, 100, 30));
    connect(confirm, &QPushButton::clicked, this, [this] { GuardAction(this, [this] { Save(); }); });
    // Sizes the page to end 2 pixels below the button, so this must be the last piece added to a
    // page.
    page.area->resize(EntryWidth, page.nextTop + 30 + 2);
    if (!m_tabs)
        return;
    // The tabs hold the tallest page.
    int tallest = 0;
    // Every AddConfirm resizes the tabs to the tallest page so far, so the call on the last page
    // covers them all.
    for (const Page &p : m_pages)
        tallest = qMax(tallest, p.area->height());
    // Leaves 6 pixels for the tab widget's frame.
    const int frame = 6;
    m_tabs->resize(EntryWidth + frame, m_tabs->tabBar()->sizeHint().height() + tallest + frame);
    m_bottom->resize(m_tabs->size());
}

void EntryScreenFrm::LayoutWithoutTree()
{
    // A screen without hints shows no hints panel.
    if (m_hints->children().isEmpty()) {
        m_hints->resize(EntryWidth, 0);
        m_hints->hide();
    }
    LayoutToolbarEntry(m_toolbar, m_hints, m_bottom, this);
}

void EntryScreenFrm::ShowWithPermission(int permission, const QList<QWidget *> &widgets)
{
    // Only records the pairing; visibility is set on each show by applyPermissions.
    m_permissionWidgets.append({permission, widgets});
}

void EntryScreenFrm::applyPermissions()
{
    const CommonInfo &common = CommonInfo::GetInstance();
    for (const auto &[permission, widgets] : std::as_const(m_permissionWidgets)) {
        const bool granted = common.HasPermission(permission);
        // Widgets are shown or hidden as the current user's permissions are checked again on each
        // show.
        for (QWidget *w : widgets)
            w->setVisible(granted);
    }
}

void EntryScreenFrm::ClearSavedOnChange(QLineEdit *edit)
{
    connect(edit, &QLineEdit::textChanged, this, [this, edit] { clearSavedOf(edit); });
}

void EntryScreenFrm::ClearSavedOnChange(QComboBox *list)
{
    connect(list, &QComboBox::currentIndexChanged, this, [this, list] { clearSavedOf(list); });
}

void EntryScreenFrm::ClearSavedOnChange(QDateEdit *date)
{
    connect(date, &QDateEdit::dateChanged, this, [this, date] { clearSavedOf(date); });
}

bool EntryScreenFrm::Refuse(const QString &text)
{
    // Always returns false, so a check can end with "return Refuse(...)".
    MessageSeam::Current().Warning(this, text);
    return false;
}

EntryScreenFrm::Booking EntryScreenFrm::Refused(const QString &text)
{
    Refuse(text);
    // An empty Booking tests false, which Save treats as "nothing to book".
    return {};
}

bool EntryScreenFrm::Refuses(const QString &refusal)
{
    // An empty text means nothing was refused.
    if (refusal.isEmpty())
        return false;
    Refuse(refusal);
    return true;
}

int EntryScreenFrm::OperatorId() const
{
    const std::optional<SysUserInfo> user = CodeLists::SelectedUser(onTop().operatorList);
    // Returns -1 when no operator is selected.
    return user ? user->Id : -1;
}

QDate EntryScreenFrm::Date() const
{
    // The page on top must have a date field.
    return onTop().date->date();
}

void EntryScreenFrm::ResetDate()
{
    // Resets the date on every page that has one, not only the page on top.
    for (const Page &page : m_pages) {
        if (page.date)
            page.date->setDate(QDate::currentDate());
    }
}

bool EntryScreenFrm::Save()
{
    // The page whose entry this is, whatever the booking's messages do to the tabs.
    Page &page = onTop();
    // The page stays saved until one of its fields changes or the window is opened again.
    if (page.saved)
        return Refuse(kSaved);
    const Booking book = CheckedBooking();
    if (!book)
        return false;
    try {
        // A false return or a refusal leaves the page unsaved, so the user can try again.
        if (!BookConfirmingLock(this, book))
            return false;
    } catch (const PeriodLockedError &e) {
        // A booking inside the locked period becomes a warning with the lock's own text.
        return Refuse(e.Message());
    } catch (const DbError &e) {
        return Refuse(SaveRefusalText(e));
    }
    // The flag is set only once booking succeeded, before Booked and the success message.
    page.saved = true;
    GuardAction(this, [this] { Booked(); });
    MessageSeam::Current().Information(this, m_success);
    return true;
}

void EntryScreenFrm::showEvent(QShowEvent *event)
{
    // Restoring a minimised window shows it again; only opening it starts afresh.
    if (!event->spontaneous()) {
        applyPermissions();
        for (Page &page : m_pages)
            page.saved = false;
        GuardAction(this, [this] { Opened(); });
    }
    QDialog::showEvent(event);
}

void EntryScreenFrm::changeEvent(QEvent *event)
{
    // Lets the window minimise and restore along with other windows.
    FollowMinimise(this, event);
    QDialog::changeEvent(event);
}

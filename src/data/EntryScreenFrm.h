#pragma once

#include <QDate>
#include <QDialog>
#include <QList>
#include <QPair>
#include <QStringList>
#include <functional>
#include <vector>

class PictureToolbar;
class QComboBox;
class QDateEdit;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

// The base of every entry screen: a picture toolbar (save, close), a hints
// panel, entry sections built from the top down, the date and operator
// section, "确定", and the saved flag that refuses to book an unchanged entry
// twice ("信息已保存!"). Saving runs the screen's checks, which stop at the
// first refusal with its message, then the booking; a database failure of
// the booking writes nothing and is reported as missing write permission.
// Opening the screen (not restoring it from the taskbar) clears the saved
// flag, applies the permission-driven visibility and lets the screen reset
// its entry. Minimising it minimises the program. All messages go through
// the message seam; every action runs through the error guard.
//
// A screen of several kinds of entry puts each on a page of its own under a
// tab (AddPage). Each page has its own sections, date, operator, "确定" and
// saved flag; saving, from the toolbar too, saves the page on top.
class EntryScreenFrm : public QDialog
{
    Q_OBJECT
public:
    // Runs the checks and books the entry; true when it was booked.
    bool Save();
    // The saved flag of the page on top.
    bool IsSaved() const;

    // Where the fields of a section stand: three columns, each a label of
    // labelWidth at left[i] followed 2 pixels on by a field of fieldWidth[i].
    struct FieldGrid
    {
        int labelWidth;
        int left[3];
        int fieldWidth[3];
    };
    enum class FieldKind {
        Figure,   // typed, through the decimal key filter
        ReadOnly, // refuses every key and takes focus only by a click
        Text,     // free text
    };

protected:
    // The width of the hints and of every entry section.
    static constexpr int EntryWidth = 560;
    // The height of a field and the step from one field row to the next.
    static constexpr int FieldHeight = 24;
    static constexpr int RowStep = 30;
    // The top of a section's field row `row` (0 the first below its header).
    static int FieldTop(int row);

    // What the checks allow to be booked; empty when they refused (the
    // refusal has been shown).
    using Booking = std::function<void()>;

    EntryScreenFrm(const QString &caption, const QString &success, QWidget *parent);

    // The screen's checks in their order (of the page on top); the booking
    // when all pass.
    virtual Booking CheckedBooking() = 0;
    // After a successful booking, before the success message.
    virtual void Booked() {}
    // The screen is being opened: reset the entry (the saved flag is already clear).
    virtual void Opened() {}

    // Building, from the top down. One hint is shown as "提示：" and may run
    // over two lines; several are numbered "提示1：", "提示2：", ...
    void SetHints(const QStringList &hints);
    // Starts a page under a tab; what is added after it goes on this page,
    // up to its AddConfirm. Without pages the screen is one page.
    QWidget *AddPage(const QString &title, const QString &objectName);
    // The page on top (0 for a screen without pages).
    int CurrentPage() const;
    // Appends a headered section of `rows` field rows to the bottom control
    // (to the page being built).
    QFrame *AddSection(const QString &title, int rows, const QString &objectName);
    // A labelled line edit in `section` at the grid's column and row, across
    // `span` columns; the caption is also its accessible name.
    QLineEdit *AddField(QFrame *section, const FieldGrid &grid, const QString &caption, const QString &name,
                        int column, int row, FieldKind kind, int span = 1, QLabel **label = nullptr);
    // A labelled drop-down list, placed as AddField places a line edit.
    QComboBox *AddChoice(QFrame *section, const FieldGrid &grid, const QString &caption, const QString &name,
                         int column, int row, int span = 1, QLabel **label = nullptr);
    // The page's date picker (today) and its list of system users (the
    // logged-in user chosen) as fields of `section`; a change of either
    // clears the page's saved flag.
    QDateEdit *AddDateField(QFrame *section, const FieldGrid &grid, const QString &caption, const QString &name,
                            int column, int row);
    QComboBox *AddOperatorField(QFrame *section, const FieldGrid &grid, const QString &caption,
                                const QString &name, int column, int row);
    // The section "操作员": the date picker and the operator list.
    void AddOperatorSection(const FieldGrid &grid, const QString &dateCaption, const QString &operatorCaption);
    // "确定", centred below the sections; ends the bottom control (the page).
    void AddConfirm();
    // Places toolbar, hints and bottom control for a screen without a tree.
    void LayoutWithoutTree();

    // The widgets are shown only while the user's group grants `permission`.
    void ShowWithPermission(int permission, const QList<QWidget *> &widgets);
    // A change of the field's text (the list's choice, the date) clears the
    // saved flag of the page holding it, except while resetting.
    void ClearSavedOnChange(QLineEdit *edit);
    void ClearSavedOnChange(QComboBox *list);
    void ClearSavedOnChange(QDateEdit *date);
    // Clears the saved flag of the page on top.
    void ClearSaved();

    // While one lives, text changes are the screen's own reset, not the user's entry.
    class ResetScope
    {
    public:
        explicit ResetScope(EntryScreenFrm *screen) : m_screen(screen) { m_screen->m_resetting = true; }
        ~ResetScope() { m_screen->m_resetting = false; }
        ResetScope(const ResetScope &) = delete;
        ResetScope &operator=(const ResetScope &) = delete;

    private:
        EntryScreenFrm *m_screen;
    };
    bool Resetting() const { return m_resetting; }

    // Shows the message as a warning; false, for `return Refuse(...)`.
    bool Refuse(const QString &text);
    // The same for the checks: no booking.
    Booking Refused(const QString &text);
    // Shows `refusal` as a warning unless it is empty; true when shown.
    bool Refuses(const QString &refusal);
    // The chosen operator's id on the page on top, -1 for none.
    int OperatorId() const;
    // The date of the page on top.
    QDate Date() const;
    // Sets the date of every page to today.
    void ResetDate();

    PictureToolbar *Toolbar() const { return m_toolbar; }
    QFrame *Hints() const { return m_hints; }
    QFrame *Bottom() const { return m_bottom; }

    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    struct Page
    {
        QWidget *area = nullptr;
        int nextTop = 0;
        QDateEdit *date = nullptr;
        QComboBox *operatorList = nullptr;
        bool saved = false;
    };
    void applyPermissions();
    Page &building() { return m_pages.back(); }
    Page &onTop() { return m_pages[pageIndexOnTop()]; }
    const Page &onTop() const { return m_pages[pageIndexOnTop()]; }
    size_t pageIndexOnTop() const;
    // The page holding `widget`; the page on top when none does.
    Page &pageOf(const QWidget *widget);
    void clearSavedOf(const QWidget *widget);
    QDateEdit *placeDate(QFrame *section, const QString &caption, const QString &name, const QRect &label,
                         int fieldLeft);
    QComboBox *placeOperator(QFrame *section, const QString &caption, const QString &name, const QRect &label,
                             int fieldLeft, int fieldWidth);

    const QString m_success;
    bool m_resetting = false;
    std::vector<Page> m_pages;
    QList<QPair<int, QList<QWidget *>>> m_permissionWidgets;

    PictureToolbar *m_toolbar = nullptr;
    QFrame *m_hints = nullptr;
    QFrame *m_bottom = nullptr;
    QTabWidget *m_tabs = nullptr;
};

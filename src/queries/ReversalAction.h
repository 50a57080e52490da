#pragma once

#include "ReversalClauses.h"

#include <QDialog>
#include <functional>
#include <optional>

class PictureToolbar;
class QAbstractButton;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class ResultGrid;

// A saved entry a record query lists, with the permission of the window
// that books its kind.
struct ReversibleEntry
{
    EntryKind kind;
    qint64 id;
    int permission;
};

// The entry a grid's current row shows; none on a sum row, a group row or
// a row of a kind that is not taken back here.
using EntryOfRow = std::function<std::optional<ReversibleEntry>(const ResultGrid &grid)>;

// The confirmation of a reversal ("冲销"): what taking the entry back would do
// on the chosen date (today by default, back to the entry's own date), the
// required reason ("冲销原因"), 确定 and 取消. 确定 books the reversal; a
// refusal or a missing reason is told and the dialog stays open.
class TReversalDlg : public QDialog
{
    Q_OBJECT
public:
    TReversalDlg(EntryKind kind, qint64 id, const QDate &entryDate, QWidget *parent = nullptr);

    QDateEdit *DateBox() const { return m_date; }
    QLineEdit *ReasonBox() const { return m_reason; }
    QLabel *PreviewLabel() const { return m_preview; }
    QPushButton *OkButton() const { return m_ok; }
    // The booked reversal's Id; -1 until 确定 booked it.
    qint64 ReversalId() const { return m_reversalId; }

    // How the dialog is run: exec() by default; tests fill it and press a button.
    static std::function<int(TReversalDlg &)> Runner;

private:
    void showPreview();
    void confirm();

    EntryKind m_kind;
    qint64 m_id;
    QDateEdit *m_date = nullptr;
    QLabel *m_preview = nullptr;
    QLineEdit *m_reason = nullptr;
    QPushButton *m_ok = nullptr;
    qint64 m_reversalId = -1;
};

namespace ReversalAction {

// Adds the picture "冲销" to a record query's toolbar: it takes back the entry
// of the grid's current row after the confirmation, then runs `query` again.
QAbstractButton *AddPicture(PictureToolbar *toolbar, QWidget *window, ResultGrid *grid, EntryOfRow entryOfRow,
                            std::function<void()> query);

// What the picture does (under the error guard).
void Run(QWidget *window, const ResultGrid &grid, const EntryOfRow &entryOfRow, const std::function<void()> &query);

// The entry of the current row read from the id column `idColumn` when it is
// a record row: of one kind, or of the kind `kindOf` gives for the value of
// the column `kindColumn`.
EntryOfRow RecordsOf(EntryKind kind, int permission, const QString &idColumn = QStringLiteral("Id"));
EntryOfRow RecordsByKind(const QString &kindColumn, std::function<std::optional<EntryKind>(int kind)> kindOf,
                         const QString &idColumn);

// The permission of the window that books entries of `kind`; for the
// shared table of imports and transfers-out, the imports' (transfers-out
// need 14).
int BookingPermission(EntryKind kind);

} // namespace ReversalAction

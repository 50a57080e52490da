/*
 * Builds the add/edit dialog from its rows, one caption and control per row, stacked in a panel
 * whose control column moves right to fit the longest caption; the window is then sized around
 * panel, title and confirm button. Prepare fills the controls from the grid's current row, or
 * clears them, and fills each code list again. ShowEditor runs the dialog modally only when that
 * preparation threw nothing. Confirm passes the entries to the subclass's CheckAndSave and closes
 * only on an empty refusal. Text and CodeId read the controls back by row index.
 */
#include "GridEditorDialog.h"

#include "CodeLists.h"
#include "ErrorGuard.h"
#include "FollowMinimise.h"
#include "KeyFilter.h"
#include "MessageSeam.h"
#include "PanelPieces.h"
#include "ResultGrid.h"
#include "TMyButton1.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {
constexpr int kTitleHeight = 32;
constexpr int kPanelLeft = 15;
constexpr int kPanelGap = 8;
constexpr int kCaptionLeft = 10;
constexpr int kControlLeft = 80;
constexpr int kControlWidth = 170;
constexpr int kFirstTop = 10;
constexpr int kPitch = 30;
constexpr int kRowHeight = 24;
constexpr int kButtonWidth = 100;
constexpr int kButtonHeight = 32;
} // namespace

GridEditorDialog::GridEditorDialog(QWidget *parent, const QString &objectName, const QList<Row> &rows,
                                   const Texts &texts)
    : QDialog(parent), m_rows(rows), m_texts(texts)
{
    setObjectName(objectName);
    setWindowFlag(Qt::WindowMinimizeButtonHint, true);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    auto *panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("pnlInput"));
    panel->setFrameShape(QFrame::StyledPanel);

    // The captions keep their column unless one would be cut off.
    int controlLeft = kControlLeft;
    // Example: a caption 90 pixels wide gives max(80, 10 + 90 + 8) = 108, so every control starts
    // at x 108 and the panel widens to match.
    for (const Row &row : rows)
        controlLeft = qMax(controlLeft, kCaptionLeft + QFontMetrics(font()).horizontalAdvance(row.caption) + 8);

    int top = kFirstTop;
    for (const Row &row : rows) {
        auto *caption = new QLabel(row.caption, panel);
        caption->setGeometry(kCaptionLeft, top, controlLeft - kCaptionLeft - 4, kRowHeight);
        QWidget *control = nullptr;
        int advance = kPitch;
        switch (row.kind) {
        case RowKind::Text: {
            auto *edit = new QLineEdit(panel);
            if (row.filter)
                InstallKeyFilter(edit, row.filter);
            control = edit;
            control->setGeometry(controlLeft, top, kControlWidth, kRowHeight);
            break;
        }
        case RowKind::Code: {
            auto *list = new QComboBox(panel);
            list->setEditable(false);
            control = list;
            control->setGeometry(controlLeft, top, kControlWidth, kRowHeight);
            break;
        }
        // A memo spans two row pitches: it is 55 pixels high, and the next row starts 60 pixels
        // lower.
        case RowKind::Memo:
            control = new QPlainTextEdit(panel);
            control->setGeometry(controlLeft, top, kControlWidth, 2 * kPitch - 5);
            advance = 2 * kPitch;
            break;
        }
        control->setObjectName(row.objectName);
        control->setAccessibleName(row.caption);
        caption->setBuddy(control);
        // m_controls keeps the same order as m_rows; Prepare, Text and CodeId all index both lists
        // by the same row number.
        m_controls.append(control);
        top += advance;
    }
    const int panelWidth = controlLeft + kControlWidth + 20;
    // The panel is as high as the last row's top plus its advance: three text rows give 10 + 3 ×
    // 30 = 100.
    panel->setGeometry(kPanelLeft, kTitleHeight + kPanelGap, panelWidth, top);
    const int width = panel->x() + panelWidth + 15;

    m_title = PanelPieces::TitlePanel(this, texts.addTitle, QRect(0, 0, width, kTitleHeight),
                                      QStringLiteral("pnlTitle"));
    const int buttonTop = panel->y() + panel->height() + 10;
    m_confirm = TMyButton1::Create(this, QStringLiteral("确认增加"), QStringLiteral("btnConfirm"),
                                   QRect(panel->x() + (panelWidth - kButtonWidth) / 2, buttonTop, kButtonWidth,
                                         kButtonHeight));
    // Example: a panel at y 40 and 100 high puts the button top at 150, so the window is 150 + 32
    // + 10 = 192 high.
    setFixedSize(width, buttonTop + kButtonHeight + 10);
    // The click runs inside GuardAction, so a DbError thrown by CheckAndSave is shown as an error
    // and the dialog stays open.
    connect(m_confirm, &QPushButton::clicked, this, [this] { GuardAction(this, [this] { confirm(); }); });
}

void GridEditorDialog::ShowEditor(ResultGrid *grid)
{
    // A preparation that throws (a code list that cannot be read, for instance) shows its error,
    // and the dialog is not opened.
    if (GuardAction(this, [this, grid] { Prepare(grid); }))
        exec();
}

void GridEditorDialog::Prepare(ResultGrid *grid)
{
    // A grid without a current row (CurrentRow below 0) is treated as adding, just like a null
    // grid.
    const bool editing = grid && grid->CurrentRow() >= 0;
    // -1 marks adding; IsAdding and CheckAndSave both read it.
    m_id = editing ? grid->CurrentValue(m_texts.keyColumn).toInt() : -1;
    const QString title = editing ? m_texts.editTitle : m_texts.addTitle;
    setWindowTitle(title);
    m_title->setText(title);
    TMyButton1::SetCaption(m_confirm, editing ? QStringLiteral("确认修改") : QStringLiteral("确认增加"));

    for (int i = 0; i < m_rows.size(); ++i) {
        // Row i shows grid column i, so the rows must follow the grid's column order.
        const QString shown = editing ? grid->CurrentValue(i).toString() : QString();
        QWidget *control = m_controls.at(i);
        if (auto *edit = qobject_cast<QLineEdit *>(control)) {
            edit->setText(shown);
        } else if (auto *memo = qobject_cast<QPlainTextEdit *>(control)) {
            memo->setPlainText(shown);
        } else if (auto *list = qobject_cast<QComboBox *>(control)) {
            // The list is filled on each preparation. When adding, or when the shown text matches
            // no entry, the index stays where the fill left it.
            CodeLists::FillCodeList(list, m_rows.at(i).code, false);
            const int found = editing ? list->findText(shown, Qt::MatchExactly) : -1;
            if (found >= 0)
                list->setCurrentIndex(found);
        }
    }
    if (!m_controls.isEmpty())
        m_controls.first()->setFocus();
}

QString GridEditorDialog::Text(int row) const
{
    // value returns null for a row out of range, so Text gives empty text and CodeId gives -1
    // instead of failing; a code row also gives empty text here.
    QWidget *control = m_controls.value(row);
    if (auto *edit = qobject_cast<QLineEdit *>(control))
        return edit->text();
    if (auto *memo = qobject_cast<QPlainTextEdit *>(control))
        return memo->toPlainText();
    return QString();
}

int GridEditorDialog::CodeId(int row) const
{
    auto *list = qobject_cast<QComboBox *>(m_controls.value(row));
    const std::optional<CodeInfo> code = list ? CodeLists::SelectedCode(list) : std::nullopt;
    return code ? code->Id : -1;
}

void GridEditorDialog::changeEvent(QEvent *event)
{
    // Minimising this dialog minimises the program's other windows as well; the base handler still
    // runs afterwards.
    FollowMinimise(this, event);
    QDialog::changeEvent(event);
}

void GridEditorDialog::confirm()
{
    // An empty refusal means the entry was saved. A refusal leaves the entries as typed, so the
    // user can correct them and confirm again.
    const QString refusal = CheckAndSave(m_id);
    if (!refusal.isEmpty()) {
        MessageSeam::Current().Warning(this, refusal);
        return;
    }
    accept();
}

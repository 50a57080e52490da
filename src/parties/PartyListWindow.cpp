/*
 * Builds the list window shared by clients and suppliers on top of GridListWindow. It adds two
 * mail pictures, lays out a filter bar from left to right with a running x offset, and fills the
 * source and level combos from code lists. The filter button refreshes the list through ListSql,
 * which hands the current filter values to the subclass's QuerySql. The subclass also supplies the
 * delete check and the delete itself.
 */
#include "PartyListWindow.h"

#include "CodeLists.h"
#include "ErrorGuard.h"
#include "MessageSeam.h"
#include "PictureToolbar.h"
#include "ResultGrid.h"
#include "ShowMailWindow.h"
#include "TMyButton1.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
// Filter bar height, grid width and window height, in pixels, given to the bar and to
// FinishLayout.
constexpr int kFilterHeight = 40;
constexpr int kGridWidth = 840;
constexpr int kWindowHeight = 560;

GridListWindow::Texts listTexts(const PartyListWindow::Texts &texts)
{
    GridListWindow::Texts t;
    t.caption = texts.caption;
    t.deleteQuestion = texts.deleteQuestion;
    t.titles = texts.titles;
    t.widths = texts.widths;
    // Both registers use 10, which is the Id column of each list query.
    t.keyColumn = PartyListWindow::KeyColumn;
    return t;
}

QLabel *filterLabel(QWidget *bar, const QString &text, int &x)
{
    auto *label = new QLabel(text, bar);
    // The label is 6 pixels wider than its text, and x moves past it plus a 2-pixel gap. Example:
    // a 60-pixel text at x 8 gives a 66-pixel label, and the next x is 76.
    const int width = QFontMetrics(label->font()).horizontalAdvance(text) + 6;
    label->setGeometry(x, 8, width, 24);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    x += width + 2;
    return label;
}
} // namespace

PartyListWindow::PartyListWindow(QWidget *parent, const QString &objectName, const Texts &texts,
                                 GridEditorDialog *editor)
    : GridListWindow(parent, objectName, listTexts(texts), editor), m_texts(texts)
{
    using Art = PictureToolbar::Art;
    OnClick(Toolbar()->AddPicture(Art::Mail, QStringLiteral("邮件单发"), QStringLiteral("tbMailOne")),
            [this] { mailOne(); });
    OnClick(Toolbar()->AddPicture(Art::Mail, QStringLiteral("邮件群发"), QStringLiteral("tbMailAll")),
            [this] { mailAll(); });

    auto *bar = new QFrame(this);
    bar->setObjectName(QStringLiteral("pnlFilter"));
    bar->setFrameShape(QFrame::StyledPanel);
    bar->resize(kGridWidth, kFilterHeight);
    int x = 8;
    QLabel *heading = filterLabel(bar, QStringLiteral("过滤器："), x);
    heading->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    // Widening the heading by 8 does not move x; the extra 12 added next still leaves a 6-pixel
    // gap before the next label.
    heading->resize(heading->width() + 8, heading->height());
    x += 12;
    filterLabel(bar, texts.sourceLabel, x);
    m_source = new QComboBox(bar);
    m_source->setObjectName(QStringLiteral("cmbSourceFilter"));
    m_source->setAccessibleName(texts.sourceLabel);
    m_source->setGeometry(x, 8, 110, 24);
    x += 110 + 12;
    filterLabel(bar, texts.levelLabel, x);
    m_level = new QComboBox(bar);
    m_level->setObjectName(QStringLiteral("cmbLevelFilter"));
    m_level->setAccessibleName(texts.levelLabel);
    m_level->setGeometry(x, 8, 110, 24);
    x += 110 + 12;
    filterLabel(bar, texts.nameLabel, x);
    m_name = new QLineEdit(bar);
    m_name->setObjectName(QStringLiteral("edtNameFilter"));
    m_name->setAccessibleName(texts.nameLabel);
    m_name->setGeometry(x, 8, 130, 24);
    x += 130 + 12;
    // The button is 30 pixels tall at y 5, so it is centred in the 40-pixel bar, as the 24-pixel
    // fields at y 8 are.
    QPushButton *filter = TMyButton1::Create(bar, QStringLiteral("过滤"), QStringLiteral("btnFilter"),
                                             QRect(x, 5, 72, 30));
    OnClick(filter, [this] { RefreshList(); });

    FinishLayout(bar, kGridWidth, kWindowHeight);

    GuardAction(this, [this] {
        CodeLists::FillCodeList(m_source, QStringLiteral("ComeFrom"), true);
        CodeLists::FillCodeList(m_level, m_texts.levelCode, true);
    });
}

QString PartyListWindow::ListSql() const
{
    // Index 0, or -1 on an empty combo, means any, and so does a SelectedCode that returns no
    // code; both reach QuerySql as -1.
    const std::optional<CodeInfo> source =
        m_source->currentIndex() > 0 ? CodeLists::SelectedCode(m_source) : std::nullopt;
    const std::optional<CodeInfo> level =
        m_level->currentIndex() > 0 ? CodeLists::SelectedCode(m_level) : std::nullopt;
    return QuerySql(m_name->text(), source ? source->Id : -1, level ? level->Id : -1);
}

bool PartyListWindow::DeleteRecord(int id)
{
    // The record check comes before DeleteParty, and a refusal returns false without deleting.
    if (!CanDelete(id)) {
        MessageSeam::Current().Warning(this, m_texts.deleteRefusal);
        return false;
    }
    DeleteParty(id);
    return true;
}

void PartyListWindow::mailOne()
{
    if (!HasCurrentRow())
        return;
    ShowMailWindow(this, {Grid()->CurrentValue(m_texts.emailColumn).toString()});
}

void PartyListWindow::mailAll()
{
    QStringList addresses;
    for (int row = 0; row < Grid()->RowCount(); ++row)
        addresses << Grid()->Model()->RawValue(row, m_texts.emailColumn).toString();
    ShowMailWindow(this, addresses);
}

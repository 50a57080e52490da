#include "PartyListWindow.h"

#include "CodeLists.h"
#include "DBGrid2Excel.h"
#include "ErrorGuard.h"
#include "FollowMinimise.h"
#include "GridLayouts.h"
#include "MessageSeam.h"
#include "PartyEditorDialog.h"
#include "PartyPanels.h"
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
#include <QShowEvent>

namespace {
constexpr int kKeyColumn = 10;
constexpr int kFilterHeight = 40;
constexpr int kGridWidth = 840;
constexpr int kWindowHeight = 560;

QLabel *filterLabel(QWidget *bar, const QString &text, int &x)
{
    auto *label = new QLabel(text, bar);
    const int width = QFontMetrics(label->font()).horizontalAdvance(text) + 6;
    label->setGeometry(x, 8, width, 24);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    x += width + 2;
    return label;
}
} // namespace

PartyListWindow::PartyListWindow(QWidget *parent, const QString &objectName, const Texts &texts,
                                 PartyEditorDialog *editor)
    : QDialog(parent), m_texts(texts), m_editor(editor)
{
    setObjectName(objectName);
    setWindowTitle(texts.caption);
    setWindowFlag(Qt::WindowMinimizeButtonHint, true);
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    m_editor->setParent(this, m_editor->windowFlags());

    auto *toolbar = new PictureToolbar(this);
    using Art = PictureToolbar::Art;
    QAbstractButton *add = toolbar->AddPicture(Art::Add, QStringLiteral("新增"), QStringLiteral("tbAdd"));
    QAbstractButton *edit = toolbar->AddPicture(Art::Edit, QStringLiteral("修改"), QStringLiteral("tbEdit"));
    QAbstractButton *remove = toolbar->AddPicture(Art::Delete, QStringLiteral("删除"), QStringLiteral("tbDelete"));
    QAbstractButton *exportPicture =
        toolbar->AddPicture(Art::Export, QStringLiteral("导出"), QStringLiteral("tbExport"));
    QAbstractButton *mailOnePicture =
        toolbar->AddPicture(Art::Mail, QStringLiteral("邮件单发"), QStringLiteral("tbMailOne"));
    QAbstractButton *mailAllPicture =
        toolbar->AddPicture(Art::Mail, QStringLiteral("邮件群发"), QStringLiteral("tbMailAll"));
    QAbstractButton *close = toolbar->AddPicture(Art::Close, QStringLiteral("退出"), QStringLiteral("tbClose"));

    auto *bar = new QFrame(this);
    bar->setObjectName(QStringLiteral("pnlFilter"));
    bar->setFrameShape(QFrame::StyledPanel);
    bar->resize(kGridWidth, kFilterHeight);
    int x = 8;
    QLabel *heading = filterLabel(bar, QStringLiteral("过滤器："), x);
    heading->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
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
    QPushButton *filter = TMyButton1::Create(bar, QStringLiteral("过滤"), QStringLiteral("btnFilter"),
                                             QRect(x, 5, 72, 30));

    m_grid = new ResultGrid(this);
    m_grid->setObjectName(QStringLiteral("grdList"));
    m_grid->resize(kGridWidth, 400);
    resize(kGridWidth + 4, kWindowHeight);
    LayoutToolbarQueryGrid(toolbar, bar, m_grid, this);

    auto guarded = [this](void (PartyListWindow::*action)()) {
        return [this, action] { GuardAction(this, [this, action] { (this->*action)(); }); };
    };
    connect(add, &QAbstractButton::clicked, this, guarded(&PartyListWindow::addParty));
    connect(edit, &QAbstractButton::clicked, this, guarded(&PartyListWindow::editParty));
    connect(m_grid, &QAbstractItemView::doubleClicked, this, guarded(&PartyListWindow::editParty));
    connect(remove, &QAbstractButton::clicked, this, guarded(&PartyListWindow::deleteParty));
    connect(exportPicture, &QAbstractButton::clicked, this, guarded(&PartyListWindow::exportList));
    connect(mailOnePicture, &QAbstractButton::clicked, this, guarded(&PartyListWindow::mailOne));
    connect(mailAllPicture, &QAbstractButton::clicked, this, guarded(&PartyListWindow::mailAll));
    connect(close, &QAbstractButton::clicked, this, &QDialog::reject);
    connect(filter, &QPushButton::clicked, this, guarded(&PartyListWindow::RefreshList));

    GuardAction(this, [this] {
        CodeLists::FillCodeList(m_source, QStringLiteral("ComeFrom"), true);
        CodeLists::FillCodeList(m_level, m_texts.levelCode, true);
    });
}

void PartyListWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Restoring a minimised window shows it again; only opening it starts afresh.
    if (!event->spontaneous()) {
        GuardAction(this, [this] { RefreshList(); });
    }
}

void PartyListWindow::changeEvent(QEvent *event)
{
    FollowMinimise(this, event);
    QDialog::changeEvent(event);
}

void PartyListWindow::RefreshList()
{
    m_grid->Close();
    const std::optional<CodeInfo> source =
        m_source->currentIndex() > 0 ? CodeLists::SelectedCode(m_source) : std::nullopt;
    const std::optional<CodeInfo> level =
        m_level->currentIndex() > 0 ? CodeLists::SelectedCode(m_level) : std::nullopt;
    m_grid->Open(QuerySql(m_name->text(), source ? source->Id : -1, level ? level->Id : -1));
    SetGridColumns(m_grid, m_texts.titles, m_texts.widths, 10);
    m_grid->SetColumnShown(kKeyColumn, false);
}

void PartyListWindow::addParty()
{
    m_editor->ShowEditor(nullptr);
    RefreshList();
}

void PartyListWindow::editParty()
{
    if (m_grid->RowCount() == 0 || m_grid->CurrentRow() < 0)
        return;
    m_editor->ShowEditor(m_grid);
    RefreshList();
}

void PartyListWindow::deleteParty()
{
    if (m_grid->RowCount() == 0 || m_grid->CurrentRow() < 0)
        return;
    if (!MessageSeam::Current().Question(this, m_texts.deleteQuestion, QStringLiteral("确认删除")))
        return;
    const int id = m_grid->CurrentValue(kKeyColumn).toInt();
    if (!CanDelete(id)) {
        MessageSeam::Current().Warning(this, m_texts.deleteRefusal);
        return;
    }
    DeleteParty(id);
    RefreshList();
}

void PartyListWindow::exportList()
{
    ExportGridToExcel(m_grid);
}

void PartyListWindow::mailOne()
{
    if (m_grid->RowCount() == 0 || m_grid->CurrentRow() < 0)
        return;
    ShowMailWindow(this, {m_grid->CurrentValue(m_texts.emailColumn).toString()});
}

void PartyListWindow::mailAll()
{
    QStringList addresses;
    for (int row = 0; row < m_grid->RowCount(); ++row)
        addresses << m_grid->Model()->RawValue(row, m_texts.emailColumn).toString();
    ShowMailWindow(this, addresses);
}

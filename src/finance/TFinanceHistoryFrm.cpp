/*
 * Shows one party's account history in a modal dialog. Prepare switches between supplier and
 * client mode, re-lays the chooser row for the new label text, refills the chooser and runs the
 * query. Query loads that party's account SQL from FinanceDao into the grid and sets its columns.
 * The toolbar's reversal picture maps each row's fKind to the kind of entry to reverse, reading
 * m_suppliers when a row is reversed, and runs Query again afterwards.
 */
#include "TFinanceHistoryFrm.h"

#include "DBGrid2Excel.h"
#include "ErrorGuard.h"
#include "FinanceDao.h"
#include "GridLayouts.h"
#include "PartyListDao.h"
#include "PictureToolbar.h"
#include "ReversalAction.h"
#include "ResultGrid.h"
#include "TMyButton1.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

namespace {
// Widths of the nine shown columns. Query widens index 4 from 100 to 150 in client mode.
const int kWidths[9] = {100, 80, 100, 150, 100, 80, 80, 100, 150};
} // namespace

TFinanceHistoryFrm::TFinanceHistoryFrm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TFinanceHistoryFrm"));
    m_toolbar = new PictureToolbar(this);
    m_grid = new ResultGrid(this);
    QAbstractButton *query = m_toolbar->AddPicture(PictureToolbar::Art::Query, QStringLiteral("查询"), "picQuery");
    QAbstractButton *exportPicture = m_toolbar->AddPicture(PictureToolbar::Art::Export, QStringLiteral("导出"), "picExport");
    // Rows by fKind: the party's sales or purchases (1), their returns (2)
    // and settlements (3, 4).
    ReversalAction::AddPicture(
        m_toolbar, this, m_grid,
        ReversalAction::RecordsByKind(
            QStringLiteral("fKind"),
            [this](int fKind) -> std::optional<EntryKind> {
                // m_suppliers is read at reversal time, so kinds 1 and 2 follow the mode Prepare
                // last set. Any fKind other than 1 to 4 has no entry to reverse.
                if (fKind == 1)
                    return m_suppliers ? EntryKind::Purchase : EntryKind::Sale;
                if (fKind == 2)
                    return m_suppliers ? EntryKind::SupplierReturn : EntryKind::ClientReturn;
                if (fKind == 3 || fKind == 4)
                    return EntryKind::Money;
                return std::nullopt;
            },
            QStringLiteral("fId")),
        [this] { Query(); });
    QAbstractButton *close = m_toolbar->AddPicture(PictureToolbar::Art::Close, QStringLiteral("退出"), "picClose");

    m_panel = new QWidget(this);
    m_panel->setObjectName(QStringLiteral("pnlParty"));
    m_panel->setFixedHeight(44);
    m_label = new QLabel(m_panel);
    m_label->setObjectName(QStringLiteral("lblParty"));
    m_chooser = new QComboBox(m_panel);
    m_chooser->setObjectName(QStringLiteral("cmbParty"));
    m_chooser->setMinimumWidth(200);
    m_query = TMyButton1::Create(m_panel, QStringLiteral("查询"), QStringLiteral("btnQuery"), QRect(0, 8, 80, 28));

    m_grid->resize(1060, 460);
    LayoutToolbarQueryGrid(m_toolbar, m_panel, m_grid, this);

    auto run = [this] { GuardAction(this, [this] { Query(); }); };
    connect(query, &QAbstractButton::clicked, this, run);
    connect(m_query, &QPushButton::clicked, this, run);
    connect(exportPicture, &QAbstractButton::clicked, this, [this] { GuardAction(this, [this] { ExportGridToExcel(m_grid); }); });
    connect(close, &QAbstractButton::clicked, this, &QDialog::reject);
}

void TFinanceHistoryFrm::Prepare(bool suppliers)
{
    m_suppliers = suppliers;
    setWindowTitle(suppliers ? QStringLiteral("供应商帐务往来") : QStringLiteral("客户信息帐务往来"));
    m_label->setText(suppliers ? QStringLiteral("选择查询供应商:") : QStringLiteral("选择查询客户:"));
    m_label->adjustSize();
    // The label is centred in the 44-pixel panel; for example, a 16-pixel label lands at y 14. The
    // chooser and button are then placed 10 pixels apart after it, because the label's width
    // changes with the mode.
    m_label->move(10, (m_panel->height() - m_label->height()) / 2);
    m_chooser->move(m_label->x() + m_label->width() + 10, 9);
    m_chooser->resize(m_chooser->minimumWidth(), 26);
    m_query->move(m_chooser->x() + m_chooser->width() + 10, 8);
    // Parties left from the other mode are cleared before refilling. An empty register leaves
    // index -1, which Query treats as nothing to show.
    m_chooser->clear();
    PartyListDao parties;
    for (const PartyInfo &p : suppliers ? parties.Suppliers() : parties.Clients())
        m_chooser->addItem(p.Name, p.Id);
    m_chooser->setCurrentIndex(m_chooser->count() > 0 ? 0 : -1);
    GuardAction(this, [this] { Query(); });
}

void TFinanceHistoryFrm::ShowAccountHistory(bool suppliers)
{
    Prepare(suppliers);
    exec();
}

void TFinanceHistoryFrm::Query()
{
    // The grid is closed first, so an empty chooser leaves it empty instead of showing the
    // previous party.
    m_grid->Close();
    if (m_chooser->count() == 0 || m_chooser->currentIndex() < 0)
        return;
    const int id = m_chooser->currentData().toInt();
    FinanceDao dao;
    m_grid->Open(m_suppliers ? dao.GetSupplierAccountSql(id) : dao.GetClientAccountSql(id));
    const QStringList titles = m_suppliers
        ? QStringList{"日期", "商品编号", "商品名称", "规格", "发生类型", "发生金额", "实际支付", "增加应付金额", "备注"}
        : QStringList{"日期", "商品编号", "商品名称", "规格", "发生类型", "发生金额", "实际收入", "增加应收金额", "备注"};
    QList<int> widths(std::begin(kWidths), std::end(kWidths));
    if (!m_suppliers)
        widths[4] = 150;
    SetGridColumns(m_grid, titles, widths, 9);
    for (int hidden : {9, 10, 11})   // IsSum and the sort keys
        m_grid->SetColumnShown(hidden, false);
    // Columns 5 to 7 hold the amount, the actual payment or receipt and the added open amount, so
    // they get the figure format.
    m_grid->SetColumnFormat({5, 6, 7}, ResultGridModel::Format::Figure);
}

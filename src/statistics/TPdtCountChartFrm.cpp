/*
 * Shows stock distribution pies for what is chosen in the product tree. Widgets are placed at
 * absolute positions by placeBelowPanel, which also fixes the dialog's size. A tree selection
 * passes the product to the panel and places everything again. BuildCharts queries both pies using
 * the panel's node filter. sizeCharts fits both chart views to the widest label and to their
 * scroll box, and runs whenever that box resizes or the pies change.
 */
#include "TPdtCountChartFrm.h"

#include "ChartPieces.h"
#include "CommonInfo.h"
#include "ErrorGuard.h"
#include "FollowMinimise.h"
#include "StatisticsDao.h"
#include "TPdtTreeFrm.h"
#include "TQryFrm.h"

#include <QChart>
#include <QChartView>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QShowEvent>
#include <QSpinBox>
#include <QTabWidget>

namespace {
// Absolute layout metrics used by placeBelowPanel: tree width, gap, and the fixed size of the tab
// widget.
constexpr int kTreeWidth = 200;
constexpr int kGap = 2;
constexpr int kTabsWidth = 800;
constexpr int kTabsHeight = 480;
// A pie's size for its widest label: 3·w + 490 wide, 415 high, at least
// what its box shows.
constexpr int kPieRoom = 490;
constexpr int kPieHeight = 415;
// Permission id that BuildCharts checks before it queries the cost pie.
constexpr int kPermissionCost = 29;

// With setWidgetResizable(false), the view keeps the size sizeCharts gives it, so a wide pie
// scrolls instead of being squeezed.
QScrollArea *chartBox(QWidget *parent, QChartView *view)
{
    auto *box = new QScrollArea(parent);
    box->setWidget(view);
    box->setWidgetResizable(false);
    box->setFrameShape(QFrame::NoFrame);
    return box;
}
} // namespace

TPdtCountChartFrm::TPdtCountChartFrm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TPdtCountChartFrm"));
    setWindowTitle(QStringLiteral("商品库存分布统计"));
    setWindowFlag(Qt::WindowMinimizeButtonHint, true);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    m_tree = new TPdtTreeFrm(this, true);
    m_tree->setObjectName(QStringLiteral("pdtTree"));
    m_product = new TQryFrm(this);
    m_product->setObjectName(QStringLiteral("pnlProduct"));
    m_product->InitQueryPanel({}, this, {}, false, false, false, kTabsWidth - 100);

    m_build = new QPushButton(QStringLiteral("生成图表"), this);
    m_build->setObjectName(QStringLiteral("btnBuild"));
    m_save = new QPushButton(QStringLiteral("保存图片"), this);
    m_save->setObjectName(QStringLiteral("btnSavePicture"));

    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("tabCharts"));
    // The views are created without a parent; chartBox's setWidget reparents each into its scroll
    // area.
    m_pieces = ChartPieces::NewChartView(nullptr, QStringLiteral("商品库存件数分布统计图  (单位:件)"),
                                         QStringLiteral("chartPieces"));
    m_cost = ChartPieces::NewChartView(nullptr, QStringLiteral("商品库存成本分布统计图  (单位:元)"),
                                       QStringLiteral("chartCost"));
    m_piecesBox = chartBox(m_tabs, m_pieces);
    m_costBox = chartBox(m_tabs, m_cost);
    m_tabs->addTab(m_piecesBox, QStringLiteral("库存件数分布"));
    m_tabs->addTab(m_costBox, QStringLiteral("库存成本分布"));
    // "显示项数：" in the tabs' free corner, beside the pies it governs.
    auto *corner = new QWidget(m_tabs);
    auto *cornerLine = new QHBoxLayout(corner);
    cornerLine->setContentsMargins(0, 0, 4, 2);
    m_named = ChartPieces::NewNamedSlicesBox(corner);
    auto *namedLabel = new QLabel(QStringLiteral("显示项数："), corner);
    namedLabel->setBuddy(m_named);
    cornerLine->addWidget(namedLabel);
    cornerLine->addWidget(m_named);
    m_tabs->setCornerWidget(corner, Qt::TopRightCorner);
    // Only an initial size. placeBelowPanel sets the real geometry once a node is shown.
    m_tabs->resize(kTabsWidth, kTabsHeight);
    // The boxes get their size when the tabs are laid out; the pies follow.
    m_piecesBox->installEventFilter(this);

    connect(m_tree, &TPdtTreeFrm::NodeSelected, this, [this] { GuardAction(this, [this] { nodeChanged(); }); });
    connect(m_build, &QPushButton::clicked, this, [this] { GuardAction(this, [this] { BuildCharts(); }); });
    connect(m_save, &QPushButton::clicked, this, [this] { GuardAction(this, [this] { SavePicture(); }); });
    // A new slice count rebuilds both pies, which also runs their queries again.
    connect(m_named, &QSpinBox::valueChanged, this, [this] { GuardAction(this, [this] { BuildCharts(); }); });

    // The root is chosen and shown once at creation.
    GuardAction(this, [this] {
        m_tree->SelectNode(m_tree->Tree().RootNode());
        nodeChanged();
    });
}

TPdtCountChartFrm::~TPdtCountChartFrm()
{
    // Runs in the destructor body, before Qt deletes the dialog's child widgets.
    m_product->ClearPanel(true);
}

void TPdtCountChartFrm::showEvent(QShowEvent *event)
{
    if (!event->spontaneous()) {
        // Only a real opening refreshes. A restore from minimised does not: the tree reloads, the
        // panel follows the node, and both pies are built again.
        GuardAction(this, [this] {
            m_tree->RefreshFromMaster();
            nodeChanged();
            BuildCharts();
        });
    }
    QDialog::showEvent(event);
}

void TPdtCountChartFrm::changeEvent(QEvent *event)
{
    FollowMinimise(this, event);
    QDialog::changeEvent(event);
}

bool TPdtCountChartFrm::eventFilter(QObject *watched, QEvent *event)
{
    // The filter only reacts to the event. It never consumes it, so the box still handles its own
    // resize.
    if (watched == m_piecesBox && event->type() == QEvent::Resize)
        sizeCharts();
    return QDialog::eventFilter(watched, event);
}

void TPdtCountChartFrm::nodeChanged()
{
    m_product->SetProduct(m_tree->SelectedProduct(), true, {}, {}, -1);
    // placeBelowPanel reads the panel's height, so it must run after SetProduct.
    placeBelowPanel();
}

void TPdtCountChartFrm::placeBelowPanel()
{
    // Example: left = 2 + 200 + 4 = 206. With a button w wide, both buttons sit at 998 - w and end
    // 8 pixels short of the tabs' right edge at 1006.
    const int left = kGap + kTreeWidth + kGap * 2;
    m_product->move(left, kGap);
    const int buttonsLeft = left + kTabsWidth - m_build->sizeHint().width();
    m_build->move(buttonsLeft - 10 + kGap, kGap);
    m_save->move(buttonsLeft - 10 + kGap, kGap + m_build->sizeHint().height() + 4);
    // Both buttons take the build button's width so that they line up.
    for (QPushButton *b : {m_build, m_save})
        b->resize(m_build->sizeHint().width(), b->sizeHint().height());
    // The tabs start below whichever is lower, the product panel or the save button.
    const int top = std::max(m_product->y() + m_product->height(), m_save->y() + m_save->height()) + kGap;
    m_tabs->setGeometry(left, top, kTabsWidth, kTabsHeight);
    const int height = top + kTabsHeight + 10;
    m_tree->setGeometry(kGap, kGap, kTreeWidth, height - 2 * kGap);
    // The dialog is 206 + 800 + 2 + 4 = 1012 wide and top + 490 high. It cannot be resized.
    setFixedSize(left + kTabsWidth + kGap + 4, height);
    sizeCharts();
}

void TPdtCountChartFrm::sizeCharts()
{
    // The pies fill their box, so that no scroll bar shows while they fit;
    // long names widen both, and the box then scrolls sideways to them.
    const int wanted = 3 * ChartPieces::WidestSliceLabel(m_pieces->chart(), font()) + kPieRoom;
    // maximumViewportSize is the room with no scroll bars shown.
    QSize room = m_piecesBox->maximumViewportSize();
    if (wanted > room.width())
        room.rheight() -= m_piecesBox->horizontalScrollBar()->sizeHint().height();
    // Never smaller than the box in either direction, and never less than 415 high.
    const QSize size(std::max(wanted, room.width()), std::max(kPieHeight, room.height()));
    m_pieces->resize(size);
    m_cost->resize(size);
}

void TPdtCountChartFrm::BuildCharts()
{
    StatisticsDao dao;
    const ProductNodeFilter node = m_product->NodeFilter();
    ChartPieces::ShowPie(m_pieces->chart(),
                         dao.ReadChartPoints(dao.GetStockDistributionSql(false, node), QStringLiteral("Pdt_Name"),
                                             QStringLiteral("PdtCount")),
                         false, m_named->value());
    // Cost figures are shown only to those who may see them.
    const bool cost = CommonInfo::GetInstance().HasPermission(kPermissionCost);
    // Without the permission, the cost tab is disabled and its pie is drawn from an empty list
    // instead of from a query.
    m_tabs->setTabEnabled(1, cost);
    ChartPieces::ShowPie(m_cost->chart(),
                         cost ? dao.ReadChartPoints(dao.GetStockDistributionSql(true, node),
                                                    QStringLiteral("Pdt_Name"), QStringLiteral("PdtCost"))
                              : QList<ChartPoint>(),
                         false, m_named->value());
    // New slices mean new label widths, so the views are sized again.
    sizeCharts();
}

QString TPdtCountChartFrm::SavePicture()
{
    // Index 1 is the cost tab, because it was added second. The tab's text becomes the default
    // file name.
    const bool cost = m_tabs->currentIndex() == 1;
    return ChartPieces::SavePicture(this, cost ? m_cost : m_pieces,
                                    m_tabs->tabText(m_tabs->currentIndex()) + QStringLiteral(".png"));
}

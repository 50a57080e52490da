/*
 * Builds one chart dialog from a Config and uses it to set up the four sales and profit charts.
 * The constructor lays out a panel of lists and buttons above a chart view, sized for bars or for
 * a pie. When the window is opened, showEvent refills the lists, Redraw fetches rows through the
 * Config's rows callback and hands them to ChartPieces, and fitToChart then widens a label-sized
 * pie. Button clicks, the pie's slice-count box and the first draw all run inside GuardAction.
 */
#include "TChartFrm.h"

#include "ChartPieces.h"
#include "ErrorGuard.h"
#include "FollowMinimise.h"
#include "PeriodLists.h"
#include "StatisticsDao.h"

#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {
// Minimum chart view sizes: bars take kBarChart and pies take kPieChart. The window's starting
// size is worked out from whichever one applies.
const QSize kBarChart(820, 480);
const QSize kPieChart(760, 515);
// What a pie needs besides its widest label: the pie and the legend.
constexpr int kPieRoom = 610;
// Margin and spacing of the window's column layout. The resize counts it twice across (left,
// right) and three times down (top, between panel and chart, bottom).
constexpr int kMargin = 4;

// Appends a caption, a combo box and 12 pixels of spacing to the panel line. The label is the
// box's buddy, so its mnemonic focuses the list. The caller keeps the returned box.
QComboBox *addList(QHBoxLayout *line, QWidget *panel, const QString &caption, const QString &name, int width)
{
    auto *label = new QLabel(caption, panel);
    auto *list = new QComboBox(panel);
    list->setObjectName(name);
    list->setMinimumWidth(width);
    list->setMaxVisibleItems(16);
    label->setBuddy(list);
    line->addWidget(label);
    line->addWidget(list);
    line->addSpacing(12);
    return list;
}
} // namespace

// Only lays out and wires the window. Nothing is queried here: the lists stay empty until
// showEvent fills them, and that is also when the first draw happens.
TChartFrm::TChartFrm(QWidget *parent, Config config) : QDialog(parent), m_config(std::move(config))
{
    setObjectName(m_config.objectName);
    setWindowTitle(m_config.caption);
    setWindowFlag(Qt::WindowMinimizeButtonHint, true);
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    m_panel = new QFrame(this);
    m_panel->setObjectName(QStringLiteral("pnlTop"));
    m_panel->setFrameShape(QFrame::StyledPanel);
    auto *line = new QHBoxLayout(m_panel);
    line->setContentsMargins(8, 4, 8, 4);
    m_years = addList(line, m_panel, QStringLiteral("统计年份："), QStringLiteral("cmbYear"), 90);
    // With Months::None, m_months stays null. Redraw and showEvent check for that.
    if (m_config.months != Months::None)
        m_months = addList(line, m_panel, QStringLiteral("统计月份："), QStringLiteral("cmbMonth"), 90);
    // Only pies get the slice-count box. m_named stays null for bars, so Redraw reads it only on
    // the pie branch.
    if (m_config.kind == Kind::Pie) {
        m_named = ChartPieces::NewNamedSlicesBox(m_panel);
        auto *label = new QLabel(QStringLiteral("显示项数："), m_panel);
        label->setBuddy(m_named);
        line->addWidget(label);
        line->addWidget(m_named);
        line->addSpacing(12);
    }
    auto *redraw = new QPushButton(QStringLiteral("重新生成"), m_panel);
    redraw->setObjectName(QStringLiteral("btnRedraw"));
    line->addWidget(redraw);
    // The stretch pushes the save button to the right end of the line.
    line->addStretch(1);
    auto *save = new QPushButton(QStringLiteral("保存图片"), m_panel);
    save->setObjectName(QStringLiteral("btnSavePicture"));
    line->addWidget(save);

    m_view = ChartPieces::NewChartView(this, m_config.title, QStringLiteral("chart"));
    const QSize size = m_config.kind == Kind::MonthBars ? kBarChart : kPieChart;
    m_view->setMinimumSize(size);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    column->setSpacing(kMargin);
    column->addWidget(m_panel);
    column->addWidget(m_view, 1);
    // Example: for bars with a panel hint 30 high, the window starts at 828 by 522 (820 + 8
    // across, 480 + 30 + 12 down).
    resize(size.width() + 2 * kMargin, size.height() + m_panel->sizeHint().height() + 3 * kMargin);

    connect(redraw, &QPushButton::clicked, this, [this] { GuardAction(this, [this] { Redraw(); }); });
    connect(save, &QPushButton::clicked, this, [this] { GuardAction(this, [this] { SavePicture(); }); });
    if (m_named) {
        // Any change of the count redraws through Redraw, which runs the rows query again, not
        // only the pie.
        connect(m_named, &QSpinBox::valueChanged, this, [this] { GuardAction(this, [this] { Redraw(); }); });
    }
}

QChart *TChartFrm::Chart() const
{
    return m_view->chart();
}

void TChartFrm::showEvent(QShowEvent *event)
{
    // Restoring a minimised window shows it again; only opening it starts afresh.
    if (!event->spontaneous()) {
        PeriodLists::FillYears(m_years);
        if (m_months) {
            PeriodLists::FillMonths(m_months);
            if (m_config.months == Months::WithWholeYear)
                m_months->insertItem(0, QStringLiteral("所有月份"), 0);
        }
        GuardAction(this, [this] {
            Redraw();
            // fitToChart runs after Redraw because it measures the labels of the slices just
            // drawn.
            fitToChart();
        });
    }
    QDialog::showEvent(event);
}

void TChartFrm::changeEvent(QEvent *event)
{
    FollowMinimise(this, event);
    QDialog::changeEvent(event);
}

// With no month list the month is 0. The bar windows' callbacks ignore it anyway. Pies pass true
// as ShowPie's third argument, where the stock pies pass false.
void TChartFrm::Redraw()
{
    const int year = PeriodLists::ChosenYear(m_years);
    const int month = m_months ? PeriodLists::ChosenMonth(m_months) : 0;
    const QList<ChartPoint> rows = m_config.rows(year, month);
    if (m_config.kind == Kind::MonthBars)
        ChartPieces::ShowMonthBars(Chart(), rows, m_config.seriesName, m_config.unit);
    else
        ChartPieces::ShowPie(Chart(), rows, true, m_named->value());
}

void TChartFrm::fitToChart()
{
    // Only the product pie sets sizeToLabels. Every other window keeps the size set in the
    // constructor.
    if (!m_config.sizeToLabels)
        return;
    // Long names widen the pie so that its marks and the legend fit.
    const int widest = ChartPieces::WidestSliceLabel(Chart(), font());
    // Room the window needs outside the chart view: the margins, the panel, and slack for the
    // frame.
    const QSize reserved(2 * kMargin + 40, m_panel->sizeHint().height() + 3 * kMargin + 80);
    // Example: a widest label of 300 asks for max(760, 300 + 610) = 910 by 515. BoundedByScreen
    // then limits that to the screen, less the reserved room.
    const QSize wanted = ChartPieces::BoundedByScreen(
        QSize(std::max(kPieChart.width(), widest + kPieRoom), kPieChart.height()), this, reserved);
    m_view->setMinimumSize(wanted);
    // Uses max, so the window only widens and never shrinks one the user has enlarged.
    resize(std::max(width(), wanted.width() + 2 * kMargin), height());
}

QString TChartFrm::SavePicture()
{
    // The caption plus ".png" is offered as the file name.
    return ChartPieces::SavePicture(this, m_view, m_config.caption + QStringLiteral(".png"));
}

TPdtSellByDateFrm::TPdtSellByDateFrm(QWidget *parent)
    : TChartFrm(parent, {QStringLiteral("TPdtSellByDateFrm"), QStringLiteral("销售量统计图"),
                         QStringLiteral("商品销售金额统计图"), Kind::MonthBars, Months::None,
                         [](int year, int) {
                             // A fresh StatisticsDao is built on every draw. The two names are the
                             // columns read as each point's label and value.
                             StatisticsDao dao;
                             return dao.ReadChartPoints(dao.GetMonthSalesAmountSql(year), QStringLiteral("Id"),
                                                        QStringLiteral("SellAmount"));
                         },
                         QStringLiteral("销售金额"), QStringLiteral(" 元"), false})
{
}

TProfitByDateFrm::TProfitByDateFrm(QWidget *parent)
    : TChartFrm(parent, {QStringLiteral("TProfitByDateFrm"), QStringLiteral("商品利润统计图"),
                         QStringLiteral("商品利润统计图"), Kind::MonthBars, Months::None,
                         [](int year, int) {
                             StatisticsDao dao;
                             return dao.ReadChartPoints(dao.GetMonthProfitSql(year), QStringLiteral("Id"),
                                                        QStringLiteral("Profit"));
                         },
                         QStringLiteral("利润"), QStringLiteral("元"), false})
{
}

TPdtSellByPdtCodeFrm::TPdtSellByPdtCodeFrm(QWidget *parent)
    : TChartFrm(parent, {QStringLiteral("TPdtSellByPdtCodeFrm"), QStringLiteral("商品销售统计分布图"),
                         QStringLiteral("商品销量统计分布图   (单位：元)"), Kind::Pie, Months::WithWholeYear,
                         [](int year, int month) {
                             StatisticsDao dao;
                             // The product pie offers the whole-year entry and sizes itself to its
                             // labels.
                             return dao.ReadChartPoints(dao.GetProductSalesSql(year, month),
                                                        QStringLiteral("Pdt_Name"), QStringLiteral("SellAmount"));
                         },
                         {}, {}, true})
{
}

TPdtSellByClientTypeFrm::TPdtSellByClientTypeFrm(QWidget *parent)
    : TChartFrm(parent, {QStringLiteral("TPdtSellByClientTypeFrm"), QStringLiteral("商品销量来源统计分布图"),
                         QStringLiteral("商品销量来源统计分布图   (单位：元)"), Kind::Pie, Months::Plain,
                         [](int year, int month) {
                             StatisticsDao dao;
                             // The client-source pie has plain months only and keeps its fixed
                             // size.
                             return dao.ReadChartPoints(dao.GetSourceSalesSql(year, month),
                                                        QStringLiteral("FullName"), QStringLiteral("SellAmount"));
                         },
                         {}, {}, false})
{
}

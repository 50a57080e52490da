#pragma once

#include "ChartRules.h"

#include <QDialog>
#include <functional>

class QChart;
class QChartView;
class QComboBox;
class QFrame;
class QPushButton;
class QSpinBox;

// A chart window over a year (and a month): a panel line with "统计年份："
// (and "统计月份："), for a pie "显示项数：" (how many slices keep their
// names, the rest being "其他"; a change draws the pie again), "重新生成"
// and "保存图片", and the chart below it. The
// year and month lists are filled and set to today at every opening, and
// the chart is drawn then; "重新生成" draws it again for the chosen period.
// The four sales and profit windows are configurations of it.
class TChartFrm : public QDialog
{
    Q_OBJECT
public:
    enum class Months { None, WithWholeYear, Plain };
    enum class Kind { MonthBars, Pie };

    struct Config
    {
        QString objectName;
        QString caption;
        QString title;
        Kind kind = Kind::Pie;
        Months months = Months::None;
        // The statement's rows for (year, month); month 0 is the whole year.
        std::function<QList<ChartPoint>(int year, int month)> rows;
        // Bars: the series' name and the unit after the value axis's figures.
        QString seriesName;
        QString unit;
        // A pie: its size follows its widest label.
        bool sizeToLabels = false;
    };

    QChartView *ChartView() const { return m_view; }
    // "显示项数：" of a pie; null for bars.
    QSpinBox *NamedSlicesBox() const { return m_named; }
    QChart *Chart() const;

    // Draws the chart of the chosen period. Throws DbError.
    void Redraw();
    // "保存图片": returns the file written, or empty.
    QString SavePicture();

protected:
    TChartFrm(QWidget *parent, Config config);

    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void fitToChart();

    Config m_config;
    QFrame *m_panel = nullptr;
    QComboBox *m_years = nullptr;
    QComboBox *m_months = nullptr;
    QSpinBox *m_named = nullptr;
    QChartView *m_view = nullptr;
};

// "销售量统计图": the sales amount of each month of the year.
class TPdtSellByDateFrm : public TChartFrm
{
    Q_OBJECT
public:
    explicit TPdtSellByDateFrm(QWidget *parent = nullptr);
};

// "商品利润统计图": the profit of each month of the year.
class TProfitByDateFrm : public TChartFrm
{
    Q_OBJECT
public:
    explicit TProfitByDateFrm(QWidget *parent = nullptr);
};

// "商品销售统计分布图": the sales amount per product of a year or a month.
class TPdtSellByPdtCodeFrm : public TChartFrm
{
    Q_OBJECT
public:
    explicit TPdtSellByPdtCodeFrm(QWidget *parent = nullptr);
};

// "商品销量来源统计分布图": the sales amount per client source of a month.
class TPdtSellByClientTypeFrm : public TChartFrm
{
    Q_OBJECT
public:
    explicit TPdtSellByClientTypeFrm(QWidget *parent = nullptr);
};

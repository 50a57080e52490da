#pragma once

#include "ChartRules.h"

#include <QDialog>

class QChart;
class QChartView;
class QPushButton;
class QScrollArea;
class QSpinBox;
class QTabWidget;
class TPdtTreeFrm;
class TQryFrm;

// "商品库存分布统计": where the current stock sits. The product tree on the
// left chooses a category (one slice per product of its subtree) or a
// product (one slice per style variant in stock, narrowed by the style
// values chosen in the product panel); two tabs hold the pies by pieces
// ("库存件数分布") and by cost ("库存成本分布"). "生成图表" draws both for
// the current choice, as does opening the window, and so does a change of
// "显示项数：" (how many slices keep their names, the rest being "其他");
// "保存图片" saves the pie of the tab shown. The cost pie needs the cost
// permission.
class TPdtCountChartFrm : public QDialog
{
    Q_OBJECT
public:
    explicit TPdtCountChartFrm(QWidget *parent = nullptr);
    ~TPdtCountChartFrm() override;

    TPdtTreeFrm *TreePanel() const { return m_tree; }
    TQryFrm *ProductPanel() const { return m_product; }
    QTabWidget *Tabs() const { return m_tabs; }
    QChartView *PiecesView() const { return m_pieces; }
    QChartView *CostView() const { return m_cost; }
    QSpinBox *NamedSlicesBox() const { return m_named; }

    // Draws both pies of the chosen node and style values. Throws DbError.
    void BuildCharts();
    // "保存图片": returns the file written, or empty.
    QString SavePicture();

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void nodeChanged();
    void placeBelowPanel();
    void sizeCharts();

    TPdtTreeFrm *m_tree = nullptr;
    TQryFrm *m_product = nullptr;
    QTabWidget *m_tabs = nullptr;
    QScrollArea *m_piecesBox = nullptr;
    QScrollArea *m_costBox = nullptr;
    QChartView *m_pieces = nullptr;
    QChartView *m_cost = nullptr;
    QPushButton *m_build = nullptr;
    QPushButton *m_save = nullptr;
    QSpinBox *m_named = nullptr;
};

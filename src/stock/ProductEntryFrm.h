#pragma once

#include "EntryScreenFrm.h"
#include "PdtStockDao.h"

class ProductPictureBox;
class QLineEdit;
class TPdtTreeFrm;
class TQryFrm;

// An entry screen about one product and style: the product tree on the
// left, the product panel "商品基本信息" with its style picker, and the
// section "库存信息" showing the stock and unit cost of the chosen product
// and style (the cost only with permission 29). Choosing a node or a style
// value reads the stock again and lets the screen reset its entry; opening
// the screen refreshes the tree from the master tree; a booking reads the
// stock it left. A screen may show beside the product panel the chosen
// product's picture for the chosen style, from the picture folders when
// their root is set; clicking it opens the viewer on the product's pictures.
class ProductEntryFrm : public EntryScreenFrm
{
    Q_OBJECT
public:
    ~ProductEntryFrm() override;

    TPdtTreeFrm *TreePanel() const { return m_tree; }
    TQryFrm *ProductPanel() const { return m_product; }
    // The product's picture, or null on a screen without one.
    ProductPictureBox *PictureBox() const { return m_pictureBox; }

protected:
    static constexpr int PermissionProfit = 28;
    static constexpr int PermissionCost = 29;

    ProductEntryFrm(const QString &caption, const QString &success, QWidget *parent);

    // Appends "库存信息" ("当前库存：", "当前成本："); the screen's first section.
    void AddStockSection(const FieldGrid &grid);
    // Adds the product's picture beside the product panel; call before
    // LayoutWithTree.
    void AddPictureBox();
    // Places toolbar, tree, hints, product panel and the bottom control; call
    // once the bottom control is complete.
    void LayoutWithTree();

    // A node was chosen (the stock is read already): reset the entry.
    virtual void ProductChanged() = 0;
    // A style value was chosen (the stock is read already).
    virtual void StyleChanged() = 0;
    // The stock row was read and shown.
    virtual void StockRead() {}

    void Opened() override;
    void Booked() override;

    // Refuses a category ("不能对商品类别进行操作!") and a style left without a
    // value in a bound group; true when the product may be booked.
    bool CheckProduct();
    // Reads the stock row of the chosen product and style again and, when
    // `count` would take more than it holds, asks whether to go on; true
    // to book.
    bool ConfirmStockSuffices(double count);

    // The stock row as last read (count and cost 0, id -1 for none).
    const PdtStockDao::Stock &StockRow() const { return m_stockRow; }
    void ReadStock();
    QLineEdit *CostField() const { return m_cost; }
    PdtStockDao &StockDao() { return m_stockDao; }
    QString Code() const;

private:
    void productChanged();
    void styleChanged();
    void showPicture();
    void openViewer(const QString &file);

    PdtStockDao m_stockDao;
    PdtStockDao::Stock m_stockRow;
    TPdtTreeFrm *m_tree = nullptr;
    QFrame *m_productFrame = nullptr;
    TQryFrm *m_product = nullptr;
    QLineEdit *m_stock = nullptr;
    QLineEdit *m_cost = nullptr;
    QFrame *m_pictureFrame = nullptr;
    ProductPictureBox *m_pictureBox = nullptr;
    // The picture root as read when the screen was opened; empty when not set.
    QString m_pictureRoot;
};

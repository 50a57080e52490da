#pragma once

#include "PdtStockDao.h"

#include <QDialog>

class PictureToolbar;
class QComboBox;
class QDateEdit;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class TPdtTreeFrm;
class TQryFrm;

// The three stock movements without a trading partner.
enum class MovementKind { Loss, Import, TransferOut };

// The entry screen of one stock movement without a trading partner: the
// product tree, the product panel with its style picker, the stock and cost
// of the chosen product and style, the quantity, the unit cost and their
// total, the remark, the date and the operator, and "确定", which books the
// entry through the stock ledger after the screen's checks. A loss or a
// transfer-out is valued at the stock row's exact unit cost (shown rounded);
// an import at the cost the user types. A saved flag refuses to book an
// unchanged entry twice. All messages go through the message seam; a ledger
// failure writes nothing and is reported as missing write permission.
class StockMovementFrm : public QDialog
{
    Q_OBJECT
public:
    StockMovementFrm(MovementKind kind, QWidget *parent);
    ~StockMovementFrm() override;

    MovementKind Kind() const { return m_kind; }
    // Runs the checks and books the entry; true when it was booked.
    bool Save();
    bool IsSaved() const { return m_saved; }

    TPdtTreeFrm *TreePanel() const { return m_tree; }
    TQryFrm *ProductPanel() const { return m_product; }

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    struct Texts;
    static const Texts &TextsOf(MovementKind kind);
    bool costIsTyped() const { return m_kind == MovementKind::Import; }

    void buildHints(const Texts &t);
    void buildBottom(const Texts &t);
    QLineEdit *field(QWidget *parent, const QString &caption, const QString &name, int column, int row,
                     bool readOnly, int span = 1, QLabel **labelOut = nullptr);
    void applyPermissions();
    void productChanged();
    void styleChanged();
    void readStock();
    void resetEntry();
    void recomputeTotal();
    double unitCost() const;
    bool refuse(const QString &text);

    const MovementKind m_kind;
    const Texts &m_texts;
    PdtStockDao m_stockDao;
    PdtStockDao::Stock m_stockRow;
    bool m_saved = false;
    bool m_resetting = false;

    PictureToolbar *m_toolbar = nullptr;
    QFrame *m_hints = nullptr;
    TPdtTreeFrm *m_tree = nullptr;
    QFrame *m_productFrame = nullptr;
    TQryFrm *m_product = nullptr;
    QFrame *m_bottom = nullptr;

    QLineEdit *m_stock = nullptr;
    QLineEdit *m_cost = nullptr;
    QLineEdit *m_count = nullptr;
    QLineEdit *m_unitCost = nullptr;
    QLineEdit *m_total = nullptr;
    QLineEdit *m_remark = nullptr;
    QList<QWidget *> m_costWidgets;
    QDateEdit *m_date = nullptr;
    QComboBox *m_operator = nullptr;
    QPushButton *m_confirm = nullptr;
};

#pragma once

#include "PdtStockDao.h"
#include "PdtStyleDao.h"
#include "PdtStyleTradeDao.h"

#include <QDialog>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class ResultGrid;
class TQryFrm;

// The dialog "库存修改": corrects the quantity, the unit cost or the style
// values of one stock row of a current-stock grid. Confirming replaces the
// row through the stock ledger; it refuses a move onto a style string under
// which the product already has a stock row or trade records, an incomplete
// style choice, and an empty quantity or cost. A quantity or cost left as
// shown keeps the row's exact value. Messages go through the message seam;
// a database failure reaches the error guard and the dialog stays open.
class TPdtCountEditFrm : public QDialog
{
    Q_OBJECT
public:
    explicit TPdtCountEditFrm(QWidget *parent = nullptr);
    ~TPdtCountEditFrm() override;

    // Fills the dialog from the grid's current stock row and shows it
    // modally; true when the row was changed. Returns false at once, showing
    // nothing, when there is no current row or it is the sum row.
    bool Open(ResultGrid *grid);
    // Fills the dialog from the grid's current stock row without showing it;
    // false (and nothing filled) for no row or the sum row.
    bool Prepare(ResultGrid *grid);
    // Runs the checks and writes the change; true (and the dialog accepted)
    // when it was written. Throws DbError when the ledger fails.
    bool Confirm();

    TQryFrm *ProductPanel() const { return m_product; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void relayout();
    bool refuse(const QString &text);

    PdtStockDao m_stockDao;
    PdtStyleDao m_styleDao;
    PdtStyleTradeDao m_tradeDao;

    qint64 m_rowId = -1;
    QString m_code;
    QString m_oldStyle;
    double m_exactCount = 0;
    double m_exactCost = 0;
    QString m_shownCount;
    QString m_shownCost;

    QFrame *m_productFrame = nullptr;
    TQryFrm *m_product = nullptr;
    QFrame *m_stockFrame = nullptr;
    QLineEdit *m_count = nullptr;
    QLabel *m_costLabel = nullptr;
    QLineEdit *m_cost = nullptr;
    QPushButton *m_confirm = nullptr;
    QPushButton *m_cancel = nullptr;
};

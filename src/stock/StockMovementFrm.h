#pragma once

#include "ProductEntryFrm.h"

class QLineEdit;

// The three stock movements without a trading partner.
enum class MovementKind { Loss, Import, TransferOut };

// The entry screen of one stock movement without a trading partner: the
// quantity, the unit cost and their total, the remark, the date and the
// operator; "确定" books the entry through the stock ledger after the
// screen's checks. A loss or a transfer-out is valued at the stock row's
// exact unit cost (shown rounded) and asks first when it takes more than the
// stock holds; an import at the cost the user types.
class StockMovementFrm : public ProductEntryFrm
{
    Q_OBJECT
public:
    StockMovementFrm(MovementKind kind, QWidget *parent);

    MovementKind Kind() const { return m_kind; }

protected:
    Booking CheckedBooking() override;
    void Opened() override;
    void ProductChanged() override;
    void StyleChanged() override;
    void StockRead() override;

private:
    struct Texts;
    static const Texts &TextsOf(MovementKind kind);
    bool costIsTyped() const { return m_kind == MovementKind::Import; }

    void resetEntry();
    void recomputeTotal();
    double unitCost() const;

    const MovementKind m_kind;
    const Texts &m_texts;

    QLineEdit *m_count = nullptr;
    QLineEdit *m_unitCost = nullptr;
    QLineEdit *m_total = nullptr;
    QLineEdit *m_remark = nullptr;
};

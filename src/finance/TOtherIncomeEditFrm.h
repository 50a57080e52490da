#pragma once

#include "EntryScreenFrm.h"

#include <memory>

class PdtStockDao;
class QComboBox;
class QLineEdit;
class SettlementPartyBox;

// The entry of other (non-operating) income ("其他非营业收入数据录入"),
// money received from a client or a supplier included: each "确定" books one
// row of other income through the stock ledger, which settles the party's
// account. The window keeps its entries after a booking.
class TOtherIncomeEditFrm : public EntryScreenFrm
{
    Q_OBJECT
public:
    explicit TOtherIncomeEditFrm(QWidget *parent = nullptr);
    ~TOtherIncomeEditFrm() override;

protected:
    Booking CheckedBooking() override;
    void Opened() override;

private:
    std::unique_ptr<PdtStockDao> m_ledger;
    std::unique_ptr<SettlementPartyBox> m_party;
    QComboBox *m_type = nullptr;
    QComboBox *m_operator = nullptr;
    QLineEdit *m_amount = nullptr;
    QLineEdit *m_remark = nullptr;
};

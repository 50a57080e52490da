#pragma once

#include "MoneyEntryFrm.h"

// The entry of other (non-operating) income ("其他非营业收入数据录入"),
// money received from a client or a supplier included: each "确定" books one
// row of other income through the stock ledger, which settles the party's
// account. The window keeps its entries after a booking.
class TOtherIncomeEditFrm : public MoneyEntryFrm
{
    Q_OBJECT
public:
    explicit TOtherIncomeEditFrm(QWidget *parent = nullptr);

protected:
    Booking CheckedBooking() override { return CheckedMoney(); }
    void Opened() override;
};

#pragma once

#include "EntryScreenFrm.h"

#include <functional>
#include <memory>

class PdtStockDao;
class QComboBox;
class QLineEdit;
class SettlementPartyBox;

// What the entries of other income and of expenses share: the section of
// date, type, handler, amount and remark, the box of the client or supplier
// a settlement type settles with, "确定", the checks (type, amount, party)
// and the booking through the stock ledger, which settles the party's
// account. The amount is booked positive for income, negated for expenses.
class MoneyEntryFrm : public EntryScreenFrm
{
    Q_OBJECT
public:
    ~MoneyEntryFrm() override;

    // Two columns of fields across the entry's width.
    static constexpr FieldGrid Grid{90, {4, 284, 284}, {180, 180, 180}};
    // The code of the chosen type; -1 for none.
    static int ChosenType(const QComboBox *types);

protected:
    struct MoneyTexts
    {
        QString section;      // "收入数据"
        QString dateCaption;  // "收入日期："
        QString typeCaption;  // "收入类型："
        QString amountCaption;
        QString partySection; // the box's title, also its heading while no party is asked for
        QString partyCaption; // "收入对象："
        QString nobody;       // "收入来源 无"
        QString noType;       // the refusal without a type
        QString noAmount;     // the refusal of an empty amount
        int sign;             // +1 income, -1 expense
    };

    MoneyEntryFrm(const QString &caption, QWidget *parent);

    // Builds the section, the party box and "确定" on the screen (or on the
    // page being built); `fillTypes` fills the type list.
    void AddMoneyEntry(const MoneyTexts &texts, const std::function<void(QComboBox *)> &fillTypes);
    // Refills the party lists and the handler list (the logged-in user chosen).
    void RefillMoneyEntry();
    // The checks in their order; the booking when all pass.
    Booking CheckedMoney();

    PdtStockDao &Ledger() const { return *m_ledger; }

private:
    MoneyTexts m_texts;
    std::unique_ptr<PdtStockDao> m_ledger;
    std::unique_ptr<SettlementPartyBox> m_party;
    QComboBox *m_type = nullptr;
    QComboBox *m_operator = nullptr;
    QLineEdit *m_amount = nullptr;
    QLineEdit *m_remark = nullptr;
};

#pragma once

#include "ProductEntryFrm.h"
#include "TradeFigures.h"

#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The entry screen of one trade movement: price, count and extra cost,
// whose total, amount paid or received and open amount follow each other as
// they are typed, the supplier or client, the date and the operator; "确定"
// books the entry through the stock ledger after the screen's checks. A sale
// or a return to the supplier of more than the stock holds asks first. The
// sale and client-return screens start with an ordinary client each time
// they are opened.
class TradeEntryFrm : public ProductEntryFrm
{
    Q_OBJECT
public:
    // Opens the supplier or client editor (set by the main program); the
    // screen reloads its list afterwards.
    using EditorHook = std::function<void(QWidget *parent)>;

    TradeEntryFrm(TradeKind kind, QWidget *parent);

    TradeKind Kind() const { return m_kind; }

protected:
    // The editor of the screen's party button, or null for none.
    virtual EditorHook *PartyEditor() const { return nullptr; }

    Booking CheckedBooking() override;
    void Opened() override;
    void ProductChanged() override;
    void StyleChanged() override;

private:
    struct Texts;
    static const Texts &TextsOf(TradeKind kind);
    bool isSale() const { return m_kind == TradeKind::Sale || m_kind == TradeKind::ClientReturn; }
    bool takesStock() const { return m_kind == TradeKind::Sale || m_kind == TradeKind::SupplierReturn; }

    void buildEntry(const Texts &t);
    void buildParty(const Texts &t);
    void reloadParties();
    void resetEntry(bool keepPrice);
    void recomputeTotal();
    void recomputeOpen();
    void editParty();

    const TradeKind m_kind;
    const Texts &m_texts;

    QLineEdit *m_price = nullptr;
    QLineEdit *m_count = nullptr;
    QLineEdit *m_extra = nullptr;
    QLineEdit *m_total = nullptr;
    QLineEdit *m_profit = nullptr;
    QLineEdit *m_paid = nullptr;
    QLineEdit *m_open = nullptr;
    QLineEdit *m_remark = nullptr;
    QComboBox *m_party = nullptr;
    QRadioButton *m_ordinary = nullptr;
    QRadioButton *m_vip = nullptr;
    QComboBox *m_comeFrom = nullptr;
    QPushButton *m_partyButton = nullptr;
};

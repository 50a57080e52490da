#pragma once

#include "PdtStockDao.h"
#include "TradeFigures.h"

#include <QDialog>
#include <functional>

class PictureToolbar;
class QComboBox;
class QDateEdit;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TPdtTreeFrm;
class TQryFrm;

// The entry screen of one trade movement: the product tree, the product
// panel with its style picker, the stock and cost of the chosen product and
// style, the entry fields whose figures follow each other as they are typed,
// the supplier or client, the date and the operator, and "确定", which books
// the entry through the stock ledger after the screen's checks. A saved flag
// refuses to book an unchanged entry twice. All messages go through the
// message seam; a ledger failure writes nothing and is reported as missing
// write permission.
class TradeEntryFrm : public QDialog
{
    Q_OBJECT
public:
    // Opens the supplier or client editor (set by the main program); the
    // screen reloads its list afterwards.
    using EditorHook = std::function<void(QWidget *parent)>;

    TradeEntryFrm(TradeKind kind, QWidget *parent);
    ~TradeEntryFrm() override;

    TradeKind Kind() const { return m_kind; }
    // Runs the checks and books the entry; true when it was booked.
    bool Save();
    bool IsSaved() const { return m_saved; }

    TPdtTreeFrm *TreePanel() const { return m_tree; }
    TQryFrm *ProductPanel() const { return m_product; }

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    // The editor of the screen's party button, or null for none.
    virtual EditorHook *PartyEditor() const { return nullptr; }

private:
    struct Texts;
    static const Texts &TextsOf(TradeKind kind);
    bool isSale() const { return m_kind == TradeKind::Sale || m_kind == TradeKind::ClientReturn; }

    void buildHints(const Texts &t);
    void buildBottom(const Texts &t);
    QLineEdit *field(QWidget *parent, const QString &caption, const QString &name, int column, int row,
                     bool readOnly, int span = 1, QLabel **labelOut = nullptr);
    void applyPermissions();
    void reloadParties();
    void productChanged();
    void styleChanged();
    void showStock();
    void resetEntry(bool keepPrice);
    void recomputeTotal();
    void recomputeOpen();
    void editParty();
    bool refuse(const QString &text);

    const TradeKind m_kind;
    const Texts &m_texts;
    PdtStockDao m_stockDao;
    bool m_saved = false;
    bool m_resetting = false;

    PictureToolbar *m_toolbar = nullptr;
    QFrame *m_hints = nullptr;
    TPdtTreeFrm *m_tree = nullptr;
    QFrame *m_productFrame = nullptr;
    TQryFrm *m_product = nullptr;
    QFrame *m_bottom = nullptr;

    QLineEdit *m_stock = nullptr;
    QLabel *m_costLabel = nullptr;
    QLineEdit *m_cost = nullptr;
    QLineEdit *m_price = nullptr;
    QLineEdit *m_count = nullptr;
    QLineEdit *m_extra = nullptr;
    QLineEdit *m_total = nullptr;
    QLabel *m_profitLabel = nullptr;
    QLineEdit *m_profit = nullptr;
    QLineEdit *m_paid = nullptr;
    QLineEdit *m_open = nullptr;
    QLineEdit *m_remark = nullptr;
    QComboBox *m_party = nullptr;
    QRadioButton *m_ordinary = nullptr;
    QRadioButton *m_vip = nullptr;
    QComboBox *m_comeFrom = nullptr;
    QPushButton *m_partyButton = nullptr;
    QDateEdit *m_date = nullptr;
    QComboBox *m_operator = nullptr;
    QPushButton *m_confirm = nullptr;
};

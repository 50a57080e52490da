#pragma once

#include "ResultScreen.h"
#include "TreeQueryWindow.h"

class TQryFrm;

// What one trade record query shows: its statement over the panel's choice,
// the party chooser of its panel and its column table.
struct TradeQueryKind
{
    enum class Chooser { None, Clients, Suppliers };

    const char *objectName;
    const char *caption;
    const char *gridName;
    Chooser chooser;
    // The statement of the panel's node, style values, period and party.
    QString (*statement)(const TQryFrm &panel);
    ResultScreen::Columns columns;
    // The entries listed.
    EntryKind entry;
};

// The records of one kind of trade movement (sales, purchases and the
// returns of each) in a period, for the product or category chosen in the
// tree and the style values chosen in the panel, newest first with the sum
// row last. The panel shows the period with its quick ranges, the summary
// and, where the kind has one, the client or supplier chooser. The query
// runs when the window opens, on the panel's "查询" and on the toolbar's 查询;
// the toolbar also exports the grid (导出) and closes the window (退出).
// Nothing can be changed here.
class TradeQueryWindow : public TreeQueryWindow
{
    Q_OBJECT
public:
    void Query() override;

protected:
    TradeQueryWindow(const TradeQueryKind &kind, QWidget *parent);

private:
    const TradeQueryKind &m_kind;
};

// "销售明细查询": sales, of one client or of all ("所有的", ordinary clients
// too); the profit needs permission 28.
class TPdtSellDetailFrm : public TradeQueryWindow
{
    Q_OBJECT
public:
    explicit TPdtSellDetailFrm(QWidget *parent = nullptr);
};

// "采购明细查询": purchases, of one supplier or of all; unit price, total
// cost, paid and payable need permission 29.
class TPdtBuyDetailFrm : public TradeQueryWindow
{
    Q_OBJECT
public:
    explicit TPdtBuyDetailFrm(QWidget *parent = nullptr);
};

// "供应商退货查询": returns to suppliers; the money columns from the unit
// price to the receivable need permission 28.
class TSupplierReturnQryFrm : public TradeQueryWindow
{
    Q_OBJECT
public:
    explicit TSupplierReturnQryFrm(QWidget *parent = nullptr);
};

// "客户退货查询": returns from clients; the profit or loss needs permission 28.
class TClientReturnQryFrm : public TradeQueryWindow
{
    Q_OBJECT
public:
    explicit TClientReturnQryFrm(QWidget *parent = nullptr);
};

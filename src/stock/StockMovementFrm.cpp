/*
 * Implements one entry screen for three stock movements that have no trading partner, picking
 * captions, hints and messages by MovementKind. Only an import takes a typed unit cost. For a loss
 * or a transfer-out, the cost field is read-only and StockRead refills it whenever the stock is
 * read. Edits to the count or the cost recompute the rounded total at once, and a product or style
 * change clears the entry. CheckedBooking checks, in order, the count, the typed cost, the
 * product, the stock row, the total and whether the stock suffices. It then returns either a
 * closure that writes the movement through the stock dao or an empty booking.
 */
#include "StockMovementFrm.h"

#include "FigureBounds.h"
#include "NumberFormat.h"
#include "TQryFrm.h"
#include "TradeFigures.h"

#include <QLabel>
#include <QLineEdit>

namespace {
constexpr EntryScreenFrm::FieldGrid kGrid{100, {4, 190, 376}, {80, 80, 74}};
} // namespace

struct StockMovementFrm::Texts
{
    QString caption;
    QStringList hints;
    QString section;
    QString count;
    QString unitCost;
    QString total;
    QString date;
    QString empty;
    QString success;
};

// Function-local statics build each kind's texts once, on first use. The references live for the
// whole program, and m_texts depends on that.
const StockMovementFrm::Texts &StockMovementFrm::TextsOf(MovementKind kind)
{
    static const Texts loss{
        QStringLiteral("库存损耗"),
        {QStringLiteral("库存损耗为因为自然条件或其他不可抗拒原因造成商品的损失。"),
         QStringLiteral("损耗操作之后总资产减少量为损耗总成本。库存量减少损耗数量。")},
        QStringLiteral("库存损耗信息"), QStringLiteral("损耗数量："), QStringLiteral("损耗单件成本："),
        QStringLiteral("损耗总成本:"), QStringLiteral("损耗日期:"), QStringLiteral("损耗数量和成本不能为空!"),
        QStringLiteral("保存成功!")};
    static const Texts incoming{
        QStringLiteral("库存导入"),
        {QStringLiteral("库存导入为非销售性质商品增加。一般用于系统初次使用时初始化库存。库存导入将直接导致总资产的增加。")},
        QStringLiteral("库存导入信息"), QStringLiteral("导入数量："), QStringLiteral("单件成本："),
        QStringLiteral("导入总成本:"), QStringLiteral("导入日期:"), QStringLiteral("导入数量和成本不能为空!"),
        QStringLiteral("导入成功!")};
    static const Texts transferOut{
        QStringLiteral("库存转出"),
        {QStringLiteral("库存转出为非销售性质商品转出。一般用于与合作方或我方名下不同系统之间的库存转移。库存转出将直接导致总资产的减少。")},
        QStringLiteral("库存转出信息"), QStringLiteral("导出数量："), QStringLiteral("单件成本："),
        QStringLiteral("导出总成本:"), QStringLiteral("导出日期:"), QStringLiteral("转出数量和成本不能为空!"),
        QStringLiteral("导出成功!")};
    switch (kind) {
    case MovementKind::Loss:
        return loss;
    case MovementKind::Import:
        return incoming;
    case MovementKind::TransferOut:
        // TransferOut breaks out of the switch, so any other value also falls back to the
        // transfer-out texts.
        break;
    }
    return transferOut;
}

// The base needs the caption and the success message before m_texts exists, so TextsOf is called
// directly here.
StockMovementFrm::StockMovementFrm(MovementKind kind, QWidget *parent)
    : ProductEntryFrm(TextsOf(kind).caption, TextsOf(kind).success, parent), m_kind(kind), m_texts(TextsOf(kind))
{
    const Texts &t = m_texts;
    SetHints(t.hints);
    AddStockSection(kGrid);

    QFrame *entry = AddSection(t.section, 2, QStringLiteral("pnlEntry"));
    m_count = AddField(entry, kGrid, t.count, QStringLiteral("edtCount"), 0, 0, FieldKind::Figure);
    QLabel *costLabel = nullptr;
    // The field is editable only for an import; for the other kinds it is read-only and StockRead
    // fills it.
    m_unitCost = AddField(entry, kGrid, t.unitCost, QStringLiteral("edtUnitCost"), 1, 0,
                          costIsTyped() ? FieldKind::Figure : FieldKind::ReadOnly, 1, &costLabel);
    QLabel *totalLabel = nullptr;
    m_total = AddField(entry, kGrid, t.total, QStringLiteral("edtTotal"), 2, 0, FieldKind::ReadOnly, 1, &totalLabel);
    // The unit cost and the total are visible only with PermissionCost.
    ShowWithPermission(PermissionCost, {costLabel, m_unitCost, totalLabel, m_total});
    m_remark = AddField(entry, kGrid, QStringLiteral("备注："), QStringLiteral("edtRemark"), 0, 1, FieldKind::Text, 3);

    AddOperatorSection(kGrid, t.date, QStringLiteral("操作员:"));
    AddConfirm();
    LayoutWithTree();

    // A typed unit cost changes the total but not what counts as a new entry.
    connect(m_count, &QLineEdit::textChanged, this, [this] { recomputeTotal(); });
    ClearSavedOnChange(m_count);
    if (costIsTyped())
        connect(m_unitCost, &QLineEdit::textChanged, this, [this] { recomputeTotal(); });
    ClearSavedOnChange(m_remark);
}

void StockMovementFrm::Opened()
{
    // The date is reset before the base refreshes the tree and runs productChanged.
    ResetDate();
    ProductEntryFrm::Opened();
}

void StockMovementFrm::ProductChanged()
{
    // A typed import cost belongs to the previous product, so a new product clears it, while a
    // style change keeps it.
    if (costIsTyped())
        m_unitCost->clear();
    resetEntry();
}

void StockMovementFrm::StyleChanged()
{
    resetEntry();
}

void StockMovementFrm::StockRead()
{
    if (!costIsTyped())
        m_unitCost->setText(FormatFigure(StockRow().Price));
}

void StockMovementFrm::resetEntry()
{
    {
        const ResetScope resetting(this);
        m_count->clear();
        m_remark->clear();
    }
    // The total is recomputed once the count has been cleared, so it matches the empty entry.
    recomputeTotal();
}

double StockMovementFrm::unitCost() const
{
    // The shown cost is rounded to the cent; the stock row's own cost is what is booked.
    return costIsTyped() ? TradeFigures::ReadOrZero(m_unitCost->text()) : StockRow().Price;
}

void StockMovementFrm::recomputeTotal()
{
    // For example, a count of 3 at a unit cost of 2.5 shows 7.5 after RoundCents. A count that
    // cannot be read counts as 0.
    m_total->setText(FormatFigure(RoundCents(TradeFigures::ReadOrZero(m_count->text()) * unitCost())));
}

EntryScreenFrm::Booking StockMovementFrm::CheckedBooking()
{
    using FigureBounds::Sign;
    const Texts &t = m_texts;
    // A lone "-" or "." is as good as nothing.
    const std::optional<double> count = TradeFigures::Read(m_count->text());
    if (!count)
        return Refused(t.empty);
    // The count must be positive, while a typed cost may be zero.
    if (Refuses(FigureBounds::TypedRefusal(t.count, *count, Sign::Positive)))
        return {};
    // The cost is read for every kind, but it is checked and used only for an import.
    const std::optional<double> typedCost = TradeFigures::Read(m_unitCost->text());
    if (costIsTyped()) {
        if (!typedCost)
            return Refused(t.empty);
        if (Refuses(FigureBounds::TypedRefusal(t.unitCost, *typedCost, Sign::NotNegative)))
            return {};
    }
    // The product checks come after the figure checks, so an empty count is reported first.
    if (!CheckProduct())
        return {};

    const QString code = Code();
    const QString style = ProductPanel()->ChosenStyleString();
    if (!costIsTyped()) {
        // Nothing to lose or transfer without a stock row; a stock row at cost 0 is fine.
        ReadStock();
        // An id below 0 means the chosen product and style have no stock row.
        if (StockRow().Id < 0)
            return Refused(t.empty);
    }
    // The total is checked on the unrounded count × unitCost, which is the same product the ledger
    // is given.
    if (Refuses(FigureBounds::TotalRefusal(t.total, *count * unitCost())))
        return {};
    // Only a loss or a transfer-out asks before taking more than the stock holds; an import adds
    // stock.
    if (!costIsTyped() && !ConfirmStockSuffices(*count))
        return {};

    // Everything is captured by value now, so the booking writes exactly what was checked, even if
    // the fields change afterwards.
    const QString styleName = ProductPanel()->ChosenStyleName();
    const QList<int> groups = ProductPanel()->GroupIds();
    const QList<int> values = ProductPanel()->ChosenValueIdNumbers();
    const int userId = OperatorId();
    const QDate date = Date();
    const QString remark = m_remark->text();
    switch (m_kind) {
    case MovementKind::Loss:
        // A loss passes no cost; SaveLoss receives only the count.
        return [=, this] { StockDao().SaveLoss(code, style, *count, date, userId, remark, groups, values); };
    case MovementKind::Import:
        return [=, this] {
            // This dereference is valid because an import already refused an unreadable typed
            // cost.
            StockDao().SaveStockChange(code, style, styleName, *count, *typedCost, date, userId, remark, groups,
                                       values);
        };
    case MovementKind::TransferOut:
        break;
    }
    // At the stock row's cost as the ledger finds it, like a loss.
    return [=, this] {
        // The count is negated, because a transfer-out is a stock change that removes quantity.
        StockDao().SaveStockChange(code, style, styleName, -*count, std::nullopt, date, userId, remark, groups,
                                   values);
    };
}

/*
 * Builds and runs the entry screen of the four trade kinds on ProductEntryFrm. TextsOf picks the
 * captions and messages of a kind. The constructor lays out the sections from those texts, and
 * buildEntry wires price, count and extra to recomputeTotal and paid to recomputeOpen, so total,
 * paid and open follow the typing. Opened and the product and style hooks reset the fields, and
 * ResetScope keeps the recomputations quiet while they do. CheckedBooking checks the fields in a
 * fixed order and returns either a closure that books through StockDao or an empty Booking.
 */
#include "TradeEntryFrm.h"

#include "CodeLists.h"
#include "CommonInfo.h"
#include "ErrorGuard.h"
#include "FigureBounds.h"
#include "MessageSeam.h"
#include "NumberFormat.h"
#include "PanelPieces.h"
#include "PartyListDao.h"
#include "TQryFrm.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {
constexpr int kPermissionClients = 18;
constexpr int kPermissionSuppliers = 20;
// The label width of 84 is also used in buildParty for the labels placed by hand.
constexpr EntryScreenFrm::FieldGrid kGrid{84, {4, 186, 366}, {90, 90, 96}};

const QString kExtraNotANumber = QStringLiteral("额外费用不能为空,没有额外费用请填0!");
const QString kExtraCaption = QStringLiteral("额外费用:");
const QString kNoSupplier = QStringLiteral("供应商不能为空!");
const QString kNoVip = QStringLiteral("VIP客户不能为空,请先添加! 若无账务往来,客户类型可以选择为普通用户!");
const QString kNoPermission = QStringLiteral("您所在的用户组没有权限访问该模块!");
} // namespace

// One field per role for every caption and message that differs between the four kinds, so one
// layout and one set of checks serve them all.
struct TradeEntryFrm::Texts
{
    QString caption;
    QString section;
    QString price;
    QString count;
    QString total;
    QString paid;
    QString open;
    // The three lines handed to SetHints, in order.
    QString hints[3];
    QString priceEmpty;
    QString countEmpty;
    QString paidEmpty;
    QString openNotZero; // sales: an ordinary client must settle in full
    QString success;
    QString dateCaption;
    QString operatorCaption;
    // Whether buildParty adds the party editor button: true for purchase and sale only.
    bool editorButton;
};

// Returns one of four function-local statics built on the first call; they live for the whole
// program, so m_texts may keep a reference to one.
const TradeEntryFrm::Texts &TradeEntryFrm::TextsOf(TradeKind kind)
{
    static const Texts purchase{
        QStringLiteral("采购数据录入"), QStringLiteral("采购信息"), QStringLiteral("采购价格："),
        QStringLiteral("采购数量："), QStringLiteral("总采购额:"), QStringLiteral("实付:"), QStringLiteral("应付:"),
        {QStringLiteral("额外费用为我方承担的运费部分和其他非采购费用总和。"),
         QStringLiteral("总采购额 = 采购数量 x 采购价格 + 额外费用。"), QStringLiteral("应付 = 总采购额 - 实付。")},
        QStringLiteral("采购价格不能为空!"), QStringLiteral("采购数量不能为空!"), QStringLiteral("实付不能为空!"),
        QString(), QStringLiteral("保存成功！"), QStringLiteral("采购日期:"), QStringLiteral("采购员:"), true};
    static const Texts supplierReturn{
        QStringLiteral("采购退货数据录入"), QStringLiteral("采购退货信息"), QStringLiteral("退货价格："),
        QStringLiteral("退货数量："), QStringLiteral("总退货金额:"), QStringLiteral("实收:"), QStringLiteral("应收:"),
        {QStringLiteral("额外费用为我方承担的运费部分和其他非采购退货费用总和。"),
         QStringLiteral("总退货金额 = 退货数量 x 退货价格 - 额外费用。"), QStringLiteral("应收 = 总退货金额 - 实收。")},
        QStringLiteral("退货价格不能为空!"), QStringLiteral("退货数量不能为空!"), QStringLiteral("实收不能为空!"),
        QString(), QStringLiteral("采购退货成功！"), QStringLiteral("采购日期:"), QStringLiteral("采购员:"), false};
    static const Texts sale{
        QStringLiteral("销售数据录入"), QStringLiteral("销售信息"), QStringLiteral("销售价格："),
        QStringLiteral("销售数量："), QStringLiteral("销售收入:"), QStringLiteral("实收:"), QStringLiteral("应收:"),
        {QStringLiteral("额外费用为我方承担的运费部分和其他非销售费用总和。"),
         QStringLiteral("销售收入= 销售数量 x 销售价格 - 额外费用。"), QStringLiteral("应收 = 销售收入 - 实收。")},
        QStringLiteral("销售价格不能为空!"), QStringLiteral("销售数量不能为空!"), QStringLiteral("实收不能为空!"),
        QStringLiteral("应收金额不为0,此客户有账务往来,请把客户类型更改为vip用户,若用户不在列表中，请先添加用户!"),
        QStringLiteral("保存成功！"), QStringLiteral("销售日期:"), QStringLiteral("销售员:"), true};
    static const Texts clientReturn{
        QStringLiteral("顾客退货数据录入"), QStringLiteral("销售退货信息"), QStringLiteral("退货价格："),
        QStringLiteral("退货数量："), QStringLiteral("总退货金额:"), QStringLiteral("实付:"), QStringLiteral("应付:"),
        {QStringLiteral("额外费用为我方承担的运费部分和其他非销售退货费用总和。"),
         QStringLiteral("总退货金额 = 退货数量 x 退货价格 + 额外费用。"), QStringLiteral("应付 = 总退货金额 - 实付。")},
        QStringLiteral("退货价格不能为空!"), QStringLiteral("退货数量不能为空!"), QStringLiteral("实付不能为空!"),
        QStringLiteral("应付金额不为0,此客户有账务往来,请把客户类型更改为vip用户,若用户不在列表中，请先添加用户!"),
        QStringLiteral("顾客退货成功！"), QStringLiteral("销售日期:"), QStringLiteral("销售员:"), false};
    switch (kind) {
    case TradeKind::Purchase:
        return purchase;
    case TradeKind::SupplierReturn:
        return supplierReturn;
    case TradeKind::Sale:
        return sale;
    case TradeKind::ClientReturn:
        // ClientReturn leaves the switch for the final return, which also answers any value
        // outside the four kinds.
        break;
    }
    return clientReturn;
}

// TextsOf runs in the initialiser list because the base constructor needs the caption and success
// text before m_texts exists.
TradeEntryFrm::TradeEntryFrm(TradeKind kind, QWidget *parent)
    : ProductEntryFrm(TextsOf(kind).caption, TextsOf(kind).success, parent), m_kind(kind), m_texts(TextsOf(kind))
{
    const Texts &t = m_texts;
    SetHints({t.hints[0], t.hints[1], t.hints[2]});
    AddStockSection(kGrid);
    buildEntry(t);
    buildParty(t);
    AddOperatorSection(kGrid, t.dateCaption, t.operatorCaption);
    AddConfirm();
    AddPictureBox();
    // Called last, once every section has been added.
    LayoutWithTree();
}

void TradeEntryFrm::buildEntry(const Texts &t)
{
    // In AddField the first index picks one of kGrid's three columns and the second the row.
    // Price, count and extra fill row 0 and total, paid and open row 1. Row 2 holds the remark,
    // spanning all three columns, or the last two after the sale's profit field.
    QFrame *entry = AddSection(t.section, 3, QStringLiteral("pnlEntry"));
    m_price = AddField(entry, kGrid, t.price, QStringLiteral("edtPrice"), 0, 0, FieldKind::Figure);
    m_count = AddField(entry, kGrid, t.count, QStringLiteral("edtCount"), 1, 0, FieldKind::Figure);
    m_extra = AddField(entry, kGrid, kExtraCaption, QStringLiteral("edtExtra"), 2, 0, FieldKind::Figure);
    m_total = AddField(entry, kGrid, t.total, QStringLiteral("edtTotal"), 0, 1, FieldKind::ReadOnly);
    m_paid = AddField(entry, kGrid, t.paid, QStringLiteral("edtPaid"), 1, 1, FieldKind::Figure);
    m_open = AddField(entry, kGrid, t.open, QStringLiteral("edtOpen"), 2, 1, FieldKind::ReadOnly);
    // Only Sale gets a profit field; ClientReturn shares the other sale paths but leaves m_profit
    // null, and every use of it checks for null.
    if (m_kind == TradeKind::Sale) {
        QLabel *profitLabel = nullptr;
        m_profit = AddField(entry, kGrid, QStringLiteral("单件利润："), QStringLiteral("edtProfit"), 0, 2,
                            FieldKind::ReadOnly, 1, &profitLabel);
        // The label and the field are shown or hidden together under the profit permission.
        ShowWithPermission(PermissionProfit, {profitLabel, m_profit});
        m_remark = AddField(entry, kGrid, QStringLiteral("备注："), QStringLiteral("edtRemark"), 1, 2, FieldKind::Text, 2);
    } else {
        m_remark = AddField(entry, kGrid, QStringLiteral("备注："), QStringLiteral("edtRemark"), 0, 2, FieldKind::Text, 3);
    }
    // A change to any of the three recomputes the total, which in turn overwrites paid.
    for (QLineEdit *e : {m_price, m_count, m_extra})
        connect(e, &QLineEdit::textChanged, this, [this] { recomputeTotal(); });
    connect(m_paid, &QLineEdit::textChanged, this, [this] { recomputeOpen(); });
    // The remark feeds no figure; a change to it only clears the saved state, as the
    // recomputations do.
    ClearSavedOnChange(m_remark);
}

void TradeEntryFrm::buildParty(const Texts &t)
{
    const int labelWidth = kGrid.labelWidth;
    // The sale kinds need two rows (client choice and customer source); the supplier kinds need
    // one.
    QFrame *party = AddSection(QStringLiteral("客户信息"), isSale() ? 2 : 1, QStringLiteral("pnlParty"));
    const int row0 = FieldTop(0);
    const int row1 = FieldTop(1);
    m_party = new QComboBox(party);
    m_party->setObjectName(QStringLiteral("cmbParty"));
    if (isSale()) {
        m_ordinary = new QRadioButton(QStringLiteral("普通客户"), party);
        m_ordinary->setObjectName(QStringLiteral("rbOrdinary"));
        m_ordinary->setGeometry(20, row0, 100, FieldHeight);
        m_ordinary->setChecked(true);
        m_vip = new QRadioButton(QStringLiteral("Vip客户"), party);
        m_vip->setObjectName(QStringLiteral("rbVip"));
        m_vip->setGeometry(124, row0, 90, FieldHeight);
        m_party->setAccessibleName(QStringLiteral("Vip客户"));
        m_party->setGeometry(218, row0, 200, FieldHeight);
        // The client list stays disabled until Vip is checked; the toggled connection keeps the
        // two in step both ways.
        m_party->setEnabled(false);
        connect(m_vip, &QRadioButton::toggled, m_party, &QComboBox::setEnabled);
        PanelPieces::FieldLabel(party, QStringLiteral("顾客来源:"), QRect(4, row1, labelWidth, FieldHeight));
        m_comeFrom = new QComboBox(party);
        m_comeFrom->setObjectName(QStringLiteral("cmbComeFrom"));
        m_comeFrom->setAccessibleName(QStringLiteral("顾客来源"));
        m_comeFrom->setGeometry(labelWidth + 6, row1, 140, FieldHeight);
        // Run through the error guard, so a failure while reading the list is reported there
        // rather than escaping the constructor.
        GuardAction(this, [this] { CodeLists::FillCodeList(m_comeFrom, QStringLiteral("ComeFrom"), false); });
        if (t.editorButton) {
            m_partyButton = new QPushButton(QStringLiteral("若客户不在列表中，点此编辑"), party);
            m_partyButton->setGeometry(250, row1, 240, FieldHeight);
        }
    } else {
        PanelPieces::FieldLabel(party, QStringLiteral("供应商:"), QRect(4, row0, labelWidth, FieldHeight));
        m_party->setAccessibleName(QStringLiteral("供应商"));
        m_party->setGeometry(labelWidth + 6, row0, 200, FieldHeight);
        if (t.editorButton) {
            m_partyButton = new QPushButton(QStringLiteral("供应商不在列表中?点此编辑"), party);
            m_partyButton->setGeometry(300, row0, 240, FieldHeight);
        }
    }
    // Null when the kind's texts ask for no button, so only a created button is wired.
    if (m_partyButton) {
        m_partyButton->setObjectName(QStringLiteral("btnEditParty"));
        m_partyButton->setAccessibleName(m_partyButton->text());
        connect(m_partyButton, &QPushButton::clicked, this, [this] { GuardAction(this, [this] { editParty(); }); });
    }
}

// Rebuilds the list from PartyListDao: clients for the sale kinds, suppliers otherwise, each item
// carrying its Id as data. An empty list leaves the index at -1, which CheckedBooking refuses for
// a supplier or a VIP client.
void TradeEntryFrm::reloadParties()
{
    m_party->clear();
    PartyListDao dao;
    for (const PartyInfo &p : isSale() ? dao.Clients() : dao.Suppliers())
        m_party->addItem(p.Name, p.Id);
    m_party->setCurrentIndex(m_party->count() > 0 ? 0 : -1);
}

void TradeEntryFrm::Opened()
{
    if (isSale()) {
        ResetDate();
        // A cash sale typed later must not land on the client chosen last time.
        m_ordinary->setChecked(true);
    }
    ProductEntryFrm::Opened();
    // Read after the base opening, so parties added since the last opening appear.
    reloadParties();
}

void TradeEntryFrm::ProductChanged()
{
    resetEntry(false);
}

void TradeEntryFrm::StyleChanged()
{
    resetEntry(true);
}

// The fields the user types are cleared inside the ResetScope, so their textChanged handlers see
// Resetting() and skip recomputing. Extra goes back to "0" rather than empty, because an empty
// extra refuses a purchase or supplier return. keepPrice is true on a style change and false on a
// product change.
void TradeEntryFrm::resetEntry(bool keepPrice)
{
    {
        const ResetScope resetting(this);
        if (!keepPrice)
            m_price->clear();
        m_count->clear();
        m_extra->setText(QStringLiteral("0"));
        m_remark->clear();
    }
    m_total->clear();
    m_paid->clear();
    // This has to follow the clearing of paid. Clearing paid fires recomputeOpen outside the
    // scope, which writes Open(0, 0) into open, and this line empties it again.
    m_open->clear();
    if (m_profit)
        m_profit->clear();
}

// Unreadable fields count as 0 here. Example: price 12.5, count 4, extra 3 gives a total of 4 ×
// 12.5 − 3 = 47 for a sale and 53 for a purchase. Paid is set to the same figure. With a cost of
// 9.8 the profit is 12.5 − 9.8 = 2.7.
void TradeEntryFrm::recomputeTotal()
{
    if (Resetting())
        return;
    const double price = TradeFigures::ReadOrZero(m_price->text());
    const double total = TradeFigures::Total(m_kind, price, TradeFigures::ReadOrZero(m_count->text()),
                                             TradeFigures::ReadOrZero(m_extra->text()));
    m_total->setText(FormatFigure(total));
    // Setting paid fires recomputeOpen at once, whenever the text actually changes.
    m_paid->setText(FormatFigure(total));
    // This empties the open amount that recomputeOpen has just written. After a change to price,
    // count or extra, open therefore stays empty until paid itself is typed.
    m_open->clear();
    if (m_profit)
        m_profit->setText(FormatFigure(RoundCents(price - TradeFigures::ReadOrZero(CostField()->text()))));
    ClearSaved();
}

// Example: total 47 with 40 paid leaves 7 open; paid above the total gives a negative open amount.
void TradeEntryFrm::recomputeOpen()
{
    if (Resetting())
        return;
    m_open->setText(FormatFigure(TradeFigures::Open(TradeFigures::ReadOrZero(m_total->text()),
                                                    TradeFigures::ReadOrZero(m_paid->text()))));
    ClearSaved();
}

// Client editing needs permission 18 and supplier editing 20. A null hook pointer or an empty
// function opens nothing, and the list is still reloaded.
void TradeEntryFrm::editParty()
{
    const int permission = isSale() ? kPermissionClients : kPermissionSuppliers;
    if (!CommonInfo::GetInstance().HasPermission(permission)) {
        MessageSeam::Current().Warning(this, kNoPermission);
        return;
    }
    if (EditorHook *hook = PartyEditor(); hook && *hook)
        (*hook)(this);
    reloadParties();
}

EntryScreenFrm::Booking TradeEntryFrm::CheckedBooking()
{
    using FigureBounds::Sign;
    const Texts &t = m_texts;
    // A lone "-" or "." is as good as nothing.
    const std::optional<double> price = TradeFigures::Read(m_price->text());
    if (!price)
        return Refused(t.priceEmpty);
    // The bounds differ per field: price may be 0 but not negative, count must be above 0, and
    // paid may take either sign.
    if (Refuses(FigureBounds::TypedRefusal(t.price, *price, Sign::NotNegative)))
        return {};
    const std::optional<double> count = TradeFigures::Read(m_count->text());
    if (!count)
        return Refused(t.countEmpty);
    if (Refuses(FigureBounds::TypedRefusal(t.count, *count, Sign::Positive)))
        return {};
    const std::optional<double> paid = TradeFigures::Read(m_paid->text());
    if (!paid)
        return Refused(t.paidEmpty);
    if (Refuses(FigureBounds::TypedRefusal(t.paid, *paid, Sign::Any)))
        return {};
    const QVariant partyId = m_party->currentData();
    if (isSale()) {
        // A VIP sale needs a chosen client whose item carries an id.
        if (m_vip->isChecked() && (m_party->currentIndex() < 0 || !partyId.isValid()))
            return Refused(kNoVip);
        const QString open = m_open->text().trimmed();
        // The test is on the text. Only an empty field or exactly "0" passes, and an empty open
        // after recomputeTotal counts as settled.
        if (m_ordinary->isChecked() && !open.isEmpty() && open != QLatin1String("0"))
            return Refused(t.openNotZero);
    } else if (m_party->currentIndex() < 0 || !partyId.isValid()) {
        return Refused(kNoSupplier);
    }
    if (!CheckProduct())
        return {};
    // A sale counts an unreadable extra cost as 0; a purchase or a return to
    // the supplier stops rather than book a cost the user did not give.
    const std::optional<double> typedExtra = TradeFigures::Read(m_extra->text());
    if (!isSale() && !typedExtra)
        return Refused(kExtraNotANumber);
    const double extra = typedExtra.value_or(0.0);
    if (Refuses(FigureBounds::TypedRefusal(kExtraCaption, extra, Sign::Any)))
        return {};
    // The total is rebuilt from the checked values, not read from the read-only total field.
    if (Refuses(FigureBounds::TotalRefusal(t.total, TradeFigures::Total(m_kind, *price, *count, extra))))
        return {};
    // Only sales and returns to the supplier take stock away; declining the question stops the
    // booking.
    if (takesStock() && !ConfirmStockSuffices(*count))
        return {};

    // Everything is read into locals now, and [=] copies them into the closure, so the closure
    // books what was checked even if the fields change before it runs.
    const QString code = Code();
    const QString style = ProductPanel()->ChosenStyleString();
    const QString styleName = ProductPanel()->ChosenStyleName();
    const QList<int> groups = ProductPanel()->GroupIds();
    const QList<int> values = ProductPanel()->ChosenValueIdNumbers();
    const int userId = OperatorId();
    const QDate date = Date();
    const QString remark = m_remark->text();
    const int party = partyId.toInt();
    switch (m_kind) {
    case TradeKind::Purchase:
        return [=, this] {
            StockDao().SavePurchase(code, style, *count, *price, extra, *paid, styleName, party, userId, date, remark,
                                    groups, values);
        };
    case TradeKind::SupplierReturn:
        return [=, this] {
            StockDao().SaveSupplierReturn(code, style, *count, *price, extra, *paid, styleName, party, userId, date,
                                          remark, groups, values);
        };
    case TradeKind::Sale:
    case TradeKind::ClientReturn:
        break;
    }
    // An ordinary client books as -1 even though a client may still be selected in the disabled
    // list.
    const int clientId = m_vip->isChecked() ? party : -1;
    const std::optional<CodeInfo> from = CodeLists::SelectedCode(m_comeFrom);
    // With no customer source chosen the sale books -1.
    const int fromId = from ? from->Id : -1;
    if (m_kind == TradeKind::Sale)
        return [=, this] {
            StockDao().SaveSale(code, style, *count, *price, extra, *paid, styleName, userId, date, fromId, clientId,
                                remark, groups, values);
        };
    return [=, this] {
        StockDao().SaveClientReturn(code, style, *count, *price, extra, *paid, styleName, userId, date, fromId,
                                    clientId, remark, groups, values);
    };
}

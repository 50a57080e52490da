#include "TradeEntryFrm.h"

#include "CataloguePanels.h"
#include "CodeLists.h"
#include "CommonInfo.h"
#include "DbError.h"
#include "ErrorGuard.h"
#include "FollowMinimise.h"
#include "GridLayouts.h"
#include "KeyFilter.h"
#include "LoginInfo.h"
#include "MessageSeam.h"
#include "NumberFormat.h"
#include "PartyListDao.h"
#include "PictureToolbar.h"
#include "StyleTexts.h"
#include "TMyButton1.h"
#include "TPdtTreeFrm.h"
#include "TQryFrm.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>

namespace {
constexpr int kRightWidth = 560;
constexpr int kHeader = CataloguePanels::HeaderHeight;
constexpr int kRowStep = 30;
constexpr int kFieldHeight = 24;
constexpr int kLabelWidth = 84;
constexpr int kColumnLeft[] = {4, 186, 366};
constexpr int kColumnFieldWidth[] = {90, 90, 96};
constexpr int kPermissionClients = 18;
constexpr int kPermissionSuppliers = 20;
constexpr int kPermissionProfit = 28;
constexpr int kPermissionCost = 29;

const QString kExtraNotANumber = QStringLiteral("额外费用不能为空,没有额外费用请填0!");
const QString kSaved = QStringLiteral("信息已保存!");
const QString kCategory = QStringLiteral("不能对商品类别进行操作!");
const QString kNoStyle = QStringLiteral("商品规格不能为空,请为每个规格组选择一个规格!");
const QString kNoSupplier = QStringLiteral("供应商不能为空!");
const QString kNoVip = QStringLiteral("VIP客户不能为空,请先添加! 若无账务往来,客户类型可以选择为普通用户!");
const QString kNoPermission = QStringLiteral("您所在的用户组没有权限访问该模块!");
const QString kNoWritePermission =
    QStringLiteral("您没有对数据库进行写的权限,所以不能保存修改信息!如果希望获得该权限,请联系管理员!");
} // namespace

struct TradeEntryFrm::Texts
{
    QString caption;
    QString section;
    QString price;
    QString count;
    QString total;
    QString paid;
    QString open;
    QString hints[3];
    QString priceEmpty;
    QString countEmpty;
    QString paidEmpty;
    QString openNotZero; // sales: an ordinary client must settle in full
    QString success;
    QString dateCaption;
    QString operatorCaption;
    bool editorButton;
};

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
        break;
    }
    return clientReturn;
}

TradeEntryFrm::TradeEntryFrm(TradeKind kind, QWidget *parent)
    : QDialog(parent), m_kind(kind), m_texts(TextsOf(kind))
{
    const Texts &t = m_texts;
    setWindowTitle(t.caption);
    setWindowFlag(Qt::WindowMinimizeButtonHint, true);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    m_toolbar = new PictureToolbar(this);
    m_toolbar->setObjectName(QStringLiteral("tbEntry"));
    QAbstractButton *save = m_toolbar->AddPicture(PictureToolbar::Art::Save, QStringLiteral("保存"),
                                                  QStringLiteral("tbSave"));
    QAbstractButton *close = m_toolbar->AddPicture(PictureToolbar::Art::Close, QStringLiteral("关闭"),
                                                   QStringLiteral("tbClose"));
    connect(save, &QAbstractButton::clicked, this, [this] { GuardAction(this, [this] { Save(); }); });
    connect(close, &QAbstractButton::clicked, this, &QDialog::reject);

    buildHints(t);
    m_tree = new TPdtTreeFrm(this, true);
    m_tree->setObjectName(QStringLiteral("pdtTree"));

    m_productFrame = CataloguePanels::HeaderedFrame(this, QStringLiteral("商品基本信息"),
                                                    QRect(0, 0, kRightWidth, 80), QStringLiteral("pnlProduct"));
    m_product = new TQryFrm(m_productFrame);
    m_product->move(2, kHeader + 2);
    m_product->InitQueryPanel({}, this, [this](int) { GuardAction(this, [this] { styleChanged(); }); }, false,
                              false, false, kRightWidth - 12);

    buildBottom(t);

    m_productFrame->resize(kRightWidth, kHeader + 2 + m_product->height() + 2);
    LayoutTreeEntry(m_toolbar, m_tree, m_productFrame, m_hints, m_bottom, this);

    connect(m_tree, &TPdtTreeFrm::NodeSelected, this, [this] { GuardAction(this, [this] { productChanged(); }); });
    GuardAction(this, [this] {
        CodeLists::FillOperatorList(m_operator);
        if (m_comeFrom)
            CodeLists::FillCodeList(m_comeFrom, QStringLiteral("ComeFrom"), false);
    });
    m_date->setDate(QDate::currentDate());
    applyPermissions();
}

TradeEntryFrm::~TradeEntryFrm()
{
    m_product->ClearPanel(true);
}

void TradeEntryFrm::buildHints(const Texts &t)
{
    m_hints = new QFrame(this);
    m_hints->setObjectName(QStringLiteral("pnlHints"));
    m_hints->setFrameShape(QFrame::StyledPanel);
    for (int i = 0; i < 3; ++i) {
        auto *number = new QLabel(QStringLiteral("提示%1：").arg(i + 1), m_hints);
        number->setGeometry(8, 4 + 20 * i, 52, 20);
        auto *hint = new QLabel(t.hints[i], m_hints);
        hint->setObjectName(QStringLiteral("lblHint%1").arg(i + 1));
        hint->setGeometry(60, 4 + 20 * i, kRightWidth - 68, 20);
    }
    m_hints->resize(kRightWidth, 4 + 3 * 20 + 4);
}

QLineEdit *TradeEntryFrm::field(QWidget *parent, const QString &caption, const QString &name, int column,
                                int row, bool readOnly, int span, QLabel **labelOut)
{
    const int top = kHeader + 4 + row * kRowStep;
    QLabel *label = CataloguePanels::FieldLabel(parent, caption, QRect(kColumnLeft[column], top, kLabelWidth,
                                                                       kFieldHeight));
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setAccessibleName(caption);
    const int left = kColumnLeft[column] + kLabelWidth + 2;
    const int last = column + span - 1;
    const int right = kColumnLeft[last] + kLabelWidth + 2 + kColumnFieldWidth[last];
    edit->setGeometry(left, top, right - left, kFieldHeight);
    if (readOnly) {
        edit->setReadOnly(true);
        edit->setFocusPolicy(Qt::ClickFocus);
    } else if (name != QLatin1String("edtRemark")) {
        InstallKeyFilter(edit, InputChecks::DecimalKeyFilter);
    }
    if (labelOut)
        *labelOut = label;
    return edit;
}

void TradeEntryFrm::buildBottom(const Texts &t)
{
    m_bottom = new QFrame(this);
    m_bottom->setObjectName(QStringLiteral("pnlBottom"));
    int y = 0;

    QFrame *stock = CataloguePanels::HeaderedFrame(m_bottom, QStringLiteral("库存信息"),
                                                   QRect(0, y, kRightWidth, kHeader + 4 + kRowStep + 4),
                                                   QStringLiteral("pnlStock"));
    m_stock = field(stock, QStringLiteral("单前库存："), QStringLiteral("edtStock"), 0, 0, true);
    m_cost = field(stock, QStringLiteral("当前成本："), QStringLiteral("edtCost"), 1, 0, true, 1, &m_costLabel);
    y += stock->height() + 4;

    const int entryRows = 3;
    QFrame *entry = CataloguePanels::HeaderedFrame(m_bottom, t.section,
                                                   QRect(0, y, kRightWidth, kHeader + 4 + entryRows * kRowStep + 4),
                                                   QStringLiteral("pnlEntry"));
    m_price = field(entry, t.price, QStringLiteral("edtPrice"), 0, 0, false);
    m_count = field(entry, t.count, QStringLiteral("edtCount"), 1, 0, false);
    m_extra = field(entry, QStringLiteral("额外费用:"), QStringLiteral("edtExtra"), 2, 0, false);
    m_total = field(entry, t.total, QStringLiteral("edtTotal"), 0, 1, true);
    m_paid = field(entry, t.paid, QStringLiteral("edtPaid"), 1, 1, false);
    m_open = field(entry, t.open, QStringLiteral("edtOpen"), 2, 1, true);
    if (m_kind == TradeKind::Sale) {
        m_profit = field(entry, QStringLiteral("单件利润："), QStringLiteral("edtProfit"), 0, 2, true, 1,
                         &m_profitLabel);
        m_remark = field(entry, QStringLiteral("备注："), QStringLiteral("edtRemark"), 1, 2, false, 2);
    } else {
        m_remark = field(entry, QStringLiteral("备注："), QStringLiteral("edtRemark"), 0, 2, false, 3);
    }
    y += entry->height() + 4;

    const int partyRows = isSale() ? 2 : 1;
    QFrame *party = CataloguePanels::HeaderedFrame(m_bottom, QStringLiteral("客户信息"),
                                                   QRect(0, y, kRightWidth, kHeader + 4 + partyRows * kRowStep + 4),
                                                   QStringLiteral("pnlParty"));
    const int row0 = kHeader + 4;
    m_party = new QComboBox(party);
    m_party->setObjectName(QStringLiteral("cmbParty"));
    if (isSale()) {
        m_ordinary = new QRadioButton(QStringLiteral("普通客户"), party);
        m_ordinary->setObjectName(QStringLiteral("rbOrdinary"));
        m_ordinary->setGeometry(20, row0, 100, kFieldHeight);
        m_ordinary->setChecked(true);
        m_vip = new QRadioButton(QStringLiteral("Vip客户"), party);
        m_vip->setObjectName(QStringLiteral("rbVip"));
        m_vip->setGeometry(124, row0, 90, kFieldHeight);
        m_party->setAccessibleName(QStringLiteral("Vip客户"));
        m_party->setGeometry(218, row0, 200, kFieldHeight);
        m_party->setEnabled(false);
        connect(m_vip, &QRadioButton::toggled, m_party, &QComboBox::setEnabled);
        CataloguePanels::FieldLabel(party, QStringLiteral("顾客来源:"),
                                    QRect(4, row0 + kRowStep, kLabelWidth, kFieldHeight));
        m_comeFrom = new QComboBox(party);
        m_comeFrom->setObjectName(QStringLiteral("cmbComeFrom"));
        m_comeFrom->setAccessibleName(QStringLiteral("顾客来源"));
        m_comeFrom->setGeometry(kLabelWidth + 6, row0 + kRowStep, 140, kFieldHeight);
        if (t.editorButton) {
            m_partyButton = new QPushButton(QStringLiteral("若客户不在列表中，点此编辑"), party);
            m_partyButton->setGeometry(250, row0 + kRowStep, 240, kFieldHeight);
        }
    } else {
        CataloguePanels::FieldLabel(party, QStringLiteral("供应商:"), QRect(4, row0, kLabelWidth, kFieldHeight));
        m_party->setAccessibleName(QStringLiteral("供应商"));
        m_party->setGeometry(kLabelWidth + 6, row0, 200, kFieldHeight);
        if (t.editorButton) {
            m_partyButton = new QPushButton(QStringLiteral("供应商不在列表中?点此编辑"), party);
            m_partyButton->setGeometry(300, row0, 240, kFieldHeight);
        }
    }
    if (m_partyButton) {
        m_partyButton->setObjectName(QStringLiteral("btnEditParty"));
        m_partyButton->setAccessibleName(m_partyButton->text());
        connect(m_partyButton, &QPushButton::clicked, this, [this] { GuardAction(this, [this] { editParty(); }); });
    }
    y += party->height() + 4;

    QFrame *staff = CataloguePanels::HeaderedFrame(m_bottom, QStringLiteral("操作员"),
                                                   QRect(0, y, kRightWidth, kHeader + 4 + kRowStep + 4),
                                                   QStringLiteral("pnlOperator"));
    CataloguePanels::FieldLabel(staff, t.dateCaption, QRect(4, row0, kLabelWidth, kFieldHeight));
    m_date = new QDateEdit(staff);
    m_date->setObjectName(QStringLiteral("dtDate"));
    m_date->setAccessibleName(t.dateCaption);
    m_date->setCalendarPopup(true);
    m_date->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    m_date->setGeometry(kLabelWidth + 6, row0, 120, kFieldHeight);
    CataloguePanels::FieldLabel(staff, t.operatorCaption, QRect(kColumnLeft[1] + 40, row0, kLabelWidth, kFieldHeight));
    m_operator = new QComboBox(staff);
    m_operator->setObjectName(QStringLiteral("cmbOperator"));
    m_operator->setAccessibleName(t.operatorCaption);
    m_operator->setGeometry(kColumnLeft[1] + 40 + kLabelWidth + 2, row0, 150, kFieldHeight);
    y += staff->height() + 8;

    m_confirm = TMyButton1::Create(m_bottom, QStringLiteral("确定"), QStringLiteral("btnConfirm"),
                                   QRect((kRightWidth - 100) / 2, y, 100, 30));
    connect(m_confirm, &QPushButton::clicked, this, [this] { GuardAction(this, [this] { Save(); }); });
    m_bottom->resize(kRightWidth, y + 30 + 2);

    for (QLineEdit *e : {m_price, m_count, m_extra})
        connect(e, &QLineEdit::textChanged, this, [this] { recomputeTotal(); });
    connect(m_paid, &QLineEdit::textChanged, this, [this] { recomputeOpen(); });
    connect(m_remark, &QLineEdit::textChanged, this, [this] {
        if (!m_resetting)
            m_saved = false;
    });
}

void TradeEntryFrm::applyPermissions()
{
    const CommonInfo &common = CommonInfo::GetInstance();
    const bool cost = common.HasPermission(kPermissionCost);
    m_costLabel->setVisible(cost);
    m_cost->setVisible(cost);
    if (m_profit) {
        const bool profit = common.HasPermission(kPermissionProfit);
        m_profitLabel->setVisible(profit);
        m_profit->setVisible(profit);
    }
}

void TradeEntryFrm::reloadParties()
{
    m_party->clear();
    PartyListDao dao;
    for (const PartyInfo &p : isSale() ? dao.Clients() : dao.Suppliers())
        m_party->addItem(p.Name, p.Id);
    m_party->setCurrentIndex(m_party->count() > 0 ? 0 : -1);
}

void TradeEntryFrm::showEvent(QShowEvent *event)
{
    // Restoring a minimised window shows it again; only opening it starts afresh.
    if (!event->spontaneous()) {
        applyPermissions();
        if (isSale())
            m_date->setDate(QDate::currentDate());
        GuardAction(this, [this] {
            m_saved = false;
            m_tree->RefreshFromMaster();
            productChanged();
            reloadParties();
        });
    }
    QDialog::showEvent(event);
}

void TradeEntryFrm::changeEvent(QEvent *event)
{
    FollowMinimise(this, event);
    QDialog::changeEvent(event);
}

void TradeEntryFrm::productChanged()
{
    m_product->SetProduct(m_tree->SelectedProduct(), false);
    m_productFrame->resize(m_productFrame->width(), kHeader + 2 + m_product->height() + 2);
    RelayoutBelowQuery(m_productFrame, m_bottom, this, BelowQuery::GrowWindow);
    resetEntry(false);
    showStock();
}

void TradeEntryFrm::styleChanged()
{
    resetEntry(true);
    showStock();
}

void TradeEntryFrm::showStock()
{
    m_stock->clear();
    m_cost->clear();
    if (m_product->IsCategory())
        return;
    const PdtStockDao::Stock s = m_stockDao.ReadStock(m_product->Product()->PdtCode, m_product->ChosenStyleString());
    m_stock->setText(FormatFigure(s.Count));
    m_cost->setText(FormatFigure(s.Price));
}

void TradeEntryFrm::resetEntry(bool keepPrice)
{
    m_resetting = true;
    if (!keepPrice)
        m_price->clear();
    m_count->clear();
    m_extra->setText(QStringLiteral("0"));
    m_remark->clear();
    m_resetting = false;
    m_total->clear();
    m_paid->clear();
    m_open->clear();
    if (m_profit)
        m_profit->clear();
    m_saved = false;
}

void TradeEntryFrm::recomputeTotal()
{
    if (m_resetting)
        return;
    const double price = TradeFigures::ReadOrZero(m_price->text());
    const double total = TradeFigures::Total(m_kind, price, TradeFigures::ReadOrZero(m_count->text()),
                                             TradeFigures::ReadOrZero(m_extra->text()));
    m_total->setText(FormatFigure(total));
    m_paid->setText(FormatFigure(total));
    m_open->clear();
    if (m_profit)
        m_profit->setText(FormatFigure(RoundCents(price - TradeFigures::ReadOrZero(m_cost->text()))));
    m_saved = false;
}

void TradeEntryFrm::recomputeOpen()
{
    if (m_resetting)
        return;
    m_open->setText(FormatFigure(TradeFigures::Open(TradeFigures::ReadOrZero(m_total->text()),
                                                    TradeFigures::ReadOrZero(m_paid->text()))));
    m_saved = false;
}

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

bool TradeEntryFrm::refuse(const QString &text)
{
    MessageSeam::Current().Warning(this, text);
    return false;
}

bool TradeEntryFrm::Save()
{
    const Texts &t = m_texts;
    if (m_saved)
        return refuse(kSaved);
    // A lone "-" or "." is as good as nothing.
    const std::optional<double> price = TradeFigures::Read(m_price->text());
    if (!price)
        return refuse(t.priceEmpty);
    const std::optional<double> count = TradeFigures::Read(m_count->text());
    if (!count)
        return refuse(t.countEmpty);
    const std::optional<double> paid = TradeFigures::Read(m_paid->text());
    if (!paid)
        return refuse(t.paidEmpty);
    const QVariant partyId = m_party->currentData();
    if (isSale()) {
        if (m_vip->isChecked() && (m_party->currentIndex() < 0 || !partyId.isValid()))
            return refuse(kNoVip);
        const QString open = m_open->text().trimmed();
        if (m_ordinary->isChecked() && !open.isEmpty() && open != QLatin1String("0"))
            return refuse(t.openNotZero);
    } else if (m_party->currentIndex() < 0 || !partyId.isValid()) {
        return refuse(kNoSupplier);
    }
    if (m_product->IsCategory())
        return refuse(kCategory);
    if (!StyleTexts::AllChosen(m_product->Selection()))
        return refuse(kNoStyle);
    // A sale counts an unreadable extra cost as 0; a purchase or a return to
    // the supplier stops rather than book a cost the user did not give.
    const std::optional<double> typedExtra = TradeFigures::Read(m_extra->text());
    if (!isSale() && !typedExtra)
        return refuse(kExtraNotANumber);

    const double extra = typedExtra.value_or(0.0);
    const QString code = m_product->Product()->PdtCode;
    const QString style = m_product->ChosenStyleString();
    const QString styleName = m_product->ChosenStyleName();
    const QList<int> groups = m_product->GroupIds();
    const QList<int> values = m_product->ChosenValueIdNumbers();
    const std::optional<SysUserInfo> user = CodeLists::SelectedUser(m_operator);
    const int userId = user ? user->Id : -1;
    const QDate date = m_date->date();
    const QString remark = m_remark->text();
    try {
        switch (m_kind) {
        case TradeKind::Purchase:
            m_stockDao.SavePurchase(code, style, *count, *price, extra, *paid, styleName, partyId.toInt(), userId,
                                    date, remark, groups, values);
            break;
        case TradeKind::SupplierReturn:
            m_stockDao.SaveSupplierReturn(code, style, *count, *price, extra, *paid, styleName, partyId.toInt(),
                                          userId, date, remark, groups, values);
            break;
        case TradeKind::Sale:
        case TradeKind::ClientReturn: {
            const int clientId = m_vip->isChecked() ? partyId.toInt() : -1;
            const std::optional<CodeInfo> from = CodeLists::SelectedCode(m_comeFrom);
            const int fromId = from ? from->Id : -1;
            if (m_kind == TradeKind::Sale)
                m_stockDao.SaveSale(code, style, *count, *price, extra, *paid, styleName, userId, date, fromId,
                                    clientId, remark, groups, values);
            else
                m_stockDao.SaveClientReturn(code, style, *count, *price, extra, *paid, styleName, userId, date,
                                            fromId, clientId, remark, groups, values);
            break;
        }
        }
    } catch (const DbError &) {
        return refuse(kNoWritePermission);
    }
    m_saved = true;
    // The stock shown is what the entry left; the entry itself stays as typed.
    GuardAction(this, [this] { showStock(); });
    MessageSeam::Current().Information(this, t.success);
    return true;
}

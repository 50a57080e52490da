#include "TOtherIncomeEditFrm.h"

#include "CodeLists.h"
#include "ErrorGuard.h"
#include "MoneyEntry.h"
#include "MoneyEntryPieces.h"
#include "PdtStockDao.h"
#include "SettlementPartyBox.h"

#include <QComboBox>
#include <QLineEdit>

namespace {
const QString kAmountCaption = QStringLiteral("收入金额：");
} // namespace

TOtherIncomeEditFrm::TOtherIncomeEditFrm(QWidget *parent)
    : EntryScreenFrm(QStringLiteral("其他非营业收入数据录入"), QStringLiteral("保存成功!"), parent),
      m_ledger(std::make_unique<PdtStockDao>())
{
    setObjectName(QStringLiteral("TOtherIncomeEditFrm"));
    const FieldGrid &grid = MoneyEntryPieces::Grid;

    QFrame *entry = AddSection(QStringLiteral("收入数据"), 3, QStringLiteral("pnlEntry"));
    AddDateField(entry, grid, QStringLiteral("收入日期："), QStringLiteral("dtDate"), 0, 0);
    m_type = AddChoice(entry, grid, QStringLiteral("收入类型："), QStringLiteral("cmbType"), 1, 0);
    m_operator = AddOperatorField(entry, grid, QStringLiteral("经手人："), QStringLiteral("cmbOperator"), 0, 1);
    m_amount = AddField(entry, grid, kAmountCaption, QStringLiteral("edtAmount"), 1, 1, FieldKind::Figure);
    m_remark = AddField(entry, grid, QStringLiteral("备注："), QStringLiteral("edtRemark"), 0, 2, FieldKind::Text, 2);

    QFrame *box = AddSection(QStringLiteral("收入信息"), 1, QStringLiteral("pnlParty"));
    m_party = std::make_unique<SettlementPartyBox>(box, QStringLiteral("收入信息"), QStringLiteral("收入对象："),
                                                   QStringLiteral("收入来源 无"), FieldTop(0));
    AddConfirm();
    LayoutWithoutTree();

    GuardAction(this, [this] {
        CodeLists::FillCodeList(m_type, QStringLiteral("IncomeType"), false);
        m_type->setCurrentIndex(-1);
    });
    connect(m_type, &QComboBox::currentIndexChanged, this,
            [this] { m_party->ShowFor(MoneyEntryPieces::ChosenType(m_type)); });
    ClearSavedOnChange(m_type);
    ClearSavedOnChange(m_amount);
    ClearSavedOnChange(m_remark);
    ClearSavedOnChange(m_party->Clients());
    ClearSavedOnChange(m_party->Suppliers());
}

TOtherIncomeEditFrm::~TOtherIncomeEditFrm() = default;

void TOtherIncomeEditFrm::Opened()
{
    const ResetScope resetting(this);
    ResetDate();
    m_party->Refill();
    CodeLists::FillOperatorList(m_operator);
}

EntryScreenFrm::Booking TOtherIncomeEditFrm::CheckedBooking()
{
    const int type = MoneyEntryPieces::ChosenType(m_type);
    if (type < 0)
        return Refused(QStringLiteral("请选择收入类型"));
    const MoneyEntry::Amount amount =
        MoneyEntry::ReadAmount(m_amount->text(), kAmountCaption, QStringLiteral("您还未输入收入金额"));
    if (Refuses(amount.refusal) || Refuses(m_party->Missing(type)))
        return {};
    const QDate date = Date();
    const int clientId = m_party->ClientId(type);
    const int supplierId = m_party->SupplierId(type);
    const int operatorId = OperatorId();
    const QString remark = m_remark->text();
    const double value = amount.value;
    return [=, this] {
        m_ledger->SaveOtherIncome(date, type, value, clientId, supplierId, -1, operatorId, remark);
    };
}

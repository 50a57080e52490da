/*
 * Builds the shared income and expense entry screen and turns its fields into a booking.
 * AddMoneyEntry lays out the fields, the party box and the confirm button, fills the type list and
 * connects it to the party box. RefillMoneyEntry reloads the party and handler lists. CheckedMoney
 * runs the checks in order and returns a deferred call into the stock ledger. m_texts, stored by
 * AddMoneyEntry, supplies captions, refusals and the sign, so AddMoneyEntry must run before
 * CheckedMoney.
 */
#include "MoneyEntryFrm.h"

#include "CodeLists.h"
#include "ErrorGuard.h"
#include "MoneyEntry.h"
#include "PdtStockDao.h"
#include "SettlementPartyBox.h"

#include <QComboBox>
#include <QLineEdit>

MoneyEntryFrm::MoneyEntryFrm(const QString &caption, QWidget *parent)
    : EntryScreenFrm(caption, QStringLiteral("保存成功!"), parent), m_ledger(std::make_unique<PdtStockDao>())
{
}

MoneyEntryFrm::~MoneyEntryFrm() = default;

int MoneyEntryFrm::ChosenType(const QComboBox *types)
{
    const std::optional<CodeInfo> type = CodeLists::SelectedCode(types);
    return type ? type->Id : -1;
}

void MoneyEntryFrm::AddMoneyEntry(const MoneyTexts &texts, const std::function<void(QComboBox *)> &fillTypes)
{
    m_texts = texts;
    const FieldGrid &g = Grid;
    QFrame *entry = AddSection(texts.section, 3, QStringLiteral("pnlEntry"));
    AddDateField(entry, g, texts.dateCaption, QStringLiteral("dtDate"), 0, 0);
    m_type = AddChoice(entry, g, texts.typeCaption, QStringLiteral("cmbType"), 1, 0);
    m_operator = AddOperatorField(entry, g, QStringLiteral("经手人："), QStringLiteral("cmbOperator"), 0, 1);
    m_amount = AddField(entry, g, texts.amountCaption, QStringLiteral("edtAmount"), 1, 1, FieldKind::Figure);
    m_remark = AddField(entry, g, QStringLiteral("备注："), QStringLiteral("edtRemark"), 0, 2, FieldKind::Text, 2);

    QFrame *box = AddSection(texts.partySection, 1, QStringLiteral("pnlParty"));
    m_party = std::make_unique<SettlementPartyBox>(box, texts.partySection, texts.partyCaption, texts.nobody,
                                                   FieldTop(0));
    AddConfirm();

    GuardAction(this, [this, &fillTypes] {
        fillTypes(m_type);
        // No type is preselected after filling, so ChosenType reads -1 until the user picks one.
        m_type->setCurrentIndex(-1);
    });
    // Each type change passes the new type code, or -1, to the party box so it can show the party
    // that type settles with.
    connect(m_type, &QComboBox::currentIndexChanged, this, [this] { m_party->ShowFor(ChosenType(m_type)); });
    ClearSavedOnChange(m_type);
    ClearSavedOnChange(m_amount);
    ClearSavedOnChange(m_remark);
    ClearSavedOnChange(m_party->Clients());
    ClearSavedOnChange(m_party->Suppliers());
}

void MoneyEntryFrm::RefillMoneyEntry()
{
    m_party->Refill();
    CodeLists::FillOperatorList(m_operator);
}

EntryScreenFrm::Booking MoneyEntryFrm::CheckedMoney()
{
    const int type = ChosenType(m_type);
    // The type is checked first, so an unset type is refused before the amount is read.
    if (type < 0)
        return Refused(m_texts.noType);
    const MoneyEntry::Amount amount = MoneyEntry::ReadAmount(m_amount->text(), m_texts.amountCaption, m_texts.noAmount);
    // The party is checked only after the amount passes, because || stops at the first refusal.
    if (Refuses(amount.refusal) || Refuses(m_party->Missing(type)))
        return {};
    const QDate date = Date();
    const int clientId = m_party->ClientId(type);
    const int supplierId = m_party->SupplierId(type);
    const int operatorId = OperatorId();
    const QString remark = m_remark->text();
    // Amounts are read positive, and sign turns them negative for expenses: 120.50 with sign -1
    // books -120.50.
    const double value = m_texts.sign * amount.value;
    // Every value is captured by copy now, so the booking saves what was checked even if the
    // fields change before it runs.
    return [=, this] { m_ledger->SaveOtherIncome(date, type, value, clientId, supplierId, -1, operatorId, remark); };
}

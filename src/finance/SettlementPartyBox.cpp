/*
 * Lays one settlement-party slot over an entry section: a client list, a supplier list and a
 * "none" label share one rectangle, and ShowFor shows the one that matches the settlement type and
 * retitles the section header. Refill loads both lists from PartyListDao. ClientId, SupplierId and
 * Missing then read the current choice, and each answers only for the party the given type settles
 * with, so a choice left in a hidden list is never reported.
 */
#include "SettlementPartyBox.h"

#include "MoneyEntryFrm.h"
#include "PanelPieces.h"
#include "PartyListDao.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>

namespace {
// Each item keeps the party Id as its data, which chosenId reads back. An empty register leaves
// index -1, so nothing counts as chosen.
void fill(QComboBox *list, const QList<PartyInfo> &parties)
{
    list->clear();
    for (const PartyInfo &p : parties)
        list->addItem(p.Name, p.Id);
    list->setCurrentIndex(list->count() > 0 ? 0 : -1);
}
} // namespace

SettlementPartyBox::SettlementPartyBox(QFrame *section, const QString &title, const QString &caption,
                                       const QString &noneText, int top)
    : m_title(title)
{
    const EntryScreenFrm::FieldGrid &grid = MoneyEntryFrm::Grid;
    PanelPieces::FieldLabel(section, caption, QRect(grid.left[0], top, grid.labelWidth, 24));
    // All three widgets take this same 220-wide rectangle, two pixels right of the caption label.
    // Visibility alone decides which of them is seen.
    const QRect listArea(grid.left[0] + grid.labelWidth + 2, top, 220, 24);
    // The header is found by the section's object name plus "Header" and may be absent, which is
    // why ShowFor checks it for null.
    m_header = section->findChild<QLabel *>(section->objectName() + QStringLiteral("Header"));
    m_none = new QLabel(noneText, section);
    m_none->setObjectName(QStringLiteral("lblNoParty"));
    m_none->setGeometry(listArea);
    m_clients = new QComboBox(section);
    m_clients->setObjectName(QStringLiteral("cmbClient"));
    m_clients->setAccessibleName(QStringLiteral("客户名称"));
    m_clients->setGeometry(listArea);
    m_suppliers = new QComboBox(section);
    m_suppliers->setObjectName(QStringLiteral("cmbSupplier"));
    m_suppliers->setAccessibleName(QStringLiteral("供应商名称"));
    m_suppliers->setGeometry(listArea);
    // Applies type -1's visibility and header at once, before any caller picks a type.
    ShowFor(-1);
}

void SettlementPartyBox::Refill()
{
    PartyListDao dao;
    fill(m_clients, dao.Clients());
    fill(m_suppliers, dao.Suppliers());
}

void SettlementPartyBox::ShowFor(int type)
{
    const MoneyEntry::Party party = MoneyEntry::PartyOf(type);
    m_clients->setVisible(party == MoneyEntry::Party::Client);
    m_suppliers->setVisible(party == MoneyEntry::Party::Supplier);
    m_none->setVisible(party == MoneyEntry::Party::None);
    if (!m_header)
        return;
    switch (party) {
    case MoneyEntry::Party::Client:
        m_header->setText(QStringLiteral("客户名称"));
        break;
    case MoneyEntry::Party::Supplier:
        m_header->setText(QStringLiteral("供应商名称"));
        break;
    case MoneyEntry::Party::None:
        m_header->setText(m_title);
        break;
    }
}

int SettlementPartyBox::chosenId(const QComboBox *list)
{
    // An empty list or no current item gives -1, the same value ClientId and SupplierId return for
    // a type that settles with nobody.
    return list->currentIndex() >= 0 ? list->currentData().toInt() : -1;
}

int SettlementPartyBox::ClientId(int type) const
{
    return MoneyEntry::PartyOf(type) == MoneyEntry::Party::Client ? chosenId(m_clients) : -1;
}

int SettlementPartyBox::SupplierId(int type) const
{
    return MoneyEntry::PartyOf(type) == MoneyEntry::Party::Supplier ? chosenId(m_suppliers) : -1;
}

QString SettlementPartyBox::Missing(int type) const
{
    const MoneyEntry::Party party = MoneyEntry::PartyOf(type);
    // A type that settles with no party counts as chosen, so Missing returns an empty string for
    // it.
    const bool chosen = party == MoneyEntry::Party::Client     ? chosenId(m_clients) >= 0
                        : party == MoneyEntry::Party::Supplier ? chosenId(m_suppliers) >= 0
                                                               : true;
    return chosen ? QString() : MoneyEntry::MissingParty(party);
}

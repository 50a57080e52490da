#pragma once

#include "MoneyEntry.h"

#include <QRect>
#include <QString>

class QComboBox;
class QFrame;
class QLabel;

// The box of an income or expense entry that names who a settlement is
// with: a client list and a supplier list in one place. A client settlement
// type shows the client list and heads the box "客户名称", a supplier type
// the supplier list under "供应商名称"; any other type hides both and shows
// `noneText` ("收入来源 无") under the box's own title.
class SettlementPartyBox
{
public:
    // The lists (or `noneText`) stand at `top` in `section`, after `caption`.
    SettlementPartyBox(QFrame *section, const QString &title, const QString &caption, const QString &noneText,
                       int top);

    // Refills both lists from the registers, first entries chosen. Throws DbError.
    void Refill();
    // Shows what the type settles with.
    void ShowFor(int type);

    // The chosen client's (supplier's) Id when `type` settles with one, else -1.
    int ClientId(int type) const;
    int SupplierId(int type) const;
    // The refusal when `type` settles with a party none of whom is chosen.
    QString Missing(int type) const;

    QComboBox *Clients() const { return m_clients; }
    QComboBox *Suppliers() const { return m_suppliers; }

private:
    static int chosenId(const QComboBox *list);

    const QString m_title;
    QLabel *m_header = nullptr;
    QLabel *m_none = nullptr;
    QComboBox *m_clients = nullptr;
    QComboBox *m_suppliers = nullptr;
};

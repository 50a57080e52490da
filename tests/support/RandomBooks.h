#pragma once

// Random movements and money entries booked through the real ledger, with
// what each should do to the books kept on the side from the entry's own
// figures and the stock row read before and after it. Header only: the test
// programs that use it link the stock core.

#include "NumberFormat.h"
#include "PdtStockDao.h"

#include <QDate>
#include <QList>
#include <QMap>
#include <QStringList>
#include <cmath>
#include <random>
#include <tuple>

struct Party
{
    int client;
    int supplier;
    friend bool operator<(const Party &a, const Party &b)
    {
        return std::tie(a.client, a.supplier) < std::tie(b.client, b.supplier);
    }
};

struct Posting
{
    QDate date;
    double amount;
};

// One booked entry as the statements should see it. Amounts carry the sign
// they enter the profit with.
struct BookedEntry
{
    enum Kind { Purchase, SupplierReturn, Sale, ClientReturn, Loss, StockChange, Money };
    Kind kind;
    QDate date;
    double trade = 0;        // sales amount net of extra pay, −refund to a client, refund from a supplier
    double cost = 0;         // stock cost: −sold, +taken back, −given back, −lost
    double received = 0;     // money received at once (or an income entry)
    double paid = 0;         // money paid at once (or an expense entry, positive)
    double stockDelta = 0;   // change of the stock value (exact)
    int incomeType = 0;      // for money entries
    double amount = 0;       // for money entries: as stored (income > 0, expense < 0)
};

class RandomBooks
{
public:
    explicit RandomBooks(unsigned seed) { rng.seed(seed); }

    std::mt19937 rng;
    int uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }
    double cents(int lo, int hi) { return uniform(lo * 100, hi * 100) / 100.0; }

    // Every posting by party, from the entries' own figures.
    QMap<Party, QList<Posting>> postings;
    QList<BookedEntry> entries;

    // Money entry types drawn: settlements with clients and suppliers, other
    // income, an expense and employee pay.
    static constexpr int kMoneyTypes[] = {42, 39, 40, 43, 19, 24, 6, 10};

    // Books one random movement or money entry dated `date`; returns its kind.
    BookedEntry::Kind BookOne(PdtStockDao &dao, const QDate &date)
    {
        static const QStringList codes{"P0101", "P0102", "P0201"};
        static const QStringList styles{"", "1:3", "1:4,2:7"};
        const QString code = codes[uniform(0, 2)];
        const QString style = styles[uniform(0, 2)];
        const double n = uniform(1, 12);
        const double p = cents(1, 60);
        const double e = uniform(0, 3) == 0 ? cents(0, 5) : 0;
        const int client = uniform(-1, 3);
        const int supplier = uniform(1, 2);
        const int kind = uniform(0, 7);
        const PdtStockDao::Stock before = dao.ReadStock(code, style);
        BookedEntry b{BookedEntry::Money, date};
        switch (kind) {
        case 0: {
            const double total = n * p + e;
            const double paid = uniform(0, 1) ? RoundCents(total) : cents(0, int(total));
            dao.SavePurchase(code, style, n, p, e, paid, "", supplier, 1, date, "", {}, {});
            post({-1, supplier}, date, -RoundCents(total - paid));
            b.kind = BookedEntry::Purchase;
            b.paid = paid;
            break;
        }
        case 1: {
            const double received = cents(0, int(n * p));
            dao.SaveSupplierReturn(code, style, n, p, e, received, "", supplier, 1, date, "", {}, {});
            post({-1, supplier}, date, RoundCents(n * p - e - received));
            b.kind = BookedEntry::SupplierReturn;
            b.trade = n * p - e;
            b.cost = -n * before.Price;
            b.received = received;
            break;
        }
        case 2: {
            const double received = uniform(0, 1) ? RoundCents(n * p - e) : cents(0, int(n * p));
            dao.SaveSale(code, style, n, p, e, received, "", 1, date, 1, client, "", {}, {});
            post({client, -1}, date, RoundCents(n * p - e - received));
            b.kind = BookedEntry::Sale;
            b.trade = n * p - e;
            b.cost = -n * before.Price;
            b.received = received;
            break;
        }
        case 3: {
            const double paid = cents(0, int(n * p));
            dao.SaveClientReturn(code, style, n, p, e, paid, "", 1, date, 1, client, "", {}, {});
            post({client, -1}, date, -RoundCents(n * p + e - paid));
            b.kind = BookedEntry::ClientReturn;
            b.trade = -n * p - e;
            b.cost = n * before.Price;
            b.paid = paid;
            break;
        }
        case 4: {
            const double lost = uniform(1, 3);
            dao.SaveLoss(code, style, lost, date, 1, "", {}, {});
            b.kind = BookedEntry::Loss;
            b.cost = -lost * before.Price;
            break;
        }
        case 5:
            dao.SaveStockChange(code, style, "", uniform(0, 2) ? n : -n, p, date, 1, "", {}, {});
            b.kind = BookedEntry::StockChange;
            break;
        default: {
            const int type = kMoneyTypes[uniform(0, std::size(kMoneyTypes) - 1)];
            const bool expense = type == 39 || type == 40 || type == 6 || type == 10;
            const double amount = expense ? -cents(1, 200) : cents(1, 200);
            dao.SaveOtherIncome(date, type, amount, client, supplier, type == 10 ? 1 : -1, 1, "");
            if (type == 42 || type == 39)
                post({client, -1}, date, -amount);
            else if (type == 40 || type == 43)
                post({-1, supplier}, date, -amount);
            b.incomeType = type;
            b.amount = amount;
            (expense ? b.paid : b.received) = std::abs(amount);
            break;
        }
        }
        if (b.kind != BookedEntry::Money) {
            const PdtStockDao::Stock after = dao.ReadStock(code, style);
            b.stockDelta = after.Count * after.Price - before.Count * before.Price;
        }
        entries << b;
        return b.kind;
    }

    // A party's balance from its postings dated before `end`.
    double BalanceBefore(const Party &party, const QDate &end) const
    {
        double sum = 0;
        for (const Posting &ps : postings.value(party))
            if (ps.date < end)
                sum += ps.amount;
        return sum;
    }

private:
    void post(const Party &p, const QDate &d, double amount)
    {
        if (!IsZeroCents(amount))
            postings[p] << Posting{d, RoundCents(amount)};
    }
};

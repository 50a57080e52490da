#pragma once

#include "DbLocation.h"

#include <QDate>
#include <QSqlDatabase>
#include <functional>

// Fills books with a believable online shop: a catalogue of categories and
// products with colours and sizes, clients with their sources, suppliers,
// employees with logins, groups, attendance and pay, other income and
// expenses, and a history of movements ending today. Everything is booked
// through the same operations the entry windows use; movements are committed
// in batches. The same seed and end date give the same books.
namespace DemoShop {

struct Options
{
    int Movements = 20000;     // trade movements and settlements
    int Years = 2;             // the history's length, ending on `Today`
    quint32 Seed = 1;
    QDate Today;               // invalid: the current date, read once
    int BatchSize = 2000;      // movements per transaction
};

// Told how many movements are booked of how many; false cancels (the batch
// under way is undone, the ones before stay).
using Progress = std::function<bool(qint64 done, qint64 total)>;

struct Summary
{
    bool Cancelled = false;
    int Categories = 0;
    int Products = 0;
    int Clients = 0;
    int Suppliers = 0;
    int Employees = 0;
    int Purchases = 0;
    int Sales = 0;
    int SupplierReturns = 0;
    int ClientReturns = 0;
    int Losses = 0;
    int Imports = 0;
    int Exports = 0;
    int Receipts = 0;          // money received from clients, refunds from suppliers
    int Payments = 0;          // money paid to suppliers, refunds to clients
    int OtherEntries = 0;      // other income, expenses and pay
    int AttendanceDays = 0;
};

// Fills the open, freshly created books on `db`. Throws DbError when the
// database refuses a statement (the batch under way is undone).
Summary Generate(QSqlDatabase db, const Options &options, const Progress &progress = {});

// Creates new books at `location` (an SQLite file that must not exist yet, or
// an empty PostgreSQL database) and fills them. An SQLite file is removed
// again when filling fails or is cancelled. Throws DbError.
Summary Generate(const DbLocation &location, const QString &password, const Options &options,
                 const Progress &progress = {});

} // namespace DemoShop

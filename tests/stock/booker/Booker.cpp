// One computer of several booking on the same books at once: opens the books
// at a location as the program does, then books purchases, sales and client
// receipts of one product, one supplier and one client through the ledger
// the entry windows call, each run as a window action, until it has booked
// the number asked for or its time is up.
//
//   stock_booker <location> <tag> <seed> <count> <seconds> <yyyy-MM-dd>
//                <product> <style> <supplier id> <client id> <operator id>
//
// It prints READY once the books are open and waits for a line on standard
// input before the first booking, so that several bookers start together.
// Then one line per booking, fields separated by tabs:
//   OK  <kind> <count> <price> <extra> <paid or amount> <remark> <started ms> <ended ms>
//   REFUSED sale <count> <stock>       (the sale window's stock check says no)
//   FAIL <kind> <the message the user would have seen>
// and DONE at the end. Exit code 0 whenever the books could be opened.

#include "DBMgr.h"
#include "DbConnector.h"
#include "DbLocation.h"
#include "ErrorGuard.h"
#include "MessageSeam.h"
#include "MoneyEntry.h"
#include "PdtStockDao.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QElapsedTimer>
#include <QRandomGenerator>

#include <cstdio>
#include <functional>
#include <iostream>
#include <memory>
#include <string>

namespace {

QString money(qint64 cents)
{
    return QString::number(double(cents) / 100.0, 'f', 2);
}

void say(const QString &line)
{
    std::fputs(line.toUtf8().constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 12) {
        std::fputs("usage: stock_booker <location> <tag> <seed> <count> <seconds> <date> <product> <style> "
                   "<supplier> <client> <operator>\n",
                   stderr);
        return 2;
    }
    const QString location = args[1];
    const QString tag = args[2];
    const quint32 seed = args[3].toUInt();
    const int count = args[4].toInt();
    const int seconds = args[5].toInt();
    const QDate date = QDate::fromString(args[6], Qt::ISODate);
    const QString code = args[7];
    const QString style = args[8];
    const int supplierId = args[9].toInt();
    const int clientId = args[10].toInt();
    const int operatorId = args[11].toInt();

    try {
        DBMgr::GetInstance().SetConnection(
            DbConnector::OpenExisting(DbLocation::Parse(location), QString(), QStringLiteral("booker")));
    } catch (const DbError &e) {
        std::fprintf(stderr, "cannot open the books: %s\n", e.Message().toUtf8().constData());
        return 1;
    }
    auto seam = std::make_unique<RecordingMessageSeam>();
    RecordingMessageSeam *recorded = seam.get();
    MessageSeam::Install(std::move(seam));

    say(QStringLiteral("READY"));
    std::string go;
    std::getline(std::cin, go);

    // A failed booking, with what the user would have read.
    auto failed = [recorded](const QString &kindName) {
        QString message = recorded->messages.join(QStringLiteral(" / "));
        message.replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\t'), QLatin1Char(' '));
        say(QStringLiteral("FAIL\t%1\t%2").arg(kindName, message));
    };
    QRandomGenerator random(seed);
    auto cents = [&random](qint64 low, qint64 high) { return low + qint64(random.bounded(quint32(high - low + 1))); };
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < count && clock.elapsed() < seconds * 1000LL; ++i) {
        const QString remark = QStringLiteral("%1-%2").arg(tag).arg(i);
        const int kind = int(random.bounded(3u));
        QString booked;
        QString kindName;
        std::function<void()> booking;
        if (kind == 0) {
            kindName = QStringLiteral("purchase");
            const int n = int(cents(1, 20));
            const qint64 price = cents(400, 650);
            const qint64 extra = cents(0, 300);
            const qint64 paid = cents(0, n * price + extra);
            booked = QStringLiteral("%1\t%2\t%3\t%4").arg(n).arg(money(price), money(extra), money(paid));
            booking = [=] {
                PdtStockDao().SavePurchase(code, style, n, price / 100.0, extra / 100.0, paid / 100.0, QString(),
                                           supplierId, operatorId, date, remark, {}, {});
            };
        } else if (kind == 1) {
            kindName = QStringLiteral("sale");
            const int n = int(cents(1, 5));
            const qint64 price = cents(800, 1200);
            const qint64 paid = cents(0, n * price);
            // What the sale window checks before it books.
            double stock = 0;
            recorded->messages.clear();
            if (!GuardAction(nullptr, [&] { stock = PdtStockDao().ReadStock(code, style).Count; })) {
                failed(kindName);
                continue;
            }
            if (stock < n) {
                say(QStringLiteral("REFUSED\tsale\t%1\t%2").arg(n).arg(stock));
                continue;
            }
            booked = QStringLiteral("%1\t%2\t%3\t%4").arg(n).arg(money(price), money(0), money(paid));
            booking = [=] {
                PdtStockDao().SaveSale(code, style, n, price / 100.0, 0, paid / 100.0, QString(), operatorId, date,
                                       -1, clientId, remark, {}, {});
            };
        } else {
            kindName = QStringLiteral("receipt");
            const qint64 amount = cents(1, 2000);
            booked = QStringLiteral("0\t0.00\t0.00\t%1").arg(money(amount));
            booking = [=] {
                PdtStockDao().SaveOtherIncome(date, MoneyEntry::FromClient, amount / 100.0, clientId, -1, -1,
                                              operatorId, remark);
            };
        }
        const qint64 started = QDateTime::currentMSecsSinceEpoch();
        recorded->messages.clear();
        if (GuardAction(nullptr, booking)) {
            say(QStringLiteral("OK\t%1\t%2\t%3\t%4\t%5")
                    .arg(kindName, booked, remark)
                    .arg(started)
                    .arg(QDateTime::currentMSecsSinceEpoch()));
        } else {
            failed(kindName);
        }
    }
    say(QStringLiteral("DONE"));
    DBMgr::GetInstance().Reset();
    return 0;
}

#pragma once

// Reading what a stock_booker process printed (see Booker.cpp for its lines).

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cmath>
#include <vector>

inline qint64 toCents(double money)
{
    return std::llround(money * 100);
}

// One line a booker printed for a booking it committed.
struct Booked
{
    QString kind;
    int count = 0;
    qint64 price = 0; // cents
    qint64 extra = 0;
    qint64 paid = 0;  // for a receipt: the amount received
    QString remark;
    qint64 started = 0;
    qint64 ended = 0;
};

// What one booker process reported.
struct BookerRun
{
    std::vector<Booked> booked;
    QStringList failures; // the messages a user would have seen
    int refusedSales = 0;
    bool done = false;
    QString unreadable;   // lines that fit no pattern
};

inline BookerRun ReadBookerOutput(const QByteArray &output)
{
    BookerRun run;
    for (const QString &line : QString::fromUtf8(output).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QStringList f = line.split(QLatin1Char('\t'));
        if (f[0] == QLatin1String("READY"))
            continue;
        if (f[0] == QLatin1String("DONE")) {
            run.done = true;
        } else if (f[0] == QLatin1String("OK") && f.size() == 9) {
            run.booked.push_back({f[1], f[2].toInt(), toCents(f[3].toDouble()), toCents(f[4].toDouble()),
                                  toCents(f[5].toDouble()), f[6], f[7].toLongLong(), f[8].toLongLong()});
        } else if (f[0] == QLatin1String("FAIL") && f.size() == 3) {
            run.failures << f[1] + QLatin1String(": ") + f[2];
        } else if (f[0] == QLatin1String("REFUSED")) {
            ++run.refusedSales;
        } else {
            run.unreadable += line + QLatin1Char('\n');
        }
    }
    return run;
}

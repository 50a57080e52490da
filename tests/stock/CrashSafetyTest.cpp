#include "BaseDao.h"
#include "BooksCheck.h"
#include "DBMgr.h"
#include "PdtStockDao.h"
#include "TestDatabase.h"
#include "booker/BookerOutput.h"

#include <QDate>
#include <QDeadlineTimer>
#include <QMap>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>
#include <random>

namespace {

using Engine = SqlDialect::Engine;

const QString kProduct = QStringLiteral("P0101");
constexpr int kSupplier = 7;
constexpr int kClient = 5;
constexpr int kRounds = 20;

class CrashSafety : public ::testing::TestWithParam<Engine>
{
protected:
    void SetUp() override
    {
        LUMORA_SKIP_WITHOUT_ENGINE(GetParam());
        m_db = std::make_unique<TestDatabase>(GetParam());
        BaseDao b;
        b.InsertRow("ProductDefine", {"PdtCode", "ParentCode", "SortFlg", "Pdt_Name"}, {kProduct, "P01", 0, "T恤"});
        b.InsertRow("ClientInfo", {"Id", "ClientName", "ClientType", "ClientLevel"}, {kClient, "老客户", 1, 1});
        b.InsertRow("SupplierInfo", {"Id", "SupplierName", "SupplierType", "SupplierLevel"}, {kSupplier, "厂家", 1, 1});
        PdtStockDao().SaveStockChange(kProduct, "", "", 100000, 5.25, QDate::currentDate(), 1, "opening", {}, {});
    }
    void TearDown() override { m_db.reset(); }

    // How often each remark of a round is in the books.
    QMap<QString, int> bookedRemarks(const QString &tag)
    {
        QMap<QString, int> seen;
        for (const char *table : {"PdtIncRecord", "PdtDecRecord", "OtherIncome"}) {
            DbRows q = BaseDao().Select(QStringLiteral("select Rem from %1 where Rem like '%2-%'")
                                            .arg(QString::fromLatin1(table), tag));
            while (q.next())
                ++seen[q.value(0).toString()];
        }
        return seen;
    }

    std::unique_ptr<TestDatabase> m_db;
};

// A booker is killed outright (SIGKILL) at a random moment, often in the
// middle of a booking, twenty times over. After each kill the books pass the
// self-check, and every booking the booker reported as saved is in them
// exactly once; at most the one booking under way may be in them unreported
// (it was committed, but the booker died before saying so).
TEST_P(CrashSafety, KilledBookerLeavesSoundBooksWithEveryReportedBooking)
{
    std::mt19937 random(GetParam() == Engine::SQLite ? 5 : 9);
    int reportedInAll = 0;
    for (int round = 0; round < kRounds; ++round) {
        const QString tag = QStringLiteral("round%1").arg(round);
        SCOPED_TRACE(tag.toStdString());
        QProcess booker;
        booker.setProgram(QStringLiteral(LUMORA_STOCK_BOOKER));
        booker.setArguments({m_db->location(), tag, QString::number(round + 1), "100000", "60",
                             QDate::currentDate().toString(Qt::ISODate), kProduct, "", QString::number(kSupplier),
                             QString::number(kClient), "1"});
        booker.start();
        QByteArray output;
        const auto readLines = [&](const std::function<bool()> &enough, int ms) {
            QDeadlineTimer deadline(ms);
            while (!enough() && booker.state() != QProcess::NotRunning && !deadline.hasExpired()) {
                booker.waitForReadyRead(20);
                output += booker.readAllStandardOutput();
            }
        };
        readLines([&] { return output.contains("READY\n"); }, 30000);
        ASSERT_TRUE(output.contains("READY\n")) << booker.readAllStandardError().toStdString();
        booker.write("go\n");
        booker.waitForBytesWritten(5000);
        // Kill after a random number of reported bookings, then a random
        // few milliseconds more: mostly inside the next booking.
        const int wanted = std::uniform_int_distribution<int>(1, 30)(random);
        readLines([&] { return output.count("\nOK\t") >= wanted; }, 30000);
        QThread::usleep(std::uniform_int_distribution<int>(0, 8000)(random));
        booker.kill();
        ASSERT_TRUE(booker.waitForFinished(10000));
        EXPECT_EQ(booker.exitStatus(), QProcess::CrashExit) << "the booker ended before it was killed";
        output += booker.readAllStandardOutput();

        // A line cut off by the kill is no report.
        const BookerRun run = ReadBookerOutput(output.left(output.lastIndexOf('\n') + 1));
        EXPECT_TRUE(run.failures.isEmpty()) << run.failures.join('\n').toStdString();
        EXPECT_FALSE(run.booked.empty());
        reportedInAll += int(run.booked.size());

        const QList<BooksFinding> findings = BooksCheck::Run(DBMgr::GetInstance().GetConnection());
        for (const BooksFinding &f : findings)
            ADD_FAILURE() << f.Line().toStdString();

        QMap<QString, int> inBooks = bookedRemarks(tag);
        int lastReported = -1;
        for (const Booked &b : run.booked) {
            EXPECT_EQ(inBooks.value(b.remark), 1) << b.remark.toStdString();
            inBooks.remove(b.remark);
            lastReported = std::max(lastReported, b.remark.section('-', 1).toInt());
        }
        EXPECT_LE(inBooks.size(), 1) << "bookings in the books that were never under way";
        for (auto it = inBooks.cbegin(); it != inBooks.cend(); ++it) {
            EXPECT_EQ(it.value(), 1) << it.key().toStdString();
            EXPECT_GT(it.key().section('-', 1).toInt(), lastReported) << it.key().toStdString();
        }
    }
    EXPECT_GE(reportedInAll, kRounds);
}

INSTANTIATE_TEST_SUITE_P(Engines, CrashSafety, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         [](const auto &info) { return TestDatabase::EngineName(info.param).toStdString(); });

} // namespace

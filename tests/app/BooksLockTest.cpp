#include "DBMgr.h"
#include "DbConnector.h"
#include "OpenInProcess.h"
#include "PdtStockDao.h"
#include "SysDao.h"

#include <QDate>
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kProduct = QStringLiteral("P0101");

// The POSIX locks /proc/locks lists for the process `pid` on the file `path`.
int locksOf(qint64 pid, const QString &path)
{
    struct stat file = {};
    if (::stat(QFile::encodeName(path).constData(), &file) != 0)
        return 0;
    QFile table(QStringLiteral("/proc/locks"));
    if (!table.open(QIODevice::ReadOnly))
        return 0;
    int found = 0;
    // "1: POSIX  ADVISORY  READ 1234 08:02:131 1073741826 1073741826"; a
    // lock waited for has "->" after its number.
    for (const QByteArray &line : table.readAll().split('\n')) {
        const QList<QByteArray> f = line.simplified().split(' ');
        if (f.size() < 6 || f[1] == "->" || f[1] != "POSIX")
            continue;
        if (f[4].toLongLong() == pid && f[5].split(':').value(2).toULongLong() == quint64(file.st_ino))
            ++found;
    }
    return found;
}

// Whether this process (not the holder) is refused an exclusive lock on the
// whole file, as any other program writing the books would be.
bool refusedExclusive(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR);
    if (fd < 0)
        return false;
    struct flock whole = {};
    whole.l_type = F_WRLCK;
    whole.l_whence = SEEK_SET;
    const bool refused = ::fcntl(fd, F_SETLK, &whole) != 0 && (errno == EAGAIN || errno == EACCES);
    ::close(fd);
    return refused;
}

// Another program opening the books for writing, reading them and closing
// them again: when it is the last to hold them, SQLite moves the journal
// into the file and removes the -wal and -shm files.
void anotherProgramOpensAndCloses(const QString &path)
{
    const QString name = QStringLiteral("another-program");
    {
        QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        other.setDatabaseName(path);
        ASSERT_TRUE(other.open());
        QSqlQuery q(other);
        EXPECT_TRUE(q.exec(QStringLiteral("select count(*) from PdtDecRecord")) && q.next());
        q = QSqlQuery();
        other.close();
    }
    QSqlDatabase::removeDatabase(name);
}

// The program opens embedded books and goes through every action that reads
// them beside its shared connection: the backup window with its self-check
// and a restore, the daily check, a second and a reading connection, the
// connection test of the settings window, the upgrade copy, the exit backup
// and the single-instance guard. After each the program still holds its locks: another
// program is refused the books, and the lock shows in /proc/locks. Another
// program opening and closing the books then leaves them alone, and a sale
// saved afterwards survives the program being killed.
TEST(BooksLock, KeptThroughEveryActionAndASaleSavedAfterThemSurvivesAKill)
{
    QTemporaryDir home;
    const QString books = home.filePath(QStringLiteral("Data/Lumora.db"));
    {
        QSqlDatabase db = DbConnector::CreateNew(DbLocation::File(books), QString(), QStringLiteral("prepare"));
        BaseDao(db).InsertRow("ProductDefine", {"PdtCode", "ParentCode", "SortFlg", "Pdt_Name"},
                              {kProduct, "P01", 0, "T恤"});
        PdtStockDao(db).SaveStockChange(kProduct, "", "", 100, 5, QDate::currentDate(), 1, "opening", {}, {});
        SysDao(db).SetLoginPassword(1, QStringLiteral("pw"));
    }
    ReleaseConnection(QStringLiteral("prepare"));
    ASSERT_FALSE(OpenInProcess::HoldsBooks(books)) << "the test itself still holds the books";

    QProcess holder;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    holder.setProcessEnvironment(env);
    holder.start(QStringLiteral(LUMORA_BOOKS_HOLDER), {home.path(), books, kProduct});
    ASSERT_TRUE(holder.waitForStarted(10000));
    QByteArray output;
    const auto nextLine = [&]() -> QString {
        QDeadlineTimer deadline(60000);
        while (!output.contains('\n') && holder.state() != QProcess::NotRunning && !deadline.hasExpired()) {
            holder.waitForReadyRead(100);
            output += holder.readAllStandardOutput();
        }
        output += holder.readAllStandardOutput();
        const int end = output.indexOf('\n');
        if (end < 0)
            return QStringLiteral("<ended: %1>").arg(QString::fromUtf8(holder.readAllStandardError()));
        const QString line = QString::fromUtf8(output.left(end));
        output.remove(0, end + 1);
        return line;
    };

    QStringList steps;
    QString line;
    for (line = nextLine(); line.startsWith(QStringLiteral("STEP ")); line = nextLine()) {
        const QString action = line.mid(5);
        steps << action;
        SCOPED_TRACE(action.toStdString());
        EXPECT_TRUE(refusedExclusive(books)) << "another program may take the books after: " << action.toStdString();
        EXPECT_GT(locksOf(holder.processId(), books), 0) << "no lock in /proc/locks after: " << action.toStdString();
        if (action == QLatin1String("sale")) {
            anotherProgramOpensAndCloses(books);
            holder.write("\n");
            EXPECT_EQ(nextLine(), QStringLiteral("SAVED"));
            break;
        }
        holder.write("\n");
    }
    EXPECT_EQ(line, QStringLiteral("STEP sale")) << "the program stopped";
    EXPECT_EQ(steps, QStringList({"opened", "backup window", "self-check", "restore",
                                  "backup list with the safety copy", "daily check", "second connection",
                                  "reading connection", "database settings test", "upgrade copy", "exit backup",
                                  "single-instance guard", "sale"}));
    holder.kill();
    ASSERT_TRUE(holder.waitForFinished(10000));

    {
        QSqlDatabase db = DbConnector::OpenExisting(DbLocation::File(books), QString(), QStringLiteral("after"));
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec(QStringLiteral("select count(*) from PdtDecRecord where Rem = 'after-actions'")));
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toInt(), 1) << "the sale saved after the actions is gone";
    }
    ReleaseConnection(QStringLiteral("after"));
}

} // namespace

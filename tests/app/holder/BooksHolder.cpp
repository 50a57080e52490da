// The program on embedded books, driven through every action that reads the
// books besides the shared connection, one at a time (the restore early, as
// it opens the books anew), so that a test can
// look at the locks the program holds on them between the actions:
//
//   app_books_holder <home folder> <books file> <product code>
//
// It opens the books as a start does (the single-instance guard, then the
// session with its login window), prints "STEP <action>" after each action
// and waits for a line on standard input before the next. The last step is
// "STEP sale": the line that follows books one sale (remark "after-actions"),
// which it reports with "SAVED" before it waits to be killed. A failure
// prints "FAIL <what>" and ends the program with exit code 1.

#include "AppPaths.h"
#include "AppSession.h"
#include "BackupShelf.h"
#include "DBMgr.h"
#include "DbConnector.h"
#include "ExitBackup.h"
#include "LumoraIni.h"
#include "MessageSeam.h"
#include "PdtStockDao.h"
#include "Schema.h"
#include "SingleInstance.h"
#include "TBackupFrm.h"
#include "TDatabaseSettingFrm.h"
#include "TLoginFrm.h"
#include "TMainFrm.h"
#include "UpgradeBackup.h"

#include <QApplication>
#include <QDate>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include <cstdio>
#include <functional>
#include <iostream>
#include <string>

namespace {

void say(const QString &line)
{
    std::fputs(line.toUtf8().constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

[[noreturn]] void fail(const QString &what)
{
    say(QStringLiteral("FAIL ") + what);
    std::exit(1);
}

void step(const QString &name)
{
    say(QStringLiteral("STEP ") + name);
    std::string line;
    if (!std::getline(std::cin, line))
        std::exit(0);
}

template <typename W> W *child(QWidget *parent, const char *name)
{
    W *w = parent->findChild<W *>(QLatin1String(name));
    if (!w)
        fail(QStringLiteral("no %1 in %2").arg(QLatin1String(name), parent->objectName()));
    return w;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4) {
        std::fputs("usage: app_books_holder <home> <books> <product>\n", stderr);
        return 2;
    }
    const QString books = args[2];
    const QString product = args[3];
    if (!AppPaths::SetHome(args[1]))
        fail(QStringLiteral("cannot use the home folder"));
    const QString folder = AppPaths::Home() + QStringLiteral("/数据库备份");
    WriteIniInfo(books, folder);
    auto seam = std::make_unique<RecordingMessageSeam>();
    RecordingMessageSeam *recorded = seam.get();
    MessageSeam::Install(std::move(seam));
    TBackupFrm::SetRestart([] {});
    const auto said = [recorded] {
        const QString all = recorded->messages.join(QStringLiteral(" / ")).replace(QLatin1Char('\n'), QLatin1Char(' '));
        recorded->messages.clear();
        return all;
    };

    SingleInstance guard(books);
    if (guard.TakeOrHandOver(2000) != SingleInstance::Claim::First)
        fail(QStringLiteral("the single-instance guard was not taken"));
    AppSession session;
    if (!session.Start() || !session.LoginWindow() || !session.LoginWindow()->isVisible())
        fail(QStringLiteral("the books did not open: ") + said());
    step(QStringLiteral("opened"));

    TBackupFrm backups;
    child<QPushButton>(&backups, "btnBackup")->click();
    child<QPushButton>(&backups, "btnRefresh")->click();
    if (backups.Copies().size() != 1 || !backups.Copies()[0].problem.isEmpty())
        fail(QStringLiteral("backup: ") + said());
    step(QStringLiteral("backup window"));
    child<QPushButton>(&backups, "btnCheck")->click();
    step(QStringLiteral("self-check"));

    recorded->answers = {true, true, true};
    child<QTableWidget>(&backups, "gridBackups")->selectRow(0);
    child<QPushButton>(&backups, "btnRestore")->click();
    const QString restored = said();
    if (!restored.contains(QStringLiteral("恢复完成")))
        fail(QStringLiteral("restore: ") + restored);
    step(QStringLiteral("restore"));
    child<QPushButton>(&backups, "btnRefresh")->click();
    step(QStringLiteral("backup list with the safety copy"));

    // The administrator's first login of the day starts the daily check on a
    // connection of its own.
    TLoginFrm *login = session.LoginWindow();
    child<QLineEdit>(login, "edtUser")->setText(QStringLiteral("Admin"));
    child<QLineEdit>(login, "edtPass")->setText(QStringLiteral("pw"));
    child<QPushButton>(login, "btnOk")->click();
    if (!session.MainWindow())
        fail(QStringLiteral("no login: ") + said());
    session.WaitForDailyCheck();
    step(QStringLiteral("daily check"));

    const DbLocation location = DbLocation::File(books);
    const auto connection = [&](const QString &name, bool reading) {
        try {
            QSqlDatabase db = reading ? DbConnector::OpenForReading(location, QString(), name)
                                      : DbConnector::OpenExisting(location, QString(), name);
            Schema::VersionOf(db);
        } catch (const DbError &e) {
            fail(name + QStringLiteral(": ") + e.Message());
        }
        ReleaseConnection(name);
    };
    connection(QStringLiteral("holder-second"), false);
    step(QStringLiteral("second connection"));
    connection(QStringLiteral("holder-reading"), true);
    step(QStringLiteral("reading connection"));

    {
        TDatabaseSettingFrm settings;
        settings.show();
        child<QPushButton>(&settings, "btnTestConnection")->click();
        const QString report = said();
        if (!report.contains(QStringLiteral("可以使用")))
            fail(QStringLiteral("connection test: ") + report);
    }
    step(QStringLiteral("database settings test"));

    QSqlDatabase db = DBMgr::GetInstance().GetConnection();
    try {
        UpgradeBackup::Take(db, location, QString(), Schema::CurrentVersion, folder);
    } catch (const DbError &e) {
        fail(QStringLiteral("upgrade copy: ") + e.Message());
    }
    step(QStringLiteral("upgrade copy"));
    const QString exitProblem = ExitBackup::Write(db, folder);
    if (!exitProblem.isEmpty())
        fail(QStringLiteral("exit backup: ") + exitProblem);
    db = QSqlDatabase();
    step(QStringLiteral("exit backup"));

    {
        SingleInstance second(books);
        if (second.TakeOrHandOver(5000) != SingleInstance::Claim::HandedOver)
            fail(QStringLiteral("a second start was not handed over"));
        if (guard.Follow(books) != SingleInstance::Claim::First)
            fail(QStringLiteral("the guard let go of the books"));
    }
    step(QStringLiteral("single-instance guard"));

    step(QStringLiteral("sale"));
    try {
        PdtStockDao().SaveSale(product, QString(), 1, 9, 0, 9, QString(), -1, QDate::currentDate(), 1, -1,
                               QStringLiteral("after-actions"), {}, {});
    } catch (const DbError &e) {
        fail(QStringLiteral("sale: ") + e.Message());
    }
    say(QStringLiteral("SAVED"));
    std::string line;
    while (std::getline(std::cin, line)) {
    }
    return 0;
}

/*
 * Drives the windows of one session, from opening the books to the main window, and runs the daily
 * check of the books. Start opens the books and shows the login window, the server-problem window
 * or the find-database window. The last two lead back to showLogin once books are adopted, which
 * is why the login window is made before either of them. A good login loads the product tree and
 * builds and registers the main window. For an administrator it also starts the check on a worker
 * thread, whose results reach the main thread through a shared DailyCheckRun. The destructor waits
 * for that thread before releasing the windows, the shared info and the database connection.
 */
#include "AppSession.h"

#include "AppPaths.h"
#include "BooksCheck.h"
#include "ClientDao.h"
#include "CommonInfo.h"
#include "DBMgr.h"
#include "DbConnector.h"
#include "DbLocation.h"
#include "MessageSeam.h"
#include "ErrorGuard.h"
#include "LoginInfo.h"
#include "PeriodQueryWindow.h"
#include "ProductTree.h"
#include "Startup.h"
#include "StockQueryWindow.h"
#include "SupplierDao.h"
#include "TAboutFrm.h"
#include "TAdminEditFrm.h"
#include "TAssetsLiabilitiesTblFrm.h"
#include "TAuthEditFrm.h"
#include "TBackupFrm.h"
#include "TOperationLogFrm.h"
#include "TChartFrm.h"
#include "TClientEditFrm.h"
#include "TClientMailFrm.h"
#include "TDatabaseSettingFrm.h"
#include "TEmployeeAuthQryFrm.h"
#include "TEmployeeEditFrm.h"
#include "TEmployeeSellQryFrm.h"
#include "TExpensesEditFrm.h"
#include "TFinanceHistoryFrm.h"
#include "TFindDatabaseFrm.h"
#include "TFirstPasswordFrm.h"
#include "THelpFrm.h"
#include "TLoginFrm.h"
#include "TMailSettingFrm.h"
#include "TMainFrm.h"
#include "TOtherIncomeEditFrm.h"
#include "TPdtBuyFrm.h"
#include "TPdtBuyReturnFrm.h"
#include "TPdtCountChartFrm.h"
#include "TPdtCountFrm.h"
#include "TPdtCtrlFrm.h"
#include "TPdtDirFrm.h"
#include "TPdtExportFrm.h"
#include "TPdtImportFrm.h"
#include "TPdtLossFrm.h"
#include "TPdtSellFrm.h"
#include "TPdtSellReturnFrm.h"
#include "TProfitTblFrm.h"
#include "TSalarySettingFrm.h"
#include "TStyleEditFrm.h"
#include "TSumIncomeExpenseQryFrm.h"
#include "TServerProblemFrm.h"
#include "TSupplierEditFrm.h"
#include "TWorkStateEditFrm.h"
#include "TWorkTimeLoginFrm.h"
#include "TWorkTimeQryFrm.h"
#include "TWorktimeSettingFrm.h"
#include "TradeQueryWindow.h"

#include <QGuiApplication>
#include <QScreen>
#include <QThread>
#include <QDebug>
#include <QWidget>

namespace {
// Places the window's frame in the middle of the primary screen's free area; with no screen it
// stays where it is. Example: an area of 1920x1040 at the origin has its centre at (959, 519), so
// an 800x600 frame moves to (559, 219).
void centre(QWidget *w)
{
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        w->move(area.center() - QPoint(w->frameGeometry().width() / 2, w->frameGeometry().height() / 2));
    }
}

// Empty until SetMountTableReader gives it a function; while it is empty, showLogin reads this
// computer's own mount table.
std::function<QString()> &mountTableReader()
{
    static std::function<QString()> reader;
    return reader;
}
} // namespace

void AppSession::SetMountTableReader(std::function<QString()> reader)
{
    mountTableReader() = std::move(reader);
}


AppSession::AppSession() = default;

AppSession::~AppSession()
{
    // The check reads the books on its own connection: it ends first.
    if (m_checkThread)
        m_checkThread->wait();
    // The shared run data and then every window are released before CommonInfo and the database
    // manager are torn down, so the shared info and connection outlast all windows.
    m_checkRun.reset();
    m_main.reset();
    m_login.reset();
    m_find.reset();
    m_server.reset();
    CommonInfo::Destroy();
    DBMgr::GetInstance().Reset();
}

bool AppSession::Start()
{
    Startup::Outcome outcome;
    // GuardAction returns false when OpenBooks throws; the session then cannot go on.
    if (!GuardAction(nullptr, [&] { outcome = Startup::OpenBooks(); }))
        return false;
    // Made before it is known whether the books open: the server and find-database windows end in
    // showLogin, which shows this window.
    m_login = std::make_unique<TLoginFrm>();
    connect(m_login.get(), &TLoginFrm::LoggedIn, this, &AppSession::onLoggedIn);
    // Captures outcome by reference, so it is only called within Start; an empty notice shows
    // nothing.
    const auto tellUnfinishedRestore = [&outcome](QWidget *parent) {
        if (!outcome.restoreNotice.isEmpty())
            MessageSeam::Current().Information(parent, outcome.restoreNotice);
    };
    if (outcome.opened) {
        showLogin();
        tellUnfinishedRestore(m_login.get());
        return true;
    }
    qWarning().noquote() << "cannot open the books at" << outcome.location << ":" << outcome.error;
    using P = DbConnector::OpenProblem;
    if (outcome.problem == P::Unreachable || outcome.problem == P::LoginRefused) {
        // The books are on the server, not lost: no window here offers
        // other books.
        m_server = std::make_unique<TServerProblemFrm>();
        m_server->ShowProblem(outcome.location, outcome.problem, outcome.error);
        // Adopting books here goes straight to the login; a problem with the books themselves
        // hands over to the find-database window with the location and problem the signal carries.
        connect(m_server.get(), &TServerProblemFrm::DatabaseAdopted, this, &AppSession::showLogin);
        connect(m_server.get(), &TServerProblemFrm::BooksProblem, this, &AppSession::showFindDatabase);
        centre(m_server.get());
        m_server->show();
        return true;
    }
    // Every other problem, such as missing, damaged or foreign books, lands here.
    showFindDatabase(outcome.location, outcome.problem);
    tellUnfinishedRestore(m_find.get());
    return true;
}

void AppSession::showFindDatabase(const QString &location, DbConnector::OpenProblem problem)
{
    // Made and connected once, so a second call (for example from the server window) reuses the
    // window without a doubled connection and only refreshes its problem.
    if (!m_find) {
        m_find = std::make_unique<TFindDatabaseFrm>();
        connect(m_find.get(), &TFindDatabaseFrm::DatabaseAdopted, this, &AppSession::showLogin);
    }
    m_find->ShowProblem(location, problem);
    centre(m_find.get());
    m_find->show();
}

void AppSession::showLogin()
{
    // Emitted on every call, whichever window adopted the books.
    emit BooksOpened(CommonInfo::GetInstance().DataPath);
    centre(m_login.get());
    m_login->show();
    // Embedded books on a network share: told once per database file.
    GuardAction(m_login.get(), [this] {
        const QString warning = Startup::NetworkShareWarning(
            CommonInfo::GetInstance().DataPath,
            mountTableReader() ? mountTableReader()() : Startup::ReadMountTable());
        if (!warning.isEmpty())
            MessageSeam::Current().Warning(m_login.get(), warning);
    });
    // Books that take no changes: told before anyone types an entry that
    // could not be saved.
    GuardAction(m_login.get(), [this] {
        const QString warning =
            Startup::ReadOnlyWarning(DBMgr::GetInstance().GetConnection(), CommonInfo::GetInstance().DataPath);
        if (!warning.isEmpty())
            MessageSeam::Current().Warning(m_login.get(), warning);
    });
    // Books of an older version: told where the copy taken before the
    // upgrade is, or why they were not upgraded.
    GuardAction(m_login.get(), [this] {
        bool warning = false;
        // The flag set by UpgradeNotice decides between a warning box and an information box.
        const QString notice = Startup::UpgradeNotice(DbConnector::LastUpgrade(), &warning);
        if (notice.isEmpty())
            return;
        if (warning)
            MessageSeam::Current().Warning(m_login.get(), notice);
        else
            MessageSeam::Current().Information(m_login.get(), notice);
    });
}

void AppSession::RegisterWindows(TMainFrm *main)
{
    // Each call hands TMainFrm a pair of numbers and a factory that builds the window under the
    // given parent.
    main->RegisterWindow(0, 0, [](QWidget *parent) { return new TPdtCtrlFrm(parent); });
    main->RegisterWindow(0, 1, [](QWidget *parent) { return new TStyleEditFrm(parent); });
    main->RegisterWindow(0, 2, [](QWidget *parent) { return new TPdtDirFrm(AppPaths::Home(), parent); });

    // The entry screens open the registers when the party is not listed yet.
    TPdtSellFrm::ClientEditor = [](QWidget *parent) { TClientEditFrm(parent).exec(); };
    // These hooks are static members set only here, so they hold once RegisterWindows has run;
    // each opens its register as a modal dialog.
    TPdtBuyFrm::SupplierEditor = [](QWidget *parent) { TSupplierEditFrm(parent).exec(); };

    main->RegisterWindow(1, 0, [](QWidget *parent) { return new TPdtSellFrm(parent); });
    main->RegisterWindow(1, 1, [](QWidget *parent) { return new TPdtSellReturnFrm(parent); });
    // The same detail windows are registered again at (4, 2) and (4, 3).
    main->RegisterWindow(1, 2, [](QWidget *parent) { return new TPdtSellDetailFrm(parent); });
    main->RegisterWindow(1, 3, [](QWidget *parent) { return new TClientReturnQryFrm(parent); });
    main->RegisterWindow(2, 0, [](QWidget *parent) { return new TPdtBuyFrm(parent); });
    main->RegisterWindow(2, 1, [](QWidget *parent) { return new TPdtBuyReturnFrm(parent); });
    main->RegisterWindow(2, 2, [](QWidget *parent) { return new TPdtBuyDetailFrm(parent); });
    main->RegisterWindow(2, 3, [](QWidget *parent) { return new TSupplierReturnQryFrm(parent); });

    // The account history serves clients and suppliers; each function says which.
    const auto history = [](QWidget *parent) { return new TFinanceHistoryFrm(parent); };
    // The casts hold only because history builds a TFinanceHistoryFrm; the flag is false for
    // clients and true for suppliers.
    const auto forClients = [](QDialog *d) { static_cast<TFinanceHistoryFrm *>(d)->Prepare(false); };
    const auto forSuppliers = [](QDialog *d) { static_cast<TFinanceHistoryFrm *>(d)->Prepare(true); };
    // Structured bindings over a list of pairs: three client places here and three supplier places
    // below share one factory.
    for (const auto &[m, j] : {std::pair{1, 4}, {4, 7}, {5, 2}})
        main->RegisterWindow(m, j, history, forClients);
    for (const auto &[m, j] : {std::pair{2, 4}, {4, 6}, {6, 2}})
        main->RegisterWindow(m, j, history, forSuppliers);

    main->RegisterWindow(3, 0, [](QWidget *parent) { return new TPdtCountFrm(parent); });
    main->RegisterWindow(3, 1, [](QWidget *parent) { return new TPdtLossFrm(parent); });
    main->RegisterWindow(3, 2, [](QWidget *parent) { return new TPdtLossQryFrm(parent); });
    main->RegisterWindow(3, 3, [](QWidget *parent) { return new TPdtImportFrm(parent); });
    main->RegisterWindow(3, 4, [](QWidget *parent) { return new TPdtImportQryFrm(parent); });
    main->RegisterWindow(3, 5, [](QWidget *parent) { return new TPdtExportFrm(parent); });
    main->RegisterWindow(3, 6, [](QWidget *parent) { return new TPdtExportQryFrm(parent); });

    main->RegisterWindow(4, 0, [](QWidget *parent) { return new TExpensesEditFrm(parent); });
    main->RegisterWindow(4, 1, [](QWidget *parent) { return new TOtherIncomeEditFrm(parent); });
    main->RegisterWindow(4, 2, [](QWidget *parent) { return new TPdtSellDetailFrm(parent); });
    main->RegisterWindow(4, 3, [](QWidget *parent) { return new TPdtBuyDetailFrm(parent); });
    main->RegisterWindow(4, 4, [](QWidget *parent) { return new TShouldIncomeQryFrm(parent); });
    main->RegisterWindow(4, 5, [](QWidget *parent) { return new TShouldPayQryFrm(parent); });
    main->RegisterWindow(4, 8, [](QWidget *parent) { return new TIncomeQryFrm(parent); });
    main->RegisterWindow(4, 9, [](QWidget *parent) { return new TExpensesQryFrm(parent); });
    main->RegisterWindow(4, 10, [](QWidget *parent) { return new TSumIncomeExpenseQryFrm(parent); });

    main->RegisterWindow(5, 0, [](QWidget *parent) { return new TClientEditFrm(parent); });
    main->RegisterWindow(6, 0, [](QWidget *parent) { return new TSupplierEditFrm(parent); });
    // Mass mail goes to every address of the register, read when it opens.
    const auto mail = [](QWidget *parent) { return new TClientMailFrm(parent); };
    // Both places use the same mail window; the preparing functions differ only in whose addresses
    // they fetch.
    main->RegisterWindow(5, 1, mail, [](QDialog *d) {
        static_cast<TClientMailFrm *>(d)->Prepare(ClientDao().GetClientEmails());
    });
    main->RegisterWindow(6, 1, mail, [](QDialog *d) {
        static_cast<TClientMailFrm *>(d)->Prepare(SupplierDao().GetSupplierEmails());
    });
    main->RegisterWindow(7, 0, [](QWidget *parent) { return new TEmployeeEditFrm(parent); });
    main->RegisterWindow(7, 1, [](QWidget *parent) { return new TWorkTimeLoginFrm(parent); });
    main->RegisterWindow(7, 2, [](QWidget *parent) { return new TWorkTimeQryFrm(parent); });
    main->RegisterWindow(7, 3, [](QWidget *parent) { return new TWorkStateEditFrm(parent); });
    main->RegisterWindow(7, 4, [](QWidget *parent) { return new TEmployeeSellQryFrm(parent); });
    main->RegisterWindow(8, 0, [](QWidget *parent) { return new TPdtSellByPdtCodeFrm(parent); });
    main->RegisterWindow(8, 1, [](QWidget *parent) { return new TPdtSellByDateFrm(parent); });
    main->RegisterWindow(8, 2, [](QWidget *parent) { return new TPdtSellByClientTypeFrm(parent); });
    main->RegisterWindow(8, 3, [](QWidget *parent) { return new TProfitByDateFrm(parent); });
    main->RegisterWindow(8, 4, [](QWidget *parent) { return new TPdtCountChartFrm(parent); });
    main->RegisterWindow(8, 5, [](QWidget *parent) { return new TProfitTblFrm(parent); });
    main->RegisterWindow(8, 6, [](QWidget *parent) { return new TAssetsLiabilitiesTblFrm(parent); });
    main->RegisterWindow(9, 0, [](QWidget *parent) { return new TAdminEditFrm(parent); });
    main->RegisterWindow(9, 1, [](QWidget *parent) { return new TEmployeeAuthQryFrm(parent); });
    main->RegisterWindow(9, 2, [](QWidget *parent) { return new TAuthEditFrm(parent); });
    main->RegisterWindow(9, 3, [](QWidget *parent) { return new TMailSettingFrm(parent); });
    main->RegisterWindow(9, 4, [](QWidget *parent) { return new TSalarySettingFrm(parent); });

    main->RegisterWindow(9, 5, [](QWidget *parent) { return new TWorktimeSettingFrm(parent); });
    main->RegisterWindow(9, 6, [](QWidget *parent) { return new TDatabaseSettingFrm(parent); });
    main->RegisterWindow(9, 7, [](QWidget *parent) { return new TBackupFrm(parent); });
    main->RegisterWindow(9, 8, [](QWidget *parent) { return new TOperationLogFrm(parent); });
    main->RegisterWindow(10, 0, [](QWidget *parent) { return new THelpFrm(parent); });
    main->RegisterWindow(10, 1, [](QWidget *parent) { return new TAboutFrm(parent); });
}

void AppSession::onLoggedIn()
{
    // The master product tree every screen picks its product from.
    if (!GuardAction(m_login.get(), [] { ProductTree::LoadMaster(); }))
        return;
    // Reached only when the product tree loaded; otherwise the login window stays up. A later
    // login replaces any earlier main window.
    m_main = std::make_unique<TMainFrm>();
    RegisterWindows(m_main.get());
    // The login window is hidden, not destroyed, because UsedEmptyPassword is read from it below.
    m_login->hide();
    centre(m_main.get());
    m_main->show();
    // A login without a password leaves the books open to anyone at this
    // computer: offer once per run to set one.
    if (const LoginInfo *info = CommonInfo::GetInstance().GetLoginInfo())
        TFirstPasswordFrm::OfferOnce(m_main.get(), info->LoginUserId, m_login->UsedEmptyPassword());
    // The books are checked at the first login of an administrator each day;
    // only findings are shown.
    if (CommonInfo::GetInstance().IsAdministrator())
        GuardAction(m_main.get(), [this] { startDailyCheck(); });
}

// Shared by the worker thread, which fills findings or error, and the main thread, which reads
// them only after the thread has finished.
struct AppSession::DailyCheckRun
{
    QDate day;
    QList<BooksFinding> findings;
    QString error;
};

void AppSession::startDailyCheck()
{
    const QDate today = QDate::currentDate();
    // Nothing starts when a thread was already made in this run or the check is already done
    // today. m_checkThread is never cleared afterwards, so at most one check runs per session.
    if (m_checkThread || !BooksCheck::DueToday(DBMgr::GetInstance().GetConnection(), today))
        return;
    auto run = std::make_shared<DailyCheckRun>();
    run->day = today;
    // Location and password are worked out here and copied into the lambda, so the worker thread
    // does not read CommonInfo.
    const DbLocation location = DbLocation::Parse(CommonInfo::GetInstance().DataPath);
    const QString password = Startup::DatabasePassword();
    m_checkThread.reset(QThread::create([run, location, password] {
        const QString name = QStringLiteral("daily-check");
        try {
            // db lives inside the try block, so it is gone before ReleaseConnection removes the
            // named connection, whether the open succeeded or threw a DbError.
            QSqlDatabase db = DbConnector::OpenForReading(location, password, name);
            run->findings = BooksCheck::Run(db, BooksCheck::Depth::Quick);
        } catch (const DbError &e) {
            run->error = e.Message();
        }
        ReleaseConnection(name);
    }));
    m_checkRun = run;
    // The receiver context is the main window, so the handler runs on the main thread and is
    // dropped if that window is destroyed first.
    connect(m_checkThread.get(), &QThread::finished, m_main.get(), [this] { dailyCheckDone(); });
    // Low priority keeps the check from competing with the windows for the processor.
    m_checkThread->start(QThread::LowPriority);
}

void AppSession::dailyCheckDone()
{
    // Called both from the finished signal and from WaitForDailyCheck; moving m_checkRun out makes
    // the second call return here.
    if (!m_checkRun)
        return;
    const std::shared_ptr<DailyCheckRun> run = std::move(m_checkRun);
    // finished is emitted before the thread has fully stopped; waiting makes sure it has ended and
    // its writes to run are visible.
    m_checkThread->wait();
    if (!run->error.isEmpty()) {
        // Tried again at the next administrator's login.
        qWarning().noquote() << "the daily check of the books could not run:" << run->error;
        return;
    }
    GuardAction(m_main.get(), [&] {
        // Done is recorded on the main connection only after a run without an error, so DueToday
        // stays true after a failed run.
        BooksCheck::RememberDone(DBMgr::GetInstance().GetConnection(), run->day);
        if (!run->findings.isEmpty())
            MessageSeam::Current().Warning(m_main.get(), BooksCheck::Report(run->findings));
    });
}

void AppSession::WaitForDailyCheck()
{
    if (!m_checkThread)
        return;
    // Handles the result at once rather than through the event loop; the finished signal that
    // comes later finds nothing left to do.
    m_checkThread->wait();
    dailyCheckDone();
}

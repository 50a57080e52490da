/*
 * Starts the program. It parses the command line and settles the home folder. It then either runs
 * one console task (create books, build a demo shop, check books, prepare the home) and returns
 * that task's exit code, or sets up the look, guards embedded books against a second start and
 * runs the windowed session. consoleOnly runs before QApplication exists, so that console tasks
 * can run without a display. The SingleInstance guard is created before the session, and the
 * session's BooksOpened signal moves it to whichever books actually open.
 */
#include "LumoraApp.h"

#include "AppPaths.h"
#include "AppSession.h"
#include "Artwork.h"
#include "BooksCheck.h"
#include "CommonInfo.h"
#include "DBMgr.h"
#include "DbConnector.h"
#include "DbError.h"
#include "DemoShop.h"
#include "IniFile.h"
#include "LumoraIni.h"
#include "MessageSeam.h"
#include "Schema.h"
#include "ShippedTexts.h"
#include "SingleInstance.h"
#include "Startup.h"
#include "TextCipher.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFont>
#include <QFontDatabase>
#include <QLocale>
#include <QMainWindow>
#include <QMessageBox>
#include <QStandardPaths>
#include <QElapsedTimer>
#include <QDebug>
#include <memory>
#include <cstdio>
#include <unistd.h>

namespace LumoraApp {

namespace {
void setUpLook(QApplication &app)
{
    // Chinese is the default locale, so number formatting and Qt's standard dialogs follow
    // mainland conventions.
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    InstallQtChineseTranslations();
    // Simplified Chinese glyphs, never the Japanese forms of the same code points.
    const QStringList families = QFontDatabase::families();
    // The first of these families that is installed is used at ten points; when none is installed,
    // the platform's default font stays.
    for (const QString &family : {QStringLiteral("Noto Sans CJK SC"), QStringLiteral("Noto Sans SC"),
                                  QStringLiteral("WenQuanYi Micro Hei")}) {
        if (families.contains(family)) {
            QFont font(family);
            font.setPointSize(10);
            app.setFont(font);
            break;
        }
    }
    app.setWindowIcon(Artwork::AppIcon());
    // The desktop entry of an installed program, so that a desktop groups
    // its windows under the entry's name and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("io.lumora.Lumora"));
    // No display name: the platform would append it to every title bar, and
    // a message box's short title ("提示") would be cut off behind it.
}
// Help, version and database creation print and exit: they need no display,
// so a headless server can create the shared database. Read from the
// arguments as the parser will read them (an option's value is no option).
bool consoleOnly(int argc, char *argv[])
{
    // This runs before QApplication is built, so it copies argv itself, and it declares Qt's own
    // value-taking options below so that, e.g., "-style fusion" does not read "fusion" as an
    // argument.
    QStringList args;
    for (int i = 0; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    QCommandLineParser pre;
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help"), QStringLiteral("?"),
                                              QStringLiteral("help-all")});
    const QCommandLineOption version(QStringList{QStringLiteral("v"), QStringLiteral("version")});
    // Options that take a value are declared with one, so that a value such as "--home --check"
    // does not count as the --check task.
    const QCommandLineOption home(QStringLiteral("home"), QString(), QStringLiteral("DIR"));
    const QCommandLineOption create(QStringLiteral("create-database"), QString(), QStringLiteral("LOCATION"));
    const QCommandLineOption demo(QStringLiteral("demo-database"), QString(), QStringLiteral("LOCATION"));
    const QCommandLineOption movements(QStringLiteral("movements"), QString(), QStringLiteral("N"));
    const QCommandLineOption years(QStringLiteral("years"), QString(), QStringLiteral("Y"));
    const QCommandLineOption seed(QStringLiteral("seed"), QString(), QStringLiteral("S"));
    const QCommandLineOption check(QStringLiteral("check"), QString(), QStringLiteral("DATABASE"));
    const QCommandLineOption init(QStringLiteral("init"));
    // Qt's own options that take a value, so that their value is not read as an option.
    for (const char *name : {"platform", "platformpluginpath", "platformtheme", "plugin", "qwindowgeometry",
                             "qwindowicon", "qwindowtitle", "display", "geometry", "style", "stylesheet",
                             "session", "title"})
        pre.addOption(QCommandLineOption(QString::fromLatin1(name), QString(), QStringLiteral("V")));
    pre.addOptions({help, version, home, create, demo, movements, years, seed, check, init});
    // A single dash before a word, as in -check, is read as that long option, not as a cluster of
    // one-letter options.
    pre.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    // parse, not process: an unknown option or a missing value only makes this return false, with
    // nothing printed and no exit. The full parser later reports it.
    pre.parse(args);
    // Only these tasks switch to the offscreen platform; --home or the demo numbers alone still
    // start the window.
    return pre.isSet(help) || pre.isSet(version) || pre.isSet(create) || pre.isSet(demo) || pre.isSet(check)
        || pre.isSet(init);
}

// Reads a whole number option of at least `least`; false (with the message
// printed) when it is not one.
bool numberOption(const QCommandLineParser &parser, const QCommandLineOption &option, qint64 least, qint64 &out)
{
    // An absent option leaves `out` at the default the caller put there and counts as valid.
    if (!parser.isSet(option))
        return true;
    bool ok = false;
    // Text that is not a whole number, e.g. "12x" or "1.5", sets ok to false. A number below
    // `least`, e.g. "0" for --years with least 1, fails as well.
    const qint64 value = parser.value(option).toLongLong(&ok);
    if (!ok || value < least) {
        std::fprintf(stderr, "--%s: %s is not a whole number of at least %lld\n", qPrintable(option.names().first()),
                     qPrintable(parser.value(option)), static_cast<long long>(least));
        return false;
    }
    out = value;
    return true;
}

// Creates new books at the location and fills them with the demo shop,
// telling the progress on one line (redrawn in place on a terminal).
int makeDemo(const QString &location, const DemoShop::Options &options)
{
    // On a terminal every call redraws the line after a carriage return. Into a file or pipe, a
    // line is written only when the percentage enters a new tenth; lastTenth starts at -1, so the
    // first call always prints.
    const bool terminal = isatty(fileno(stdout));
    int lastTenth = -1;
    QElapsedTimer clock;
    clock.start();
    const auto progress = [&](qint64 done, qint64 total) {
        // A total of zero counts as 100 percent and avoids dividing by zero; e.g. done 1500 of
        // total 20000 gives 7 percent.
        const int percent = total > 0 ? int(done * 100 / total) : 100;
        const QString line = QStringLiteral("演示账套: %1/%2 (%3%)").arg(done).arg(total).arg(percent);
        if (terminal) {
            std::printf("\r%s", qPrintable(line));
            std::fflush(stdout);
        } else if (percent / 10 != lastTenth) {
            lastTenth = percent / 10;
            std::printf("%s\n", qPrintable(line));
            std::fflush(stdout);
        }
        return true;
    };
    try {
        // The stored database password is deciphered before the new books are made with it.
        const QString password = TextCipher::DecryptText(ReadDatabasePassword());
        const DemoShop::Summary s = DemoShop::Generate(DbLocation::Parse(location), password, options, progress);
        // Ends the redrawn progress line, so that the summary starts on a line of its own.
        if (terminal)
            std::printf("\n");
        // The elapsed time is shown in seconds with one decimal, e.g. 12345 ms prints as 12.3.
        std::printf("%s\n", qPrintable(QStringLiteral(
            "已建立演示账套 %1（%2 秒）\n"
            "  类别 %3，商品 %4，客户 %5，供应商 %6，员工 %7\n"
            "  进货 %8，销售 %9，顾客退货 %10，供应商退货 %11，损耗 %12，调入 %13，调出 %14\n"
            "  收款 %15，付款 %16，其他收支 %17，考勤 %18 人天")
            .arg(location).arg(double(clock.elapsed()) / 1000.0, 0, 'f', 1)
            .arg(s.Categories).arg(s.Products).arg(s.Clients).arg(s.Suppliers).arg(s.Employees)
            .arg(s.Purchases).arg(s.Sales).arg(s.ClientReturns).arg(s.SupplierReturns).arg(s.Losses)
            .arg(s.Imports).arg(s.Exports).arg(s.Receipts).arg(s.Payments).arg(s.OtherEntries)
            .arg(s.AttendanceDays)));
        return 0;
    } catch (const DbError &e) {
        // The unfinished progress line on stdout is ended before the error goes to stderr.
        if (terminal)
            std::printf("\n");
        std::fprintf(stderr, "%s\n", qPrintable(e.Message()));
        return 1;
    }
}

void printLine(std::FILE *stream, const QString &text)
{
    // Writes UTF-8 bytes directly, so the Chinese text does not pass through the locale encoding
    // that qPrintable uses.
    std::fputs(text.toUtf8().constData(), stream);
    std::fputc('\n', stream);
}

// The self-check from the command line, so that a shop's server can run it
// every night: 0 when the books are sound, 1 with findings, 2 when the books
// cannot be opened or read to the end. The books are only read.
int checkBooks(const QString &location)
{
    // The check uses a connection name of its own, released on both paths before anything is
    // returned.
    const QString connection = QStringLiteral("lumora-check");
    QList<BooksFinding> findings;
    try {
        const QString password = TextCipher::DecryptText(ReadDatabasePassword());
        QSqlDatabase db = DbConnector::OpenForReading(DbLocation::Parse(location), password, connection);
        // Older books are checked as they stand; only a note is printed, and nothing here upgrades
        // them.
        const int version = Schema::VersionOf(db);
        if (version < Schema::CurrentVersion)
            printLine(stdout, QStringLiteral("账本是本程序的旧版本(版本 %1,本程序为版本 %2),"
                                             "没有升级,按原样检查。")
                                  .arg(version)
                                  .arg(Schema::CurrentVersion));
        findings = BooksCheck::Run(db);
    } catch (const DbError &e) {
        // The connection is released before returning, so that it does not outlive a failed open
        // or check.
        ReleaseConnection(connection);
        printLine(stderr, QStringLiteral("无法检查账本 %1:%2").arg(location, e.Message()));
        return 2;
    }
    ReleaseConnection(connection);
    for (const BooksFinding &f : findings)
        printLine(stdout, f.Line());
    // Exit code 0 for no findings, 1 with any number of findings, after each finding has been
    // printed on its own line.
    if (findings.isEmpty()) {
        printLine(stdout, QStringLiteral("账务自检通过:没有发现问题。"));
        return 0;
    }
    printLine(stdout, QStringLiteral("账务自检发现 %1 个问题。").arg(findings.size()));
    return 1;
}
// Opens the books as a start does, creating the embedded default on the
// first start, and says where they are: 0 when they open, 2 when they cannot
// be opened.
int initHome()
{
    Startup::Outcome outcome;
    try {
        // OpenBooks may throw WriteError when Lumora.ini cannot be written; the error is printed
        // and counted as books that did not open, which gives exit code 2.
        outcome = Startup::OpenBooks();
    } catch (const IniFile::WriteError &e) {
        printLine(stderr, QStringLiteral("Cannot write %1: %2").arg(AppPaths::IniPath(), QString::fromUtf8(e.what())));
        outcome.opened = false;
    }
    // The shared info and the database manager are torn down whether or not the books opened,
    // since no window follows.
    CommonInfo::Destroy();
    DBMgr::GetInstance().Reset();
    if (!outcome.opened) {
        if (!outcome.error.isEmpty())
            printLine(stderr, QStringLiteral("Cannot open the books at %1: %2").arg(outcome.location, outcome.error));
        return 2;
    }
    printLine(stdout, QStringLiteral("%1 %2").arg(outcome.created ? QStringLiteral("Created") : QStringLiteral("Opened"),
                                                 QDir::toNativeSeparators(outcome.location)));
    return 0;
}

// Brings the window the user works in to the front: the open dialog, else
// the main window, else whichever window is showing (login, find database).
void raiseShowingWindow()
{
    // A modal dialog wins outright. Otherwise the loop keeps the first visible window or dialog it
    // meets, and any main window replaces it.
    QWidget *target = QApplication::activeModalWidget();
    if (!target) {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (!w->isVisible() || !(w->windowType() == Qt::Window || w->windowType() == Qt::Dialog))
                continue;
            if (!target || qobject_cast<QMainWindow *>(w))
                target = w;
        }
    }
    if (!target)
        return;
    // Clears only the minimized flag, so a maximized or full-screen window keeps that state,
    // before showing, raising and activating it.
    target->setWindowState(target->windowState() & ~Qt::WindowMinimized);
    target->show();
    target->raise();
    target->activateWindow();
}
} // namespace

int Run(int argc, char *argv[])
{
    // The platform must be chosen before QApplication is constructed. A platform the user already
    // set in QT_QPA_PLATFORM is kept.
    if (consoleOnly(argc, argv) && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Lumora"));
    QApplication::setApplicationVersion(QStringLiteral(LUMORA_VERSION));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Lumora: 网店进销存与财务管理"));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption homeOption(
        QStringLiteral("home"),
        QStringLiteral("Home folder holding Lumora.ini, Data/Lumora.db and the backups."),
        QStringLiteral("DIR"));
    const QCommandLineOption createOption(
        QStringLiteral("create-database"),
        QStringLiteral("Create the tables and delivered rows in LOCATION (a new SQLite file, or a "
                       "PostgreSQL database given as postgresql://user@host:port/name, created when "
                       "missing, used when empty), then exit."),
        QStringLiteral("LOCATION"));
    const QCommandLineOption demoOption(
        QStringLiteral("demo-database"),
        QStringLiteral("Create new books in LOCATION (as --create-database) filled with a demo shop, then exit."),
        QStringLiteral("LOCATION"));
    const QCommandLineOption movementsOption(
        QStringLiteral("movements"), QStringLiteral("Movements of the demo shop (20000 unless given)."),
        QStringLiteral("N"));
    const QCommandLineOption yearsOption(
        QStringLiteral("years"), QStringLiteral("Years of history of the demo shop, ending today (2 unless given)."),
        QStringLiteral("Y"));
    const QCommandLineOption seedOption(
        QStringLiteral("seed"), QStringLiteral("Seed of the demo shop; the same seed gives the same books (1 unless given)."),
        QStringLiteral("S"));
    parser.addOption(homeOption);
    parser.addOption(createOption);
    parser.addOptions({demoOption, movementsOption, yearsOption, seedOption});
    const QCommandLineOption checkOption(
        QStringLiteral("check"),
        QStringLiteral("Check the books in DATABASE (an SQLite file, or postgresql://user@host:port/name) "
                       "without changing them; print each finding and exit with 0 when there is none, "
                       "1 when there are findings, 2 when the books cannot be opened."),
        QStringLiteral("DATABASE"));
    parser.addOption(checkOption);
    const QCommandLineOption initOption(
        QStringLiteral("init"),
        QStringLiteral("Prepare the home folder as the first start does (Lumora.ini, and the embedded "
                       "database Data/Lumora.db when no other is named), print where the books are and "
                       "exit without a window: 0 when they open, 2 when they cannot be opened."));
    parser.addOption(initOption);
    // process prints help or the version and exits; an unknown option or a missing value is
    // reported and ends the program.
    parser.process(app);

    // The user's data folder, e.g. ~/.local/share/Lumora on Linux, is one of the candidates for
    // the home.
    const QString dataLocation =
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Lumora");
    const QString home = AppPaths::ResolveHome(parser.value(homeOption), qEnvironmentVariable("LUMORA_HOME"),
                                               QCoreApplication::applicationDirPath(), dataLocation);
    // A home folder that cannot be created stops every task, console or windowed, with exit code
    // 1.
    if (!AppPaths::SetHome(home)) {
        std::fprintf(stderr, "Cannot create the home folder %s\n", qPrintable(home));
        return 1;
    }

    // Console tasks are tried in this order: create, demo, check, init. The first one set runs and
    // returns, and any other one given is ignored.
    if (parser.isSet(createOption)) {
        try {
            const QString password = TextCipher::DecryptText(ReadDatabasePassword());
            DbConnector::CreateBooks(DbLocation::Parse(parser.value(createOption)), password,
                                     QStringLiteral("lumora-create"));
            std::printf("Created %s\n", qPrintable(parser.value(createOption)));
            return 0;
        } catch (const DbError &e) {
            std::fprintf(stderr, "%s\n", qPrintable(e.Message()));
            return 1;
        }
    }

    if (parser.isSet(demoOption)) {
        DemoShop::Options options;
        qint64 count = options.Movements;
        qint64 span = options.Years;
        qint64 seed = options.Seed;
        // --movements and --seed must be at least 0 and --years at least 1; any invalid value ends
        // the program with 1 after its message.
        if (!numberOption(parser, movementsOption, 0, count) || !numberOption(parser, yearsOption, 1, span)
            || !numberOption(parser, seedOption, 0, seed))
            return 1;
        // The upper limits keep the narrowing casts below exact: the counts fit an int and the
        // seed fits quint32, so e.g. a seed of 4294967296 is refused rather than wrapping to 0.
        if (count > 100000000 || span > 50 || seed > 0xffffffffLL) {
            std::fprintf(stderr, "--movements, --years or --seed is too large\n");
            return 1;
        }
        options.Movements = int(count);
        options.Years = int(span);
        options.Seed = quint32(seed);
        return makeDemo(parser.value(demoOption), options);
    }
    if (parser.isSet(checkOption))
        return checkBooks(parser.value(checkOption));
    if (parser.isSet(initOption))
        return initHome();

    // Only the windowed start reaches this point, so the font, icon and translations are set up
    // only for it.
    setUpLook(app);
    // One program per embedded database: a second start hands over to the
    // first. Server books may be opened by several programs.
    const DbLocation books = Startup::BooksLocation(ReadIniInfo());
    // The guard exists for server books too, so that its raise request is connected, but it is
    // claimed only for embedded books.
    SingleInstance guard(books.path);
    QObject::connect(&guard, &SingleInstance::RaiseRequested, [] {
        qInfo("another start on the same books asked for this window");
        // A later start on the same books asks this program to bring its current window forward.
        raiseShowingWindow();
    });
    if (!books.isServer()) {
        switch (guard.TakeOrHandOver()) {
        // Another program holds these books and has raised its window, so this start ends
        // successfully without opening anything.
        case SingleInstance::Claim::HandedOver:
            printLine(stderr, QStringLiteral("Lumora is already running on %1: its window was brought to the front.")
                                  .arg(QDir::toNativeSeparators(books.path)));
            return 0;
        // A program holds the books but did not respond, so this start ends with 1 rather than
        // open the same file twice.
        case SingleInstance::Claim::NoAnswer:
            printLine(stderr, QStringLiteral("Lumora is already running on %1 but does not answer; "
                                             "try again when it does.")
                                  .arg(QDir::toNativeSeparators(books.path)));
            return 1;
        // When the guard cannot watch for a second start, the program still starts, with only a
        // warning.
        case SingleInstance::Claim::Unguarded:
            qWarning().noquote() << "cannot watch for a second start on" << books.path;
            break;
        case SingleInstance::Claim::First:
            break;
        }
    }
    AppSession session;
    // The guard follows the books actually opened: other books chosen in the
    // find-database window are guarded instead of the ones the start named.
    QObject::connect(&session, &AppSession::BooksOpened, [&guard](const QString &location) {
        // Server books may be opened by several programs, so the guard is released rather than
        // moved to them.
        const DbLocation opened = DbLocation::Parse(location);
        if (opened.isServer()) {
            guard.Release();
            return;
        }
        // Follow moves the claim to the books chosen in the find-database window. When another
        // program already holds them, the user is told and the event loop is asked to end with 0.
        switch (guard.Follow(opened.path)) {
        case SingleInstance::Claim::HandedOver:
        case SingleInstance::Claim::NoAnswer:
            MessageSeam::Current().Information(
                nullptr, QStringLiteral("账本 %1 已经在本程序的另一个窗口中打开,请在那个窗口中使用它。本窗口将关闭。")
                             .arg(QDir::toNativeSeparators(opened.path)));
            QCoreApplication::exit(0);
            break;
        // When the guard cannot watch these books, the session goes on with only a warning.
        case SingleInstance::Claim::Unguarded:
            qWarning().noquote() << "cannot watch for a second start on" << opened.path;
            break;
        case SingleInstance::Claim::First:
            break;
        }
    });
    // When Start reports false, the program ends with 1 without entering the event loop.
    if (!session.Start())
        return 1;
    return app.exec();
}

} // namespace LumoraApp

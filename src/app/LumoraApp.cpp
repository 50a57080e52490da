#include "LumoraApp.h"

#include "AppPaths.h"
#include "AppSession.h"
#include "Artwork.h"
#include "BooksCheck.h"
#include "DBMgr.h"
#include "DbConnector.h"
#include "DbError.h"
#include "LumoraIni.h"
#include "MessageSeam.h"
#include "Schema.h"
#include "ShippedTexts.h"
#include "TextCipher.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFont>
#include <QFontDatabase>
#include <QLocale>
#include <QMessageBox>
#include <QStandardPaths>
#include <cstdio>

namespace LumoraApp {

namespace {
void setUpLook(QApplication &app)
{
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    InstallQtChineseTranslations();
    // Simplified Chinese glyphs, never the Japanese forms of the same code points.
    const QStringList families = QFontDatabase::families();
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
    // No display name: the platform would append it to every title bar, and
    // a message box's short title ("提示") would be cut off behind it.
}
// Help, version and database creation print and exit: they need no display,
// so a headless server can create the shared database. Read from the
// arguments as the parser will read them (an option's value is no option).
bool consoleOnly(int argc, char *argv[])
{
    QStringList args;
    for (int i = 0; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    QCommandLineParser pre;
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help"), QStringLiteral("?"),
                                              QStringLiteral("help-all")});
    const QCommandLineOption version(QStringList{QStringLiteral("v"), QStringLiteral("version")});
    const QCommandLineOption home(QStringLiteral("home"), QString(), QStringLiteral("DIR"));
    const QCommandLineOption create(QStringLiteral("create-database"), QString(), QStringLiteral("LOCATION"));
    const QCommandLineOption check(QStringLiteral("check"), QString(), QStringLiteral("DATABASE"));
    // Qt's own options that take a value, so that their value is not read as an option.
    for (const char *name : {"platform", "platformpluginpath", "platformtheme", "plugin", "qwindowgeometry",
                             "qwindowicon", "qwindowtitle", "display", "geometry", "style", "stylesheet",
                             "session", "title"})
        pre.addOption(QCommandLineOption(QString::fromLatin1(name), QString(), QStringLiteral("V")));
    pre.addOptions({help, version, home, create, check});
    pre.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    pre.parse(args);
    return pre.isSet(help) || pre.isSet(version) || pre.isSet(create) || pre.isSet(check);
}

void printLine(std::FILE *stream, const QString &text)
{
    std::fputs(text.toUtf8().constData(), stream);
    std::fputc('\n', stream);
}

// The self-check from the command line, so that a shop's server can run it
// every night: 0 when the books are sound, 1 with findings, 2 when the books
// cannot be opened or read to the end. The books are only read.
int checkBooks(const QString &location)
{
    const QString connection = QStringLiteral("lumora-check");
    QList<BooksFinding> findings;
    try {
        const QString password = TextCipher::DecryptText(ReadDatabasePassword());
        QSqlDatabase db = DbConnector::OpenForReading(DbLocation::Parse(location), password, connection);
        const int version = Schema::VersionOf(db);
        if (version < Schema::CurrentVersion)
            printLine(stdout, QStringLiteral("账本是本程序的旧版本(版本 %1,本程序为版本 %2),"
                                             "没有升级,按原样检查。")
                                  .arg(version)
                                  .arg(Schema::CurrentVersion));
        findings = BooksCheck::Run(db);
    } catch (const DbError &e) {
        ReleaseConnection(connection);
        printLine(stderr, QStringLiteral("无法检查账本 %1:%2").arg(location, e.Message()));
        return 2;
    }
    ReleaseConnection(connection);
    for (const BooksFinding &f : findings)
        printLine(stdout, f.Line());
    if (findings.isEmpty()) {
        printLine(stdout, QStringLiteral("账务自检通过:没有发现问题。"));
        return 0;
    }
    printLine(stdout, QStringLiteral("账务自检发现 %1 个问题。").arg(findings.size()));
    return 1;
}
} // namespace

int Run(int argc, char *argv[])
{
    if (consoleOnly(argc, argv) && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Lumora"));
    QApplication::setApplicationVersion(QStringLiteral("0.1.0"));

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
        QStringLiteral("Create the tables and delivered rows in LOCATION (a new SQLite file, or an "
                       "empty PostgreSQL database given as postgresql://user@host:port/name), then exit."),
        QStringLiteral("LOCATION"));
    const QCommandLineOption checkOption(
        QStringLiteral("check"),
        QStringLiteral("Check the books in DATABASE (an SQLite file, or postgresql://user@host:port/name) "
                       "without changing them; print each finding and exit with 0 when there is none, "
                       "1 when there are findings, 2 when the books cannot be opened."),
        QStringLiteral("DATABASE"));
    parser.addOption(homeOption);
    parser.addOption(createOption);
    parser.addOption(checkOption);
    parser.process(app);

    const QString dataLocation =
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Lumora");
    const QString home = AppPaths::ResolveHome(parser.value(homeOption), qEnvironmentVariable("LUMORA_HOME"),
                                               QCoreApplication::applicationDirPath(), dataLocation);
    if (!AppPaths::SetHome(home)) {
        std::fprintf(stderr, "Cannot create the home folder %s\n", qPrintable(home));
        return 1;
    }

    if (parser.isSet(createOption)) {
        try {
            const QString password = TextCipher::DecryptText(ReadDatabasePassword());
            DbConnector::CreateNew(DbLocation::Parse(parser.value(createOption)), password,
                                   QStringLiteral("lumora-create"));
            std::printf("Created %s\n", qPrintable(parser.value(createOption)));
            return 0;
        } catch (const DbError &e) {
            std::fprintf(stderr, "%s\n", qPrintable(e.Message()));
            return 1;
        }
    }

    if (parser.isSet(checkOption))
        return checkBooks(parser.value(checkOption));

    setUpLook(app);
    AppSession session;
    if (!session.Start())
        return 1;
    return app.exec();
}

} // namespace LumoraApp

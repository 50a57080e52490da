#include "LumoraApp.h"

#include "AppPaths.h"
#include "AppSession.h"
#include "Artwork.h"
#include "DbConnector.h"
#include "DbError.h"
#include "LumoraIni.h"
#include "ShippedTexts.h"
#include "TextCipher.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFont>
#include <QFontDatabase>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QStandardPaths>
#include <QTranslator>
#include <cstdio>
#include <memory>

namespace LumoraApp {

namespace {
void setUpLook(QApplication &app)
{
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    auto *translator = new QTranslator(&app);
    if (translator->load(QStringLiteral("qtbase_zh_CN"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        app.installTranslator(translator);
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
    app.setApplicationDisplayName(ShippedTexts::Text(ShippedTexts::Id::ProductTitle));
}
// Help, version and database creation print and exit: they need no display,
// so a headless server can create the shared database.
bool consoleOnly(int argc, char *argv[])
{
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        if (arg == "-h" || arg == "--help" || arg == "-?" || arg == "--help-all" || arg == "-v"
            || arg == "--version" || arg == "--create-database" || arg.startsWith("--create-database="))
            return true;
    }
    return false;
}
} // namespace

int Run(int argc, char *argv[])
{
    std::unique_ptr<QCoreApplication> application = consoleOnly(argc, argv)
        ? std::make_unique<QCoreApplication>(argc, argv)
        : std::make_unique<QApplication>(argc, argv);
    QCoreApplication &app = *application;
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
    parser.addOption(homeOption);
    parser.addOption(createOption);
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

    setUpLook(static_cast<QApplication &>(app));
    AppSession session;
    if (!session.Start())
        return 1;
    return app.exec();
}

} // namespace LumoraApp

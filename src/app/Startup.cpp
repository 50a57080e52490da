/*
 * Opens the books at start-up or after a choice in the windows, and turns each failure into text
 * for the user. OpenBooks, AdoptChosenDatabase and AdoptChosenServer follow the same order.
 * prepareUpgrade first sets the upgrade backup folder and the consent question in DbConnector.
 * DbConnector then creates or opens the database under ConnectionName(). adopt runs only after
 * that succeeds: it writes the ini file, fills CommonInfo and hands the connection to DBMgr.
 * ProbeReport, Explain, MayOfferNewBooks and MayRetry read DbConnector's answers and problem
 * kinds. The warnings about network shares, read-only books and upgrades are built from the books
 * already opened.
 */
#include "Startup.h"

#include "AppPaths.h"
#include "BackupShelf.h"
#include "CommonInfo.h"
#include "DBMgr.h"
#include "DbConnector.h"
#include "DbError.h"
#include "ExitBackup.h"
#include "LumoraIni.h"
#include "MessageSeam.h"
#include "NetworkMounts.h"
#include "Schema.h"
#include "SysDao.h"
#include "TextCipher.h"
#include "UpgradeBackup.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace Startup {

namespace {
// Runs only after a connection opened, so a failed open leaves the ini file, CommonInfo and DBMgr
// as they were.
void adopt(const QSqlDatabase &db, const QString &dataPath, const QString &iniBackup)
{
    // An empty backup path in the ini file is replaced by the default backup folder. That default
    // is both written back to the ini file and kept in CommonInfo.
    const QString backup = iniBackup.isEmpty() ? AppPaths::DefaultBackupDir() : iniBackup;
    WriteIniInfo(dataPath, backup);
    CommonInfo &info = CommonInfo::GetInstance();
    info.DataPath = dataPath;
    info.BakDataPath = backup;
    DBMgr::GetInstance().SetConnection(db);
}

// The copy taken before an upgrade goes into the backup folder the ini
// names; without one, beside the database file. Server books on a computer
// that cannot copy them are upgraded only when the user agrees.
void prepareUpgrade(const QString &iniBackup)
{
    // Must come before CreateNew or OpenExisting, since those are what find an old version and
    // upgrade it. The folder is trimmed, so a path of blanks counts as none.
    DbConnector::SetUpgradeBackupFolder(iniBackup.trimmed());
    // The lambda is kept by DbConnector and asked only when it needs consent. It then shows the
    // question through MessageSeam with no parent window and returns the user's yes or no.
    DbConnector::SetUpgradeWithoutCopyConsent([] {
        return MessageSeam::Current().Question(nullptr, UpgradeWithoutCopyQuestion(),
                                               QStringLiteral("账本升级"));
    });
}

QString databasePassword()
{
    return DatabasePassword();
}
} // namespace

QString DatabasePassword()
{
    // The ini file holds the password enciphered. It is deciphered with the key held in
    // CommonInfo.
    return TextCipher::DecryptText(ReadDatabasePassword(), CommonInfo::GetInstance().CipherKey());
}

void RememberDatabasePassword(const QString &password)
{
    // An empty password is written as an empty value rather than enciphered, so no password is
    // kept at all.
    WriteDatabasePassword(password.isEmpty() ? QString()
                                             : TextCipher::EncryptText(password, CommonInfo::GetInstance().CipherKey()));
}

QString ConnectionName()
{
    return QStringLiteral("lumora");
}

DbLocation BooksLocation(const IniInfo &ini)
{
    // A blank or all-whitespace DataPath means the embedded default file. Anything else is parsed,
    // so it may name a file or a server.
    return ini.DataPath.trimmed().isEmpty() ? DbLocation::File(AppPaths::DefaultDatabasePath())
                                            : DbLocation::Parse(ini.DataPath);
}

Outcome OpenBooks()
{
    CommonInfo &common = CommonInfo::GetInstance();
    // These two values are read before the books are opened and are kept whatever the outcome.
    common.IsClientInstallation = ReadIsClientInstallation();
    common.SharedDataFolder = ReadSharedDataFolder();

    const IniInfo ini = ReadIniInfo();
    Outcome outcome;
    const bool useDefault = ini.DataPath.trimmed().isEmpty();
    const DbLocation location = BooksLocation(ini);
    // Filled before any attempt, so a failed outcome still says which books were tried.
    outcome.location = location.ToString();
    QSqlDatabase db;
    prepareUpgrade(ini.BakDataPath);
    // Before any connection of this program opens the books.
    if (!location.isServer())
        outcome.restoreNotice = BackupShelf::FinishInterruptedRestore(location.path);
    try {
        // New books are created only when the ini file names none and the default file is missing.
        // A database the ini file names but that is gone goes to OpenExisting, so its loss is
        // reported rather than covered by fresh books.
        if (useDefault && !QFileInfo::exists(location.path)) {
            db = DbConnector::CreateNew(location, databasePassword(), ConnectionName());
            outcome.created = true;
        } else {
            db = DbConnector::OpenExisting(location, databasePassword(), ConnectionName());
        }
    } catch (const DbConnector::DbOpenError &e) {
        // DbOpenError is caught first so its problem kind reaches the outcome. Any other DbError
        // leaves problem at its default, Other.
        outcome.error = e.Message();
        outcome.problem = e.Problem();
        return outcome;
    } catch (const DbError &e) {
        outcome.error = e.Message();
        return outcome;
    }
    adopt(db, location.ToString(), ini.BakDataPath);
    outcome.opened = true;
    return outcome;
}

void AdoptChosenDatabase(const QString &dataPath, bool create)
{
    // Unlike OpenBooks, errors are not caught here: DbError and DbOpenError reach the caller, and
    // nothing is adopted.
    const DbLocation location = DbLocation::Parse(dataPath);
    prepareUpgrade(ReadIniInfo().BakDataPath);
    QSqlDatabase db = create
        ? DbConnector::CreateNew(location, databasePassword(), ConnectionName())
        : DbConnector::OpenExisting(location, databasePassword(), ConnectionName());
    adopt(db, location.ToString(), ReadIniInfo().BakDataPath);
}

void AdoptChosenServer(const DbLocation &location, const QString &password)
{
    prepareUpgrade(ReadIniInfo().BakDataPath);
    QSqlDatabase db = DbConnector::OpenExisting(location, password, ConnectionName());
    // The password is kept only after OpenExisting returned. A refused login therefore leaves the
    // ini file's password unchanged.
    RememberDatabasePassword(password);
    adopt(db, location.ToString(), ReadIniInfo().BakDataPath);
}

QString ProbeReport(const DbConnector::ProbeAnswer &answer, const DbLocation &location, bool *usable)
{
    using K = DbConnector::ProbeAnswer::Kind;
    *usable = false;
    const bool server = location.isServer();
    const QString hostPort = QStringLiteral("%1:%2").arg(location.host).arg(location.port);
    const QString file = QDir::toNativeSeparators(location.path);
    // The detail is whitespace-simplified and put in parentheses on a new line. It is appended
    // only for NoAnswer, LoginRefused and Failed.
    const QString detail = answer.detail.simplified().isEmpty()
        ? QString()
        : QStringLiteral("\n(%1)").arg(answer.detail.simplified());
    // What was reached, before what was found there.
    const QString reached = server
        ? QStringLiteral("数据库服务器 %1 有应答,用户“%2”登录成功。").arg(hostPort, location.user)
        : QString();
    const QString books = server ? QStringLiteral("数据库“%1”").arg(location.database)
                                 : QStringLiteral("数据库文件 %1 ").arg(file);
    // usable stays false in every case except Ours with a version no newer than
    // Schema::CurrentVersion.
    switch (answer.kind) {
    case K::NoAnswer:
        return QStringLiteral("数据库服务器 %1 没有应答:这个地址上找不到服务器、这个端口上没有数据库服务器在运行,"
                              "或在 %2 秒内没有回应。请检查服务器地址和端口,以及服务器是否开启、网络是否连通。")
                   .arg(hostPort)
                   .arg(DbConnector::ConnectTimeoutSeconds)
            + detail;
    case K::LoginRefused:
        return QStringLiteral("数据库服务器 %1 有应答,但拒绝了用户“%2”的登录:用户名或密码不正确,"
                              "或这个用户不允许登录。请改正用户名或密码,或请服务器的管理员检查这个用户。")
                   .arg(hostPort, location.user)
            + detail;
    case K::NoDatabase:
        if (server)
            return reached
                + QStringLiteral("但服务器上没有名为“%1”的数据库。请检查数据库名;要在这台服务器上开始新的账套,"
                                 "请点击“在服务器上新建账套”。")
                      .arg(location.database);
        return QStringLiteral("找不到数据库文件 %1。").arg(file);
    case K::Empty:
        if (server)
            return reached
                + QStringLiteral("数据库“%1”存在,但还是空的,其中没有账套。要在其中开始新的账套,"
                                 "请点击“在服务器上新建账套”。")
                      .arg(location.database);
        return QStringLiteral("数据库文件 %1 是空的,不是本系统的数据库。").arg(file);
    case K::Foreign:
        return reached + books + QStringLiteral("存在,但不是本系统的数据库(其中有别的数据,没有本系统的版本记录)。");
    case K::Ours: {
        QString text = reached + books + QStringLiteral("是本系统的账套,版本 %1。").arg(answer.version);
        if (answer.version == Schema::CurrentVersion) {
            *usable = true;
            return text + QStringLiteral("与本程序的版本相同,可以使用。");
        }
        // For example, if Schema::CurrentVersion were 5, version 3 counts as usable. The text then
        // says the books are copied first and then upgraded. If the books are on a server and
        // pg_dump is missing here, it says consent will be asked when the books are opened.
        if (answer.version < Schema::CurrentVersion) {
            *usable = true;
            if (server && !UpgradeBackup::ServerToolsInstalled())
                return text + QStringLiteral("它比本程序的版本(%1)旧,可以使用:第一次打开时需要升级,"
                                             "但本机没有安装 PostgreSQL 客户端工具 (pg_dump),无法先备份,"
                                             "打开时会先征求您的同意。")
                                  .arg(Schema::CurrentVersion);
            return text + QStringLiteral("它比本程序的版本(%1)旧,可以使用:第一次打开时会先备份,再自动升级。")
                              .arg(Schema::CurrentVersion);
        }
        // A version above the program's own leaves usable false.
        return text + QStringLiteral("它由较新版本的程序创建(本程序的版本是 %1),本程序不能打开它,请先升级本程序。")
                          .arg(Schema::CurrentVersion);
    }
    // Failed, and any value outside the switch, ends in a generic "cannot check" text for the
    // server database or the file.
    case K::Failed:
        break;
    }
    return QStringLiteral("无法检查%1。").arg(server ? QStringLiteral("数据库服务器 %1 上的数据库“%2”").arg(hostPort, location.database)
                                                 : QStringLiteral("数据库文件 %1").arg(file))
        + detail;
}

namespace {
// Where the copies are and which to take, for books that are lost or damaged.
QString fromBackupAdvice()
{
    const QString folder = ReadIniInfo().BakDataPath.isEmpty() ? AppPaths::DefaultBackupDir()
                                                               : ReadIniInfo().BakDataPath;
    return QStringLiteral("请打开备份文件夹“数据库备份”(%1),"
                          "把最近的备份“%2”复制到备份文件夹以外的位置,再点击“浏览”选择它。")
        .arg(QDir::toNativeSeparators(folder), ExitBackup::FileName());
}
} // namespace

Notice Explain(DbConnector::OpenProblem problem, const QString &location)
{
    using P = DbConnector::OpenProblem;
    // The location is parsed again only to tell server from file and to get host, port, database
    // and user. For file books these parts are not used.
    const DbLocation server = DbLocation::Parse(location);
    // Only file paths get native separators; a server location is shown as written.
    const QString shown = server.isServer() ? location : QDir::toNativeSeparators(location);
    const QString hostPort = QStringLiteral("%1:%2").arg(server.host).arg(server.port);
    switch (problem) {
    case P::Missing:
        if (server.isServer())
            return {QStringLiteral("数据库服务器 %1 上没有名为“%2”的数据库。").arg(hostPort, server.database),
                    QStringLiteral("请检查数据库名是否写对;若账本确实不在这台服务器上,请点击“浏览”选择数据库文件。")};
        return {QStringLiteral("找不到数据库 %1,它可能已被移动、改名或删除。").arg(shown),
                QStringLiteral("请点击“浏览”选择数据库文件所在的位置。找不到它时,")
                    + fromBackupAdvice()};
    case P::Busy:
        return {QStringLiteral("数据库 %1 正被另一个程序使用,暂时无法打开。").arg(shown),
                QStringLiteral("账本没有损坏,请不要新建数据库。请关闭正在使用它的程序"
                               "(例如另一个正在运行的本程序或数据库工具),然后点击“重试”。")};
    case P::Damaged:
        return {QStringLiteral("数据库文件 %1 已损坏(文件不完整或内容出错),不能再使用。").arg(shown),
                QStringLiteral("请不要在它上面继续记账。") + fromBackupAdvice()};
    case P::Unreadable:
        return {QStringLiteral("没有权限读写数据库文件 %1,或它不是一个普通文件。").arg(shown),
                QStringLiteral("请检查这个文件和它所在文件夹的权限,确保当前用户可以读写它,"
                               "然后点击“重试”。")};
    case P::Foreign:
        return {QStringLiteral("%1 不是本系统的数据库。").arg(shown),
                QStringLiteral("请点击“浏览”选择本系统的数据库文件。")};
    case P::Newer:
        return {QStringLiteral("数据库 %1 由较新版本的程序创建。").arg(shown),
                QStringLiteral("请升级本程序后再打开它。")};
    case P::NotUpgraded: {
        // The last upgrade note tells the two cases apart. Failed means the upgrade was tried and
        // rolled back. Anything else means the copy before the upgrade failed, so no upgrade was
        // tried.
        const DbConnector::UpgradeNote note = DbConnector::LastUpgrade();
        if (note.result == DbConnector::UpgradeNote::Result::Failed)
            return {QStringLiteral("数据库 %1 是本程序的旧版本,升级没有成功,账本已恢复原样,没有改动。\n(%2)")
                        .arg(shown, note.message),
                    QStringLiteral("账本没有损坏,请不要新建数据库。请关闭其他正在使用它的程序,确认它可以写入,"
                                   "然后点击“重试”;升级前的备份在 %1。")
                        .arg(QDir::toNativeSeparators(note.backupFile))};
        return {QStringLiteral("数据库 %1 是本程序的旧版本,需要先备份再升级才能使用,但备份没有成功,所以没有升级,"
                               "账本没有改动。\n(%2)")
                    .arg(shown, note.message),
                QStringLiteral("账本没有损坏,请不要新建数据库。请在“数据库设置”中把数据库备份路径改为一个可以写入的文件夹"
                               "(服务器上的账本需要在本机安装 postgresql-client),然后点击“重试”。")};
    }
    case P::Unreachable:
        return {QStringLiteral("无法连接数据库服务器 %1,请检查服务器是否开启和网络是否连通。").arg(hostPort),
                QStringLiteral("账本仍保存在服务器上,并没有丢失,请不要新建数据库。"
                               "服务器开启、网络连通后请点击“重试”;服务器的地址或端口有变时请点击“数据库设置”。")};
    case P::LoginRefused:
        return {QStringLiteral("数据库服务器 %1 拒绝了用户“%2”的登录:用户名或密码不正确。")
                    .arg(hostPort, server.user),
                QStringLiteral("账本仍保存在服务器上,并没有丢失,请不要新建数据库。"
                               "请在“数据库设置”中改正用户名或密码,或请服务器的管理员检查这个用户。")};
    case P::Replaced:
        // Both texts name the database the books were restored into, as DbConnector last recorded
        // it.
        return {QStringLiteral("账本 %1 已从备份恢复到新的数据库 %2,不能再在这里记账。")
                    .arg(shown, DbConnector::LastReplacement()),
                QStringLiteral("请不要新建数据库。请在下面选择新的数据库 %1,然后点击“确定”。")
                    .arg(DbConnector::LastReplacement())};
    case P::Other:
        break;
    }
    // Reached by Other and by any value the switch does not return for.
    return {QStringLiteral("无法打开数据库 %1。").arg(shown),
            QStringLiteral("请点击“浏览”重新选择有效的数据库文件。")};
}

bool MayOfferNewBooks(DbConnector::OpenProblem problem)
{
    using P = DbConnector::OpenProblem;
    // The five excluded problems all mean the books still exist: in use, on a server not reached,
    // refused login, moved by a restore, or left at the old version. Offering new books there
    // would hide them.
    return problem != P::Busy && problem != P::Unreachable && problem != P::LoginRefused && problem != P::Replaced
        && problem != P::NotUpgraded;
}

bool MayRetry(DbConnector::OpenProblem problem)
{
    using P = DbConnector::OpenProblem;
    // True only where the same books may open later with nothing chosen anew: the holder closes,
    // permissions change, the server comes back, or the backup folder is fixed.
    return problem == P::Busy || problem == P::Unreadable || problem == P::Unreachable || problem == P::NotUpgraded;
}

QString NetworkShareWarning(const QString &dataPath, const QString &mountTable)
{
    const DbLocation location = DbLocation::Parse(dataPath);
    // Server books and an empty path get no warning.
    if (location.isServer() || location.path.isEmpty())
        return QString();
    const QFileInfo file(location.path);
    // canonicalFilePath is empty for a file that does not exist, so the absolute path is used.
    // Either way the mount table is matched against a full path.
    const QString real = file.canonicalFilePath().isEmpty() ? file.absoluteFilePath() : file.canonicalFilePath();
    const QString type = NetworkMounts::NetworkTypeOf(mountTable, real);
    // The remembered flag is looked up and stored under the path as parsed, not the resolved one.
    // Two spellings of one file may each warn once.
    if (type.isEmpty() || WasWarnedAboutNetworkShare(location.path))
        return QString();
    // Stored before the text is returned, so the warning is given only once even if it is never
    // shown.
    RememberNetworkShareWarning(location.path);
    return QStringLiteral("数据库文件 %1 位于网络共享文件夹上(%2)。\n"
                          "几台电脑通过网络同时写同一个数据库文件,可能把它损坏:"
                          "数据库文件的加锁在网络文件系统上并不可靠,两台电脑同时保存时,"
                          "一台的记录可能覆盖另一台的,甚至使整个账本无法再打开。\n"
                          "几台电脑共用一套账本时,建议改用数据库服务器(方法见帮助中的“网络用户设置”)。"
                          "只有一台电脑使用这个文件时,可以继续使用。\n"
                          "(这个提示对同一个数据库文件只显示一次。)")
        .arg(QDir::toNativeSeparators(location.path), type);
}

QString ReadOnlyWarning(QSqlDatabase db, const QString &dataPath)
{
    try {
        // The question goes through SysDao on the connection passed in. Writable books give no
        // warning.
        if (SysDao(db).BooksWritable())
            return QString();
    } catch (const DbError &e) {
        // Held by another computer's save: the books are written to, so
        // they are not read-only for everyone; any other failure shows at
        // the first save in its own words.
        qWarning().noquote() << "cannot tell whether the books can be written:" << e.Message();
        // In doubt, nothing is shown.
        return QString();
    }
    const DbLocation location = DbLocation::Parse(dataPath);
    if (location.isServer())
        return QStringLiteral("数据库服务器只允许用户“%1”读取账本 %2,不允许写入。\n"
                              "现在可以登录和查看账本,但任何修改(销售、进货、收支、设置等)都无法保存。\n"
                              "要记账,请服务器的管理员给这个用户写入这个数据库的权限,"
                              "或在“数据库设置”中换一个可以写入的用户,然后重新启动本程序。")
            .arg(location.user, location.ToString());
    return QStringLiteral("账本 %1 是只读的:数据库文件或它所在的文件夹不允许当前用户写入。\n"
                          "现在可以登录和查看账本,但任何修改(销售、进货、收支、设置等)都无法保存。\n"
                          "要记账,请关闭本程序,给当前用户写入数据库文件和它所在文件夹的权限"
                          "(或把数据库文件复制到可以写入的文件夹,再在“数据库设置”中选择它),"
                          "然后重新启动本程序。")
        .arg(QDir::toNativeSeparators(location.path));
}

QString UpgradeWithoutCopyQuestion()
{
    return QStringLiteral("服务器上的账本是本程序的旧版本,需要升级。升级前应先备份,但本机没有安装 PostgreSQL "
                          "客户端工具 (pg_dump),无法备份。\n"
                          "建议先在本机安装 postgresql-client,或请服务器管理员用 pg_dump 备份后再升级。"
                          "选“否”则这次不升级,账本保持原样,但本程序不能使用旧版本的账本。\n不备份就升级吗?");
}

QString UpgradeNotice(const DbConnector::UpgradeNote &note, bool *warning)
{
    using R = DbConnector::UpgradeNote::Result;
    *warning = note.result != R::Upgraded && note.result != R::UpgradedWithoutCopy;
    // warning is also set for None, NotBackedUp and Failed, but for those the text is empty.
    switch (note.result) {
    case R::None:
        return QString();
    case R::Upgraded:
        return QStringLiteral("账本已升级为本程序的新版本。升级前的账本已备份为 %1。")
            .arg(QDir::toNativeSeparators(note.backupFile));
    case R::UpgradedWithoutCopy:
        return QStringLiteral("账本已升级为本程序的新版本。按您的选择,升级前没有备份。");
    case R::NotBackedUp:
    case R::Failed:
        // Such books are not opened: the find-database window tells why.
        return QString();
    }
    return QString();
}

QString ReadMountTable()
{
    QFile mounts(QStringLiteral("/proc/self/mounts"));
    // An unreadable table gives an empty string, not an error.
    if (!mounts.open(QIODevice::ReadOnly))
        return QString();
    // A file of /proc reports no size: read it to its end.
    return QString::fromUtf8(mounts.readAll());
}

} // namespace Startup

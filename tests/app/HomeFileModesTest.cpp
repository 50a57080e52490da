/*
 * Checks that what the program writes under its home folder gets owner-only permission bits: the
 * ini, whether new or rewritten, the database and its WAL journals, the exit backups, and each
 * folder level it creates. Each test points AppPaths at a fresh QTemporaryDir with SetHome first,
 * because IniPath, DefaultDatabasePath and DefaultBackupDir are all derived from the home. A test
 * that opens a database does so inside an inner scope and releases the named connection with
 * ReleaseConnection once that scope has closed.
 */
#include "AppPaths.h"
#include "BaseDao.h"
#include "DBMgr.h"
#include "DbConnector.h"
#include "ExitBackup.h"
#include "IniFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Read and write for the owner only, mode 0600.
constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// The permission bits as the file system has them (user, group and others).
QFileDevice::Permissions modeOf(const QString &path)
{
    // Keeps only the nine owner, group and other bits, dropping Qt's ReadUser-style bits, which
    // describe the current user rather than the file's mode.
    return QFile::permissions(path)
           & (QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup
              | QFileDevice::WriteGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::WriteOther
              | QFileDevice::ExeOther);
}

TEST(HomeFileModesTest, TheIniIsTheUsersAloneWhetherNewOrRewritten)
{
    QTemporaryDir dir;
    ASSERT_TRUE(AppPaths::SetHome(dir.path()));
    const QString ini = AppPaths::IniPath();
    IniFile::Write(ini, QStringLiteral("Login"), QStringLiteral("LastUser"), QStringLiteral("Admin"));
    EXPECT_EQ(modeOf(ini), kOwnerOnly);
    // A file left readable by an older version is narrowed at its next write.
    ASSERT_TRUE(QFile::setPermissions(ini, kOwnerOnly | QFileDevice::ReadGroup | QFileDevice::ReadOther));
    IniFile::Write(ini, QStringLiteral("Login"), QStringLiteral("LastPass"), QStringLiteral("123"));
    EXPECT_EQ(modeOf(ini), kOwnerOnly);
    // The rewrite kept the key written before it.
    EXPECT_EQ(IniFile::Read(ini, QStringLiteral("Login"), QStringLiteral("LastUser")), QStringLiteral("Admin"));
}

TEST(HomeFileModesTest, TheBooksTheirJournalsAndTheBackupsAreTheUsersAlone)
{
    QTemporaryDir dir;
    ASSERT_TRUE(AppPaths::SetHome(dir.path()));
    const QString path = AppPaths::DefaultDatabasePath();
    {
        QSqlDatabase db = DbConnector::CreateNew(DbLocation::File(path), QString(), QStringLiteral("modes"));
        BaseDao dao(db);
        // A real insert makes the engine write, which is what creates the -wal and -shm files
        // checked below.
        dao.InsertRow(QStringLiteral("EmployeeInfo"), {QStringLiteral("EmployeeName"), QStringLiteral("DeleteFlg")},
                      {QStringLiteral("小王"), 0});
        EXPECT_EQ(modeOf(path), kOwnerOnly);
        int journals = 0;
        for (const char *suffix : {"-wal", "-shm"}) {
            const QString journal = path + QLatin1String(suffix);
            if (QFileInfo::exists(journal)) {
                ++journals;
                EXPECT_EQ(modeOf(journal), kOwnerOnly) << suffix;
            }
        }
        // Both journals exist only when the database runs in WAL mode; each one found must be 0600
        // as well.
        EXPECT_EQ(journals, 2) << "the books run in WAL mode";

        const QString backups = AppPaths::DefaultBackupDir();
        // Two runs so that both the current copy and the previous one exist; an empty string
        // returned means the write succeeded.
        for (int run = 0; run < 2; ++run) {
            EXPECT_EQ(ExitBackup::Write(db, backups), QString());
        }
        for (const QString &name : {ExitBackup::FileName(), ExitBackup::PreviousFileName()}) {
            const QString copy = QDir(backups).filePath(name);
            ASSERT_TRUE(QFileInfo::exists(copy)) << name.toStdString();
            EXPECT_EQ(modeOf(copy), kOwnerOnly) << name.toStdString();
        }
    }
    ReleaseConnection(QStringLiteral("modes"));
}

TEST(HomeFileModesTest, TheFoldersItCreatesCanBeListedByTheUserAlone)
{
    constexpr QFileDevice::Permissions folderMode =
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
    QTemporaryDir dir;
    // A folder that exists keeps its mode; every level created is the user's alone.
    ASSERT_TRUE(QFile::setPermissions(dir.path(), folderMode | QFileDevice::ReadOther | QFileDevice::ExeOther));
    const QString home = dir.filePath(QStringLiteral("a/b/Lumora"));
    ASSERT_TRUE(AppPaths::SetHome(home));
    // SetHome creates a, a/b and the home itself, and each level must come out as 0700.
    for (const QString &created : {dir.filePath(QStringLiteral("a")), dir.filePath(QStringLiteral("a/b")), home})
        EXPECT_EQ(modeOf(created), folderMode) << created.toStdString();
    EXPECT_EQ(modeOf(dir.path()), folderMode | QFileDevice::ReadOther | QFileDevice::ExeOther);

    const QString path = AppPaths::DefaultDatabasePath();
    {
        QSqlDatabase db = DbConnector::CreateNew(DbLocation::File(path), QString(), QStringLiteral("folders"));
        // The folder holding the database must also be the user's alone.
        EXPECT_EQ(modeOf(QFileInfo(path).absolutePath()), folderMode);
        const QString backups = AppPaths::DefaultBackupDir();
        EXPECT_EQ(ExitBackup::Write(db, backups), QString());
        EXPECT_EQ(modeOf(backups), folderMode);
    }
    ReleaseConnection(QStringLiteral("folders"));
}

} // namespace

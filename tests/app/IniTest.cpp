/*
 * Tests the ini layer: IniFile reading, writing and removing keys by section, the typed helpers
 * from LumoraIni built on it, and the choice of home folder in AppPaths::ResolveHome. The fixture
 * sets the home to a non-ASCII subfolder of a fresh temporary folder before each test, so every
 * helper resolves AppPaths::IniPath inside it. fileText reads the raw file as UTF-8 and yields an
 * empty string when the file cannot be opened, which lets tests check layout, line counts and
 * unchanged bytes that Read alone cannot show.
 */
#include "AppPaths.h"
#include "IniFile.h"
#include "LumoraIni.h"
#include "Unprivileged.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class IniTest : public ::testing::Test
{
protected:
    // A Chinese folder name makes every path the helpers build non-ASCII.
    void SetUp() override { ASSERT_TRUE(AppPaths::SetHome(m_dir.path() + QStringLiteral("/家目录"))); }

    QString fileText() const
    {
        QFile f(AppPaths::IniPath());
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    QTemporaryDir m_dir;
};

TEST_F(IniTest, MissingFileGivesEveryDefault)
{
    ASSERT_FALSE(QFile::exists(AppPaths::IniPath()));
    const IniInfo ini = ReadIniInfo();
    EXPECT_EQ(ini.DataPath, QString());
    EXPECT_EQ(ini.BakDataPath, QString());
    const LastLoginInfo last = ReadLastLogin();
    EXPECT_EQ(last.LastLoginUser, QString());
    EXPECT_EQ(last.RememberLastLogin, QString());
    EXPECT_EQ(ReadMainModuleId(), 0);
    EXPECT_FALSE(QFile::exists(AppPaths::IniPath()));  // reading never creates it
}

TEST_F(IniTest, WritingCreatesTheFileAndRoundTripsChinesePaths)
{
    WriteIniInfo(QStringLiteral("/数据/店铺 账本/Lumora.db"), QStringLiteral("/备份/"));
    WriteLastLogin(QStringLiteral("店主"), QStringLiteral("1"));
    WriteMainModuleId(7);
    EXPECT_EQ(ReadIniInfo().DataPath, QStringLiteral("/数据/店铺 账本/Lumora.db"));
    EXPECT_EQ(ReadIniInfo().BakDataPath, QStringLiteral("/备份/"));
    EXPECT_EQ(ReadLastLogin().LastLoginUser, QStringLiteral("店主"));
    EXPECT_EQ(ReadLastLogin().RememberLastLogin, QStringLiteral("1"));
    EXPECT_EQ(ReadMainModuleId(), 7);
    // The first section written starts the new file, with LF line endings.
    EXPECT_TRUE(fileText().startsWith(QStringLiteral("[Infos]\n")));
}

TEST_F(IniTest, RewritingReplacesKeysAndKeepsEverythingElse)
{
    QFile f(AppPaths::IniPath());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // CRLF endings, a comment, a foreign section holding a key of the same name, and an extra key
    // in [Infos] that the typed writer does not know.
    f.write("; kept comment\r\n[Other]\r\nDataPath=not ours\r\n\r\n[Infos]\r\nDataPath=old\r\nExtra=1\r\n");
    f.close();
    EXPECT_EQ(ReadIniInfo().DataPath, QStringLiteral("old"));
    WriteIniInfo(QStringLiteral("new"), QStringLiteral("bak"));
    // Writing twice shows that an existing key is replaced in place, not appended again.
    WriteIniInfo(QStringLiteral("newer"), QStringLiteral("bak"));
    const QString text = fileText();
    EXPECT_EQ(ReadIniInfo().DataPath, QStringLiteral("newer"));
    EXPECT_EQ(IniFile::Read(AppPaths::IniPath(), "Other", "DataPath"), QStringLiteral("not ours"));
    EXPECT_EQ(IniFile::Read(AppPaths::IniPath(), "Infos", "Extra"), QStringLiteral("1"));
    EXPECT_TRUE(text.contains(QStringLiteral("; kept comment")));
    // Exactly two DataPath lines, one in [Other] and one in [Infos], and one BakDataPath line: the
    // second write replaced the first.
    EXPECT_EQ(text.count(QRegularExpression(QStringLiteral("^DataPath="), QRegularExpression::MultilineOption)), 2);
    EXPECT_EQ(text.count(QRegularExpression(QStringLiteral("^BakDataPath="), QRegularExpression::MultilineOption)), 1);
}

// Removing a key takes every line of it in its section and nothing else.
TEST_F(IniTest, RemovingAKeyKeepsEverythingElse)
{
    QFile f(AppPaths::IniPath());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // [Infos] holds LastLoginPass, an unrelated key A and a lowercase lastloginpass line; [Other]
    // holds the same key name.
    f.write("; kept\r\n[Other]\r\nLastLoginPass=not ours\r\n[Infos]\r\nLastLoginPass=1\r\nA=1\r\nlastloginpass=2\r\n");
    f.close();
    IniFile::Remove(AppPaths::IniPath(), "Infos", "LastLoginPass");
    const QString text = fileText();
    EXPECT_EQ(IniFile::Read(AppPaths::IniPath(), "Infos", "LastLoginPass", "none"), QStringLiteral("none"));
    EXPECT_EQ(IniFile::Read(AppPaths::IniPath(), "Other", "LastLoginPass"), QStringLiteral("not ours"));
    EXPECT_EQ(IniFile::Read(AppPaths::IniPath(), "Infos", "A"), QStringLiteral("1"));
    EXPECT_TRUE(text.contains(QStringLiteral("; kept")));
    // After the removal only "A=1" may still contain "=1"; the [Other] line has "=not ours" and
    // does not count.
    EXPECT_EQ(text.count(QStringLiteral("=1")), 1) << text.toStdString();

    const QString before = fileText();
    // Removing a key that is already gone must leave the file byte for byte as it was.
    IniFile::Remove(AppPaths::IniPath(), "Infos", "LastLoginPass");
    EXPECT_EQ(fileText(), before);
}

TEST_F(IniTest, UnreadableModuleIdReadsAsZero)
{
    // Each stored value must read as 0: not a number, negative, empty, and also "10", so the
    // accepted range ends below it.
    for (const char *stored : {"abc", "-1", "10", ""}) {
        IniFile::Write(AppPaths::IniPath(), "Infos", "MainModuleId", QString::fromLatin1(stored));
        EXPECT_EQ(ReadMainModuleId(), 0) << stored;
    }
}

TEST_F(IniTest, AFailedWriteIsReported)
{
    // A folder where the file should be: the write cannot succeed.
    ASSERT_TRUE(QDir().mkpath(AppPaths::IniPath()));
    // A failing write raises IniFile::WriteError instead of passing silently.
    EXPECT_THROW(WriteIniInfo("a", "b"), IniFile::WriteError);
}

TEST_F(IniTest, AValueWithALineBreakIsRefused)
{
    WriteIniInfo(QStringLiteral("/data/店.db"), QStringLiteral("bak"));
    const QString before = fileText();
    // A line break in a value would add lines, a section even.
    EXPECT_THROW(IniFile::Write(AppPaths::IniPath(), "Infos", "LastLoginUser", "x\n[Infos]\nDataPath=/evil"),
                 IniFile::WriteError);
    // The refused write must leave the file exactly as before.
    EXPECT_EQ(fileText(), before);
}

// A file that exists but cannot be read is not rewritten from nothing.
TEST_F(IniTest, AnUnreadableFileIsNotRewritten)
{
    WriteIniInfo(QStringLiteral("/data/店.db"), QStringLiteral("bak"));
    const QString before = fileText();
    // Root reads any file, so the write runs as an ordinary user who owns
    // the folder and may write the file but not read it.
    Unprivileged::HandOver(m_dir.path());
    // Write-only for the owner (0200), so the unprivileged user can write the file but not read
    // it.
    ASSERT_TRUE(QFile::setPermissions(AppPaths::IniPath(), QFileDevice::WriteOwner));
    // The lambda runs as that user and its QByteArray comes back, so outcome names the branch that
    // ran.
    const QByteArray outcome = Unprivileged::Run([] {
        try {
            IniFile::Write(AppPaths::IniPath(), "Infos", "MainModuleId", "3");
            return QByteArray("written");
        } catch (const IniFile::WriteError &) {
            return QByteArray("refused");
        }
    });
    // Read permission is given back before fileText, so the comparison reads the real contents.
    QFile::setPermissions(AppPaths::IniPath(), QFileDevice::WriteOwner | QFileDevice::ReadOwner);
    EXPECT_EQ(outcome, "refused");
    EXPECT_EQ(fileText(), before);
}

TEST(AppPathsTest, HomeFolderIsChosenInTheDocumentedOrder)
{
    // A writable program folder is no portable install; one with the marker
    // file beside the executable is, and a folder named "portable" is not.
    QTemporaryDir writable, portable, markerIsFolder;
    // The marker is an empty file named portable; the third folder holds a folder of that name
    // instead.
    QFile marker(portable.filePath(QStringLiteral("portable")));
    ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
    marker.close();
    ASSERT_TRUE(QDir(markerIsFolder.path()).mkdir(QStringLiteral("portable")));
    struct Case
    {
        QString cli, env, exe, expected;
    };
    // Each case gives the command-line home, the environment home and the executable's folder; the
    // last argument of ResolveHome is the fallback data location. The rows show the order: command
    // line, then environment, then a marker file, then the fallback.
    const Case cases[] = {
        {"/opt/a", "/opt/b", portable.path(), "/opt/a"},
        {"", "/opt/b", portable.path(), "/opt/b"}, // explicit beats the marker
        {"", "", portable.path(), portable.path()},
        {"", "", writable.path(), "/data/Lumora"},
        {"", "", markerIsFolder.path(), "/data/Lumora"},
        {"", "", "/nonexistent-lumora", "/data/Lumora"}, // no usable folder: the data location
        {"", "", "", "/data/Lumora"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(AppPaths::ResolveHome(c.cli, c.env, c.exe, "/data/Lumora"), c.expected)
            << c.cli.toStdString() << "|" << c.env.toStdString() << "|" << c.exe.toStdString();
}

} // namespace

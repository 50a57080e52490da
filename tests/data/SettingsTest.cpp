/*
 * Checks how SysDao keeps settings as text rows of SysSetting keyed by SettingType, and how
 * CodeLists fills combo boxes from the Codes table and from the cached user list, on both SQLite
 * and PostgreSQL. Each test gets a fresh TestDatabase from SetUp. The helpers read, overwrite or
 * delete one key with quoted SQL, so a test can plant old, broken or missing values behind the
 * DAO. TearDown destroys the CommonInfo singleton before the database goes, so a cached user list
 * or login from one test never reaches the next.
 */
#include "BaseDao.h"
#include "CodeLists.h"
#include "CommonInfo.h"
#include "LoginInfo.h"
#include "SysDao.h"
#include "TestDatabase.h"

#include <QComboBox>
#include <gtest/gtest.h>

namespace {

using Engine = SqlDialect::Engine;

class SettingsTest : public ::testing::TestWithParam<Engine>
{
protected:
    void SetUp() override
    {
        // Skips the test when the engine for this parameter is not available, before any database
        // is made.
        LUMORA_SKIP_WITHOUT_ENGINE(GetParam());
        m_db = std::make_unique<TestDatabase>(GetParam());
    }
    void TearDown() override
    {
        CommonInfo::Destroy();
        m_db.reset();
    }
    QString stored(const QString &key)
    {
        // Gives the raw text stored for a key, or "<missing>" when no row has that key, so an
        // absent row and an empty value stay apart in the assertions.
        DbRows q = BaseDao().Select("select SettingValue from SysSetting where SettingType = " + SqlText::Quote(key));
        return q.next() ? q.value(0).toString() : QStringLiteral("<missing>");
    }
    void setStored(const QString &key, const QString &value)
    {
        // This only updates an existing row and never creates one, so a key removed by dropKey
        // stays absent.
        BaseDao().ExecSql("update SysSetting set SettingValue = " + SqlText::Quote(value)
                          + " where SettingType = " + SqlText::Quote(key));
    }
    void dropKey(const QString &key)
    {
        BaseDao().ExecSql("delete from SysSetting where SettingType = " + SqlText::Quote(key));
    }

    std::unique_ptr<TestDatabase> m_db;
};

TEST_P(SettingsTest, WorkingHoursRoundTripAndDefault)
{
    SysDao dao;
    EmployeeSettingInfo info;
    info.WorkTime = QTime(8, 30, 0);
    info.OffWorkTime = QTime(17, 30, 0);
    dao.SaveWorkTimeSettings(info);
    // The time is saved with a two-digit hour, so 8:30 is stored as "08:30:00".
    EXPECT_EQ(stored("WorkTime"), QStringLiteral("08:30:00"));
    EmployeeSettingInfo loaded;
    dao.LoadWorkTimeSettings(loaded);
    EXPECT_EQ(loaded.WorkTime, QTime(8, 30, 0));
    EXPECT_EQ(loaded.OffWorkTime, QTime(17, 30, 0));

    setStored("OffWorkTime", "7:05:00");  // an older form without the leading zero
    dao.LoadWorkTimeSettings(loaded);
    EXPECT_EQ(loaded.OffWorkTime, QTime(7, 5, 0));

    // With WorkTime gone and OffWorkTime unreadable, each falls back to its own default, 9:00 and
    // 18:00, instead of keeping what the earlier load left in loaded.
    dropKey("WorkTime");
    setStored("OffWorkTime", "not a time");
    dao.LoadWorkTimeSettings(loaded);
    EXPECT_EQ(loaded.WorkTime, QTime(9, 0, 0));
    EXPECT_EQ(loaded.OffWorkTime, QTime(18, 0, 0));
}

TEST_P(SettingsTest, MailPasswordIsEncipheredAndZeroMeansNone)
{
    SysDao dao;
    // A password of "0" is saved as an empty value and loads back empty.
    SendMailInfo info{"shop@example.com", "shop", "0", "smtp.example.com", 465};
    dao.SaveMailSettings(info);
    EXPECT_EQ(stored("MailPass"), QString());
    EXPECT_EQ(dao.LoadMailSettings().MailPass, QString());

    info.MailPass = QStringLiteral("p'ss 密码");
    dao.SaveMailSettings(info);
    // The stored form differs from the text, and its length is a multiple of 24. The quote and the
    // Chinese characters check that the text survives both quoting and encoding.
    EXPECT_NE(stored("MailPass"), info.MailPass);
    EXPECT_EQ(stored("MailPass").size() % 24, 0);
    const SendMailInfo loaded = dao.LoadMailSettings();
    EXPECT_EQ(loaded.MailPass, info.MailPass);
    EXPECT_EQ(loaded.MailAddr, info.MailAddr);
    EXPECT_EQ(loaded.MailUserName, info.MailUserName);
    EXPECT_EQ(loaded.SendServerAddr, info.SendServerAddr);
    EXPECT_EQ(loaded.SendServerPort, 465);
}

TEST_P(SettingsTest, MissingKeysReadAsDefaultsAndAreInsertedOnSave)
{
    SysDao dao;
    for (const char *key : {"PdtCreateFlg", "SalaryAddRate", "SendServerPort", "PdtRootDir"})
        dropKey(key);
    // Absent keys read as defaults: -1 for PdtCreateFlg, an empty directory and port 0.
    EXPECT_EQ(dao.LoadPdtDirSettings().PdtCreateFlg, -1);
    EXPECT_EQ(dao.LoadPdtDirSettings().PdtRootDir, QString());
    EXPECT_EQ(dao.LoadMailSettings().SendServerPort, 0);
    EmployeeSettingInfo salary;
    // The 99 set beforehand comes back as 0.0, so the load writes the default instead of leaving
    // the field as it was.
    salary.SalaryAddRate = 99;
    dao.LoadSalarySettings(salary);
    EXPECT_EQ(salary.SalaryAddRate, 0.0);

    salary.SalaryAddType = 26;
    salary.SalaryAddRate = 0.035;
    salary.SalaryAddAmount = 1.5;
    // The keys were dropped above, so this save must insert new rows for stored() to find the
    // value.
    dao.SaveSalarySettings(salary);
    EXPECT_EQ(stored("SalaryAddRate"), QStringLiteral("0.035"));
    EmployeeSettingInfo loaded;
    dao.LoadSalarySettings(loaded);
    EXPECT_EQ(loaded.SalaryAddType, 26);
    EXPECT_EQ(loaded.SalaryAddRate, 0.035);
    EXPECT_EQ(loaded.SalaryAddAmount, 1.5);

    // The quote in the path checks that the value is quoted when it is written.
    dao.SavePdtDirSettings({QStringLiteral("/图片/商品's"), 1, 0});
    const PdtDirInfo dir = dao.LoadPdtDirSettings();
    EXPECT_EQ(dir.PdtRootDir, QStringLiteral("/图片/商品's"));
    EXPECT_EQ(dir.PdtCreateFlg, 1);
    EXPECT_EQ(dir.PdtRootDirType, 0);
}

TEST_P(SettingsTest, AValueThatDoesNotConvertReadsAsItsDefault)
{
    // Values that do not convert to numbers read as 0, the same as a missing key.
    setStored("SendServerPort", "twenty-five");
    setStored("SalaryAddType", "x");
    SysDao dao;
    EXPECT_EQ(dao.LoadMailSettings().SendServerPort, 0);
    EmployeeSettingInfo info;
    dao.LoadSalarySettings(info);
    EXPECT_EQ(info.SalaryAddType, 0);
}

TEST_P(SettingsTest, CodeListsAndTheCallersOwnSelection)
{
    SysDao dao;
    // The SalaryAddType list holds three codes in Id order, the first with Id 25.
    const QList<CodeInfo> salary = dao.GetCodes("SalaryAddType");
    ASSERT_EQ(salary.size(), 3);
    EXPECT_EQ(salary[0].Id, 25);
    EXPECT_EQ(salary[0].ShortName, QStringLiteral("ByPdtCount"));
    EXPECT_EQ(salary[1].ShortName, QStringLiteral("BySellAmount"));
    QList<int> payIds;
    // With an empty list name the given SQL is used as it stands; here it leaves out Id 10.
    for (const CodeInfo &c : dao.GetCodes("", "select * from Codes where code ='PayType' and Id <> 10 order by Id"))
        payIds << c.Id;
    EXPECT_FALSE(payIds.contains(10));
    EXPECT_TRUE(payIds.contains(39));
    EXPECT_TRUE(payIds.contains(40));
    EXPECT_TRUE(dao.GetCodes("NoSuchList").isEmpty());

    QComboBox list;
    // A list with no codes still gets the leading 不限 entry when the flag is true, and that entry
    // selects no code.
    CodeLists::FillCodeList(&list, "NoSuchList", true);
    ASSERT_EQ(list.count(), 1);
    EXPECT_EQ(list.currentText(), QStringLiteral("不限"));
    EXPECT_FALSE(CodeLists::SelectedCode(&list).has_value());

    CodeLists::FillCodeList(&list, "ComeFrom", true);
    EXPECT_EQ(list.itemText(0), QStringLiteral("不限"));
    EXPECT_EQ(list.currentIndex(), 0);
    // Index 1 is the first real code: its Code is the list name and its FullName is the text
    // shown.
    list.setCurrentIndex(1);
    ASSERT_TRUE(CodeLists::SelectedCode(&list).has_value());
    EXPECT_EQ(CodeLists::SelectedCode(&list)->Code, QStringLiteral("ComeFrom"));
    EXPECT_EQ(CodeLists::SelectedCode(&list)->FullName, list.currentText());

    // Without the flag there is no 不限 entry, so index 0 is already a real code.
    CodeLists::FillCodeList(&list, "ClientLevel", false);
    EXPECT_EQ(list.currentIndex(), 0);
    EXPECT_EQ(CodeLists::SelectedCode(&list)->Code, QStringLiteral("ClientLevel"));
}

TEST_P(SettingsTest, OperatorListPreselectsTheUserAndKeepsTheCachedUsers)
{
    BaseDao dao;
    dao.InsertRow("SysUser", {"AuthGroupId", "UserIdInGroup", "UserName"}, {2, 1, "小王"});
    LoginInfo login;
    login.UserId = 2;
    // CommonInfo is given the address of the local login, so later changes to login.UserId are
    // seen by the next fill without another call.
    CommonInfo::GetInstance().SetLoginInfo(&login);
    QComboBox list;
    CodeLists::FillOperatorList(&list);
    EXPECT_EQ(list.count(), 2);
    EXPECT_EQ(list.currentText(), QStringLiteral("小王"));
    EXPECT_EQ(CodeLists::SelectedUser(&list)->Id, 2);

    // A user added by someone else during the run is not in the cached list.
    dao.InsertRow("SysUser", {"AuthGroupId", "UserIdInGroup", "UserName"}, {3, 2, "小李"});
    CodeLists::FillOperatorList(&list);
    EXPECT_EQ(list.count(), 2);
    // After this program's own staff screens change users, the cache is read again.
    CommonInfo::GetInstance().InvalidateSysUsers();
    CodeLists::FillOperatorList(&list);
    EXPECT_EQ(list.count(), 3);
    EXPECT_EQ(list.currentText(), QStringLiteral("小王"));

    login.UserId = 99;  // not in the list: the first entry
    CodeLists::FillOperatorList(&list);
    EXPECT_EQ(list.currentIndex(), 0);
}

// Runs every SettingsTest case once per engine, each named by TestDatabase::EngineName.
INSTANTIATE_TEST_SUITE_P(Engines, SettingsTest, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         [](const auto &info) { return TestDatabase::EngineName(info.param).toStdString(); });

} // namespace

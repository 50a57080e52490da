#include "DBMgr.h"
#include "OperationLog.h"
#include "ResultGrid.h"
#include "SysDao.h"
#include "TOperationLogFrm.h"
#include "WindowTestKit.h"

#include <QComboBox>
#include <QDateEdit>
#include <QPushButton>

namespace {
class OperationLogWindowTest : public EngineSeamTest
{
protected:
    void SetUp() override
    {
        // Nobody is logged in while the books are made.
        OperationLog::SetActor(-1, QString(), QString());
        EngineSeamTest::SetUp();
    }
    void TearDown() override
    {
        OperationLog::SetActor(-1, QString(), QString());
        EngineSeamTest::TearDown();
    }
};

// The window lists this month's log, narrows it by user and kind, and stores
// the lock date, which the log then shows as a settings change.
TEST_P(OperationLogWindowTest, ListsTheLogByUserAndKindAndSavesTheLock)
{
    OperationLog::SetActor(-1, QString(), QString());
    SysDao sys;
    sys.SetLoginPassword(1, QStringLiteral("pw"));
    LoginInfo admin;
    ASSERT_EQ(sys.CheckLogin(QStringLiteral("Admin"), QStringLiteral("pw"), admin), SysDao::LoginOk);
    sys.SaveSetting(QStringLiteral("BackupKeep"), QStringLiteral("5"));

    TOperationLogFrm w;
    w.show();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("操作日志"));
    const int all = w.Grid()->RowCount();
    EXPECT_GE(all, 4);  // the making of the books, the password, the login and the setting

    auto *kinds = child<QComboBox>(&w, "cmbKind");
    const int login = kinds->findData(QStringLiteral("登录"));
    ASSERT_GE(login, 0);
    kinds->setCurrentIndex(login);
    w.Query();
    ASSERT_EQ(w.Grid()->RowCount(), 1);
    EXPECT_EQ(w.Grid()->Model()->RawValue(0, 1).toString(), admin.UserName);
    EXPECT_EQ(w.Grid()->Model()->RawValue(0, 3).toString(), QStringLiteral("登录"));

    auto *users = child<QComboBox>(&w, "cmbUser");
    kinds->setCurrentIndex(0);
    users->setCurrentIndex(users->findData(admin.UserId));
    w.Query();
    EXPECT_EQ(gridRows(w.Grid()).size(), 2) << "the login and the setting; the password was set before anyone logged in";
    for (int row = 0; row < w.Grid()->RowCount(); ++row)
        EXPECT_EQ(w.Grid()->Model()->RawValue(row, 1).toString(), admin.UserName);

    child<QDateEdit>(&w, "dtLock")->setDate(QDate(2026, 6, 30));
    child<QPushButton>(&w, "btnSaveLock")->click();
    EXPECT_EQ(takeMessages(), QStringList({QStringLiteral("info:账期已锁定至 2026-06-30。")}));
    EXPECT_EQ(OperationLogDao().LockDate(), QDate(2026, 6, 30));
    users->setCurrentIndex(0);
    w.Query();
    EXPECT_EQ(w.Grid()->RowCount(), all + 1);
    EXPECT_TRUE(w.Grid()->Model()->RawValue(0, 6).toString().contains(QStringLiteral("账期锁定至:  → 2026-06-30")))
        << w.Grid()->Model()->RawValue(0, 6).toString().toStdString();
}

LUMORA_ENGINES(OperationLogWindowTest);

} // namespace

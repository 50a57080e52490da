/*
 * Tests the operation log window, once for each database engine the fixture is instantiated for.
 * The fixture clears the log's actor before the books are made and again at teardown, so entries
 * written while setting up carry no user and an actor from one test does not reach the next. One
 * test lists the log, narrows it by kind and by user, and sets and lifts the lock date, which the
 * log records as a settings change. The other opens the record a line names, shows fields in the
 * users' words with any password hidden, links a money entry and its reversal both ways, reads an
 * old line that stores raw table names, and refuses an unknown table name.
 */
#include "DBMgr.h"
#include "EmployeeDao.h"
#include "PdtStockDao.h"
#include "PdtStyleDao.h"
#include "OperationLog.h"
#include "ResultGrid.h"
#include "SysDao.h"
#include "TOperationLogFrm.h"
#include "WindowTestKit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QMap>
#include <QTableWidget>
#include <QDateEdit>
#include <QDateTime>
#include <QPushButton>

namespace {
// Shares the engine-switching setup of EngineSeamTest and adds only the resetting of the log's
// actor.
class OperationLogWindowTest : public EngineSeamTest
{
protected:
    void SetUp() override
    {
        // Nobody is logged in while the books are made.
        OperationLog::SetActor(-1, QString(), QString());
        // The actor is cleared before the base setup, because the base setup makes the books, and
        // those entries must carry no user.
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
    // Clearing the actor again means the password change below is logged with no user, which is
    // why filtering by the administrator later finds two lines, not three.
    OperationLog::SetActor(-1, QString(), QString());
    SysDao sys;
    sys.SetLoginPassword(1, QStringLiteral("pw"));
    LoginInfo admin;
    // A successful login fills admin with the user's name and id, which the filters below use.
    ASSERT_EQ(sys.CheckLogin(QStringLiteral("Admin"), QStringLiteral("pw"), admin), SysDao::LoginOk);
    sys.SaveSetting(QStringLiteral("BackupKeep"), QStringLiteral("5"));

    TOperationLogFrm w;
    w.show();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("操作日志"));
    const int all = w.Grid()->RowCount();
    // At least four lines: making the books, the password, the login and the setting.
    EXPECT_GE(all, 4);  // the making of the books, the password, the login and the setting

    auto *kinds = child<QComboBox>(&w, "cmbKind");
    // The kind combo keeps each kind's text as item data, so findData finds the login entry.
    const int login = kinds->findData(QStringLiteral("登录"));
    ASSERT_GE(login, 0);
    kinds->setCurrentIndex(login);
    w.Query();
    ASSERT_EQ(w.Grid()->RowCount(), 1);
    // Column 1 holds the user name and column 3 the kind.
    EXPECT_EQ(w.Grid()->Model()->RawValue(0, 1).toString(), admin.UserName);
    EXPECT_EQ(w.Grid()->Model()->RawValue(0, 3).toString(), QStringLiteral("登录"));

    auto *users = child<QComboBox>(&w, "cmbUser");
    kinds->setCurrentIndex(0);
    // The user combo keeps each user's id as item data.
    users->setCurrentIndex(users->findData(admin.UserId));
    w.Query();
    EXPECT_EQ(gridRows(w.Grid()).size(), 2) << "the login and the setting; the password was set before anyone logged in";
    for (int row = 0; row < w.Grid()->RowCount(); ++row)
        EXPECT_EQ(w.Grid()->Model()->RawValue(row, 1).toString(), admin.UserName);

    EXPECT_FALSE(child<QCheckBox>(&w, "chkLock")->isChecked()) << "new books are not locked";
    // The date editor stays disabled until the lock box is ticked.
    EXPECT_FALSE(child<QDateEdit>(&w, "dtLock")->isEnabled());
    child<QCheckBox>(&w, "chkLock")->setChecked(true);
    child<QDateEdit>(&w, "dtLock")->setDate(QDate(2026, 6, 30));
    child<QPushButton>(&w, "btnSaveLock")->click();
    EXPECT_EQ(takeMessages(), QStringList({QStringLiteral("info:账期已锁定至 2026-06-30。")}));
    EXPECT_EQ(OperationLogDao().LockDate(), QDate(2026, 6, 30));
    users->setCurrentIndex(0);
    w.Query();
    // Saving the lock adds exactly one line; with no filters it is row 0, and its detail in column
    // 6 shows the change from no date to the new one.
    EXPECT_EQ(w.Grid()->RowCount(), all + 1);
    EXPECT_TRUE(w.Grid()->Model()->RawValue(0, 6).toString().contains(QStringLiteral("账期锁定至:  → 2026-06-30")))
        << w.Grid()->Model()->RawValue(0, 6).toString().toStdString();

    // Untick and save: the lock is lifted; the window opened again shows it so.
    child<QCheckBox>(&w, "chkLock")->setChecked(false);
    child<QPushButton>(&w, "btnSaveLock")->click();
    EXPECT_EQ(takeMessages(), QStringList({QStringLiteral("info:账期已解除锁定。")}));
    // Lifting the lock leaves an invalid date, and a newly opened window shows the box unticked.
    EXPECT_FALSE(OperationLogDao().LockDate().isValid());
    TOperationLogFrm again;
    again.show();
    EXPECT_FALSE(child<QCheckBox>(&again, "chkLock")->isChecked());
}

// 查看记录 shows the record a line names as it stands now, never a
// password; a line without a record, and a record deleted since, say so.
TEST_P(OperationLogWindowTest, OpensTheRecordALineNames)
{
    // Each step leaves a log line of a known kind: a password change, a new employee, a style
    // value added and then deleted, and a settings change.
    SysDao().SetLoginPassword(1, QStringLiteral("pw"));
    EmployeeInfo clerk;
    clerk.EmployeeName = QStringLiteral("李四");
    EmployeeDao().AddEmployee(clerk);
    PdtStyleDao styles;
    const int group = styles.AddGroup(QStringLiteral("颜色"));
    // The value is deleted as soon as it is added, so the line for the deletion names a record
    // that no longer exists.
    styles.DeleteValue(styles.AddValue(group, QStringLiteral("红")));
    SysDao().SaveSetting(QStringLiteral("BackupKeep"), QStringLiteral("5"));

    TOperationLogFrm w;
    w.show();
    takeMessages();
    // Returns the first row of the given kind; if there is none, it records a failure and returns
    // -1.
    const auto rowOf = [&](const QString &kind) {
        for (int row = 0; row < w.Grid()->RowCount(); ++row)
            if (w.Grid()->Model()->RawValue(row, 3).toString() == kind)
                return row;
        ADD_FAILURE() << kind.toStdString();
        return -1;
    };
    // Reads the label and value pairs from the record dialog's field grid; a null dialog gives an
    // empty map.
    const auto fieldsOf = [](QDialog *dialog) {
        QMap<QString, QString> fields;
        auto *grid = dialog ? dialog->findChild<QTableWidget *>(QStringLiteral("grdRecordFields")) : nullptr;
        for (int i = 0; grid && i < grid->rowCount(); ++i)
            fields.insert(grid->item(i, 0)->text(), grid->item(i, 1)->text());
        return fields;
    };

    // The line and the record's window name the record, its table and its
    // fields as the program's screens do.
    const int added = rowOf(QStringLiteral("新增员工"));
    // Column 4 names the record's table in the words the screens use.
    EXPECT_EQ(w.Grid()->Model()->RawValue(added, 4).toString(), QStringLiteral("客服"));
    QDialog *employee = w.OpenRecord(added);
    ASSERT_NE(employee, nullptr);
    EXPECT_EQ(employee->windowTitle(), QStringLiteral("客服 #%1").arg(clerk.Id));
    const QMap<QString, QString> employeeFields = fieldsOf(employee);
    EXPECT_EQ(employeeFields.value(QStringLiteral("客服名称")), QStringLiteral("李四"));
    // Raw column names must not appear among the fields.
    for (const QString &raw : {QStringLiteral("EmployeeName"), QStringLiteral("Salary"), QStringLiteral("DeleteFlg")})
        EXPECT_FALSE(employeeFields.contains(raw)) << raw.toStdString();
    employee->close();

    QDialog *login = w.OpenRecord(rowOf(QStringLiteral("修改密码")));
    ASSERT_NE(login, nullptr);
    const QMap<QString, QString> loginFields = fieldsOf(login);
    EXPECT_EQ(loginFields.value(QStringLiteral("登录名")), QStringLiteral("Admin"));
    // The password field shows the fixed secret text from OperationLogDao, not the stored
    // password.
    EXPECT_EQ(loginFields.value(QStringLiteral("密码")), OperationLogDao::RecordSecret());
    login->close();

    // Neither line opens a window; each gives a message, first for the deleted record and then for
    // the line that names no record.
    EXPECT_EQ(w.OpenRecord(rowOf(QStringLiteral("删除款式"))), nullptr);
    EXPECT_EQ(w.OpenRecord(rowOf(QStringLiteral("修改设置"))), nullptr);
    const QStringList messages = takeMessages();
    ASSERT_EQ(messages.size(), 2);
    EXPECT_TRUE(messages[0].contains(QStringLiteral("已不存在"))) << messages[0].toStdString();
    EXPECT_TRUE(messages[1].contains(QStringLiteral("没有指向"))) << messages[1].toStdString();

    // An entry and its reversal each tell the other.
    const QDate today = QDate::currentDate();
    PdtStockDao ledger;
    ledger.SaveOtherIncome(today, 19, 30, -1, -1, -1, 1, QString());
    // The new income's id is read as the largest Id in OtherIncome, which is then reversed with a
    // reason.
    const qint64 income = BaseDao().SelectBound(QStringLiteral("select max(Id) from OtherIncome"), {}).value(0).value(0).toLongLong();
    const qint64 reversal = ledger.Reverse(EntryKind::Money, income, today, QStringLiteral("记错了"), 1);
    ASSERT_GT(reversal, 0);
    w.Query();
    QDialog *original = w.OpenRecord(rowOf(QStringLiteral("收支记账")));
    ASSERT_NE(original, nullptr);
    // The original entry's "reversed" field starts with the id of the reversal entry.
    EXPECT_TRUE(fieldsOf(original).value(QStringLiteral("已冲销")).startsWith(QStringLiteral("冲销单 #%1").arg(reversal)))
        << fieldsOf(original).value(QStringLiteral("已冲销")).toStdString();
    original->close();
    const int reversalRow = rowOf(QStringLiteral("冲销"));
    EXPECT_EQ(w.Grid()->Model()->RawValue(reversalRow, 4).toString(), QStringLiteral("收支记录"));
    // The reversal's detail names the original entry by its table, in the users' words, and by its
    // id.
    EXPECT_TRUE(w.Grid()->Model()->RawValue(reversalRow, 6).toString().startsWith(QStringLiteral("冲销 收支记录 #%1").arg(income)))
        << w.Grid()->Model()->RawValue(reversalRow, 6).toString().toStdString();
    QDialog *taken = w.OpenRecord(reversalRow);
    ASSERT_NE(taken, nullptr);
    EXPECT_TRUE(fieldsOf(taken).contains(QStringLiteral("金额")));
    EXPECT_FALSE(fieldsOf(taken).contains(QStringLiteral("IncomeAmount")));
    const QString link = fieldsOf(taken).value(QStringLiteral("冲销单"));
    // The reversal's link names the original id and carries the reason given.
    EXPECT_TRUE(link.startsWith(QStringLiteral("冲销了 #%1").arg(income)) && link.contains(QStringLiteral("记错了")))
        << link.toStdString();
    taken->close();
    EXPECT_TRUE(takeMessages().isEmpty());

    // A line written before the log used the users' words reads in them too.
    BaseDao().InsertRow(QStringLiteral("OperationLog"),
                        {QStringLiteral("LoggedAt"), QStringLiteral("UserId"), QStringLiteral("UserName"),
                         QStringLiteral("Kind"), QStringLiteral("RecordTable"), QStringLiteral("RecordId"),
                         QStringLiteral("Detail")},
                        {QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")), -1, QString(),
                         QStringLiteral("旧冲销"), QStringLiteral("PdtIncRecord"), 2511,
                         QStringLiteral("冲销 PdtIncRecord #2510: 录错")});
    w.Query();
    const int old = rowOf(QStringLiteral("旧冲销"));
    // Columns 4 and 6 show the table in the users' words, while the RecordTable column keeps the
    // raw name.
    EXPECT_EQ(w.Grid()->Model()->RawValue(old, 4).toString(), QStringLiteral("进货记录"));
    EXPECT_EQ(w.Grid()->Model()->RawValue(old, 6).toString(), QStringLiteral("冲销 进货记录 #2510: 录错"));
    EXPECT_EQ(w.Grid()->Model()->RawValue(old, QStringLiteral("RecordTable")).toString(), QStringLiteral("PdtIncRecord"));
    // Record 2511 does not exist, so nothing opens, and the single message names it in the users'
    // words.
    EXPECT_EQ(w.OpenRecord(old), nullptr);
    const QStringList gone = takeMessages();
    ASSERT_EQ(gone.size(), 1);
    EXPECT_TRUE(gone[0].contains(QStringLiteral("进货记录 #2511"))) << gone[0].toStdString();

    // A table name the books do not have is refused, never put into a statement.
    EXPECT_THROW(OperationLogDao().RecordFields(QStringLiteral("Codes; drop table Codes"), 1), DbError);
}

// Instantiates both tests for each database engine.
LUMORA_ENGINES(OperationLogWindowTest);

} // namespace

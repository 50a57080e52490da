/*
 * Checks the trail the books keep of their changes. Each DbTransaction carrying an Operation adds
 * one OperationLog row, and so does a bare change made through BaseDao on the books' connection;
 * work that rolls back, is refused or fails adds none. Each row is stamped with the actor last set
 * by OperationLog::SetActor. Each test takes a mark with lastLogId before acting and compares only
 * the rows logRows returns after it, since new books already hold rows of their own. Later tests
 * cover keeping secrets out of details, logins, the period lock, listing the log and opening books
 * of schema version 3.
 */
#include "BaseDao.h"
#include "DbConnector.h"
#include "DbTransaction.h"
#include "OperationLog.h"
#include "Schema.h"
#include "SysDao.h"
#include "TestDatabase.h"

#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace {

using Engine = SqlDialect::Engine;

// Parameterised by engine. Every test starts from the same known actor, so logged rows can be
// checked against id 7 and that actor's name and computer.
class OperationLogTest : public ::testing::TestWithParam<Engine>
{
protected:
    void SetUp() override { OperationLog::SetActor(7, QStringLiteral("小王"), QStringLiteral("前台电脑")); }
    // Resets to no actor (id -1, empty texts) so one test's actor cannot leak into the next test's
    // rows.
    void TearDown() override { OperationLog::SetActor(-1, QString(), QString()); }
};

// One OperationLog row as logRows reads it. LoggedAt is left out because it is only checked to be
// non-empty.
struct LogRow
{
    int userId;
    QString userName;
    QString computer;
    QString kind;
    QString table;
    // Id of the row the operation names. The settings and unknown-login cases expect -1 here.
    qint64 recordId;
    QString detail;
};

// The newest log row's Id: rows after it are the test's own (new books
// already log their making).
qint64 lastLogId(QSqlDatabase db)
{
    DbRows q = BaseDao(db).Select(QStringLiteral("select max(Id) from OperationLog"));
    // On an empty log max() gives null, which reads as 0, so every row then counts as after the
    // mark.
    return q.next() ? q.value(0).toLongLong() : 0;
}

// Returns the rows with an Id above `after`, in Id order, which is the order they were written.
// The mark is formatted into the text because it is a number the test read itself.
QList<LogRow> logRows(QSqlDatabase db, qint64 after)
{
    BaseDao dao(db);
    QList<LogRow> rows;
    DbRows q = dao.Select(QStringLiteral("select UserId, UserName, Computer, Kind, RecordTable, RecordId, Detail, "
                                         "LoggedAt from OperationLog where Id > %1 order by Id").arg(after));
    while (q.next()) {
        // Every row must carry a LoggedAt stamp. Checking it here gives every test that check.
        EXPECT_FALSE(q.value(7).toString().isEmpty());
        rows << LogRow{q.value(0).toInt(),    q.value(1).toString(),     q.value(2).toString(),
                       q.value(3).toString(), q.value(4).toString(),     q.value(5).toLongLong(),
                       q.value(6).toString()};
    }
    return rows;
}

qint64 codesCount(QSqlDatabase db)
{
    DbRows q = BaseDao(db).Select(QStringLiteral("select count(*) from Codes"));
    // A failed read gives -1, which can never equal a real count.
    return q.next() ? q.value(0).toLongLong() : -1;
}

void insertCode(QSqlDatabase db, const QString &code)
{
    // Code doubles as ShortName. Outside a named operation this bare insert is logged as an
    // operation of its own, as the third test shows.
    BaseDao(db).InsertRow(QStringLiteral("Codes"), {QStringLiteral("Code"), QStringLiteral("ShortName")}, {code, code});
}

TEST_P(OperationLogTest, EachOperationWritesOneRowWithTheActorAndTheRowItInserted)
{
    LUMORA_SKIP_WITHOUT_ENGINE(GetParam());
    TestDatabase tdb(GetParam());
    const qint64 mark = lastLogId(tdb.db());
    const QSqlDatabase db = tdb.db();
    qint64 lastId = -1;
    {
        // Both inserts belong to one named operation, so they must yield one log row, not two.
        DbTransaction tx(db, Operation{QStringLiteral("新增代码"), QStringLiteral("Codes")});
        insertCode(db, QStringLiteral("X1"));
        insertCode(db, QStringLiteral("X2"));
        tx.Commit();
    }
    {
        // min(Id) is the first row the operation inserted, which the log row must name. max(Id)
        // only proves that the inserts happened.
        DbRows q = BaseDao(db).Select(QStringLiteral("select min(Id), max(Id) from Codes where Code in ('X1', 'X2')"));
        ASSERT_TRUE(q.next());
        lastId = q.value(1).toLongLong();
        const QList<LogRow> rows = logRows(db, mark);
        ASSERT_EQ(rows.size(), 1) << "one row per operation, not per statement";
        EXPECT_EQ(rows[0].userId, 7);
        EXPECT_EQ(rows[0].userName, QStringLiteral("小王"));
        EXPECT_EQ(rows[0].computer, QStringLiteral("前台电脑"));
        EXPECT_EQ(rows[0].kind, QStringLiteral("新增代码"));
        EXPECT_EQ(rows[0].table, QStringLiteral("Codes"));
        EXPECT_EQ(rows[0].recordId, q.value(0).toLongLong()) << "the first row the operation inserted";
    }
    EXPECT_GT(lastId, 0);
}

TEST_P(OperationLogTest, AnOperationThatRollsBackLeavesNoRow)
{
    LUMORA_SKIP_WITHOUT_ENGINE(GetParam());
    TestDatabase tdb(GetParam());
    const qint64 mark = lastLogId(tdb.db());
    const QSqlDatabase db = tdb.db();
    const qint64 codes = codesCount(db);
    {
        // Destroyed without Commit: the insert and its log row are both rolled back.
        DbTransaction tx(db, Operation{QStringLiteral("新增代码"), QStringLiteral("Codes")});
        insertCode(db, QStringLiteral("X1"));
    }
    // A batch whose joined operation fails: nothing of either is kept.
    {
        DbTransaction outer(db, Operation{QStringLiteral("批量"), QStringLiteral("Codes")});
        insertCode(db, QStringLiteral("X2"));
        {
            // The inner operation joins the outer one. Because it is left uncommitted, the batch
            // is spoiled: the outer Commit throws and X2 and X3 both go.
            DbTransaction inner(db, Operation{QStringLiteral("新增代码"), QStringLiteral("Codes")});
            insertCode(db, QStringLiteral("X3"));
        }
        EXPECT_THROW(outer.Commit(), DbError);
    }
    // Neither the single rollback nor the failed batch kept a code or a log row.
    EXPECT_EQ(codesCount(db), codes);
    EXPECT_TRUE(logRows(db, mark).isEmpty());

    // A batch that succeeds logs each of its operations once.
    {
        DbTransaction outer(db, Operation{QStringLiteral("批量"), QStringLiteral("Codes")});
        insertCode(db, QStringLiteral("X4"));
        // Opened and committed inside the outer one, so each operation logs once and the outer
        // one's row comes first.
        DbTransaction inner(db, Operation{QStringLiteral("新增代码"), QStringLiteral("Codes")});
        insertCode(db, QStringLiteral("X5"));
        inner.Commit();
        outer.Commit();
    }
    const QList<LogRow> rows = logRows(db, mark);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].kind, QStringLiteral("批量"));
    EXPECT_EQ(rows[1].kind, QStringLiteral("新增代码"));
    // X4 was inserted before X5, so the outer row names the smaller Id.
    EXPECT_LT(rows[0].recordId, rows[1].recordId) << "each operation names the row it inserted itself";
}

// A change of the books made outside any named operation is still logged,
// as one operation of its own naming its table; one that fails leaves no
// row, and a change on a connection other than the books' has no trail.
TEST_P(OperationLogTest, AChangeOutsideAnyNamedOperationIsAnOperationOfItsOwn)
{
    LUMORA_SKIP_WITHOUT_ENGINE(GetParam());
    TestDatabase tdb(GetParam());
    const QSqlDatabase db = tdb.db();
    BaseDao dao(db);
    // Looks up the Id of a code. -1 when the code is absent, which is how the failed insert below
    // is proven to have left nothing.
    const auto codeId = [&](const QString &code) {
        DbRows q = dao.Select(QStringLiteral("select Id from Codes where Code = '%1'").arg(code));
        return q.next() ? q.value(0).toLongLong() : -1;
    };
    struct Case
    {
        const char *what;
        std::function<void()> change;
        QString kind;
        QString code; // the Codes row whose Id the row names; empty: none known
    };
    // Cases run in order and depend on each other: the update and UpdateByKeyId need A1, and the
    // delete needs A2. Each case takes its own mark, so it sees only its own row.
    const Case cases[] = {
        {"InsertRow", [&] { insertCode(db, QStringLiteral("A1")); }, QStringLiteral("新增记录"), QStringLiteral("A1")},
        {"InsertRowReturningId",
         [&] {
             dao.InsertRowReturningId(QStringLiteral("Codes"), {QStringLiteral("Code")}, {QStringLiteral("A2")});
         },
         QStringLiteral("新增记录"), QStringLiteral("A2")},
        {"ExecSql update", [&] { dao.ExecSql(QStringLiteral("update Codes set ShortName = 'b' where Code = 'A1'")); },
         QStringLiteral("修改记录"), QString()},
        {"ExecBound delete", [&] { dao.ExecBound(QStringLiteral("delete from Codes where Code = ?"), {QStringLiteral("A2")}); },
         QStringLiteral("删除记录"), QString()},
        {"UpdateByKeyId",
         [&] {
             dao.UpdateByKeyId(QStringLiteral("Codes"), {QStringLiteral("FullName")}, {QStringLiteral("c")},
                               QStringLiteral("Id"), codeId(QStringLiteral("A1")));
         },
         QStringLiteral("修改记录"), QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const qint64 mark = lastLogId(db);
        c.change();
        const QList<LogRow> rows = logRows(db, mark);
        // One row per bare statement, with a generic kind for insert, update or delete, and the
        // table it touched.
        ASSERT_EQ(rows.size(), 1);
        EXPECT_EQ(rows[0].kind, c.kind);
        EXPECT_EQ(rows[0].table, QStringLiteral("Codes"));
        EXPECT_EQ(rows[0].userName, QStringLiteral("小王"));
        // Only the inserts have a known record to compare. The update and delete cases skip the
        // record id.
        if (!c.code.isEmpty()) {
            EXPECT_EQ(rows[0].recordId, codeId(c.code));
        }
    }

    // Reads write nothing; a change that fails leaves no row and no change.
    qint64 mark = lastLogId(db);
    // A read must write no log row.
    dao.Select(QStringLiteral("select count(*) from Codes")).next();
    // A statement the engine rejects leaves no log row.
    EXPECT_THROW(dao.ExecSql(QStringLiteral("update Codes set NoSuchColumn = 1")), DbError);
    // The hook sees each statement's text and throws for the insert as a write error would. The
    // log row written for it must roll back with it.
    BaseDao::SetStatementHook([](const QString &sql) {
        if (sql.startsWith(QStringLiteral("insert into Codes")))
            throw DbError(QStringLiteral("disk I/O error"), sql);
    });
    EXPECT_THROW(insertCode(db, QStringLiteral("A3")), DbError);
    // Cleared at once. The hook is set on the class rather than on this dao, so it would also
    // break the later inserts.
    BaseDao::SetStatementHook({});
    EXPECT_EQ(codeId(QStringLiteral("A3")), -1);
    EXPECT_TRUE(logRows(db, mark).isEmpty());

    // Inside a named operation the change is that operation's, not one more.
    {
        // Inside a named operation the bare update adds no row of its own. The single row carries
        // the operation's kind.
        DbTransaction tx(db, Operation{QStringLiteral("改名"), QStringLiteral("Codes")});
        dao.ExecSql(QStringLiteral("update Codes set ShortName = 'd' where Code = 'A1'"));
        tx.Commit();
    }
    const QList<LogRow> named = logRows(db, mark);
    ASSERT_EQ(named.size(), 1);
    EXPECT_EQ(named[0].kind, QStringLiteral("改名"));

    // Another connection than the books' (a scratch list) has no trail.
    TestDatabase scratch(GetParam(), false);
    // Mark and read go to the scratch connection's own log, so the check is about that connection
    // alone.
    mark = lastLogId(scratch.db());
    insertCode(scratch.db(), QStringLiteral("S1"));
    EXPECT_TRUE(logRows(scratch.db(), mark).isEmpty());
}

TEST_P(OperationLogTest, AnOperationWithoutANameIsRefusedBeforeItWrites)
{
    LUMORA_SKIP_WITHOUT_ENGINE(GetParam());
    TestDatabase tdb(GetParam());
    const qint64 mark = lastLogId(tdb.db());
    // An Operation with no kind makes the DbTransaction constructor throw, so no statement is run
    // and no row is written.
    EXPECT_THROW(DbTransaction(tdb.db(), Operation{}), DbError);
    EXPECT_TRUE(logRows(tdb.db(), mark).isEmpty());
}

TEST_P(OperationLogTest, UserAndSettingChangesShowBeforeAndAfterButNeverASecret)
{
    LUMORA_SKIP_WITHOUT_ENGINE(GetParam());
    TestDatabase tdb(GetParam());
    const qint64 mark = lastLogId(tdb.db());
    const QSqlDatabase db = tdb.db();
    SysDao sys(db);
    AdminInfo admin;
    admin.UserName = QStringLiteral("老板");
    admin.LoginName = QStringLiteral("boss");
    admin.LoginPass = QStringLiteral("Geheim-123");
    // The expected rows below read admin.AdminId and admin.LoginUserId after this call, and
    // SetLoginPassword uses the latter.
    sys.AddAdmin(admin);
    AdminInfo changed = admin;
    changed.LoginName = QStringLiteral("laoban");
    changed.LoginPass = QStringLiteral("Neu-456");
    // Changes the login name and the password. The detail must show the old and new name, but for
    // the password only that it changed.
    sys.UpdateAdmin(changed);
    sys.SetLoginPassword(admin.LoginUserId, QStringLiteral("Dritte-789"));
    SendMailInfo mail = sys.LoadMailSettings();
    mail.MailPass = QStringLiteral("MailGeheim");
    sys.SaveMailSettings(mail);
    // The first save of the key has no old value, hence the expected "BackupKeep: " followed by an
    // empty old value and " → 12", with two spaces.
    sys.SaveSetting(QStringLiteral("BackupKeep"), QStringLiteral("12"));
    sys.SaveSetting(QStringLiteral("BackupKeep"), QStringLiteral("30"));
    // Saved again unchanged: the row still says which settings.
    sys.SaveMailSettings(sys.LoadMailSettings());

    // The stored password forms are collected so that no detail can contain them either.
    QStringList hashes;
    {
        DbRows q = BaseDao(db).Select(QStringLiteral("select LoginPass from LoginUser"));
        while (q.next())
            hashes << q.value(0).toString();
    }
    const QList<LogRow> rows = logRows(db, mark);
    // Seven calls, seven rows: each SysDao call is one operation.
    ASSERT_EQ(rows.size(), 7);
    struct Expect
    {
        QString kind;
        QString table;
        qint64 record;
        QStringList detailHas;
    };
    // A record of -1 means settings rows name no row.
    const Expect expected[] = {
        {QStringLiteral("新增管理员"), QStringLiteral("AdminUser"), admin.AdminId, {QStringLiteral("boss")}},
        {QStringLiteral("修改管理员"), QStringLiteral("AdminUser"), admin.AdminId,
         {QStringLiteral("登录名: boss → laoban"), QStringLiteral("密码: 已修改")}},
        {QStringLiteral("修改密码"), QStringLiteral("LoginUser"), admin.LoginUserId, {QStringLiteral("密码: 已修改")}},
        {QStringLiteral("修改设置"), QStringLiteral("SysSetting"), -1, {QStringLiteral("邮箱密码: 已修改")}},
        {QStringLiteral("修改设置"), QStringLiteral("SysSetting"), -1, {QStringLiteral("BackupKeep:  → 12")}},
        {QStringLiteral("修改设置"), QStringLiteral("SysSetting"), -1, {QStringLiteral("BackupKeep: 12 → 30")}},
        {QStringLiteral("修改设置"), QStringLiteral("SysSetting"), -1,
         {QStringLiteral("未改动"), QStringLiteral("发送服务器"), QStringLiteral("邮箱密码")}},
    };
    for (int i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(expected[i].kind.toStdString());
        EXPECT_EQ(rows[i].kind, expected[i].kind);
        EXPECT_EQ(rows[i].table, expected[i].table);
        EXPECT_EQ(rows[i].recordId, expected[i].record);
        for (const QString &part : expected[i].detailHas)
            EXPECT_TRUE(rows[i].detail.contains(part)) << rows[i].detail.toStdString();
        // None of the plain passwords typed above may appear in any row.
        for (const QString &secret : {QStringLiteral("Geheim-123"), QStringLiteral("Neu-456"), QStringLiteral("Dritte-789"),
                                      QStringLiteral("MailGeheim")})
            EXPECT_FALSE(rows[i].detail.contains(secret)) << rows[i].detail.toStdString();
        // Empty forms are skipped, since an empty string is contained in every text.
        for (const QString &hash : hashes)
            EXPECT_FALSE(!hash.isEmpty() && rows[i].detail.contains(hash)) << rows[i].detail.toStdString();
    }
}

TEST_P(OperationLogTest, LoginsAndFailedLoginsAreLoggedAndALoginNamesTheActor)
{
    LUMORA_SKIP_WITHOUT_ENGINE(GetParam());
    TestDatabase tdb(GetParam());
    const qint64 mark = lastLogId(tdb.db());
    const QSqlDatabase db = tdb.db();
    SysDao sys(db);
    // Gives login 1 a known password. This write is logged too, which is why three login attempts
    // yield four rows.
    sys.SetLoginPassword(1, QStringLiteral("pw"));
    // No actor, as before anyone has signed in.
    OperationLog::SetActor(-1, QString(), QString());
    LoginInfo info;
    EXPECT_EQ(sys.CheckLogin(QStringLiteral("Admin"), QStringLiteral("falsch"), info), SysDao::LoginWrongPassword);
    EXPECT_EQ(sys.CheckLogin(QStringLiteral("niemand"), QStringLiteral("pw"), info), SysDao::LoginNoSuchUser);
    ASSERT_EQ(sys.CheckLogin(QStringLiteral("Admin"), QStringLiteral("pw"), info), SysDao::LoginOk);
    const QList<LogRow> rows = logRows(db, mark);
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(rows[1].kind, QStringLiteral("登录失败"));
    // A failed login keeps the empty actor.
    EXPECT_EQ(rows[1].userId, -1);
    EXPECT_EQ(rows[1].recordId, 1) << "a known login is named, with its row";
    EXPECT_TRUE(rows[1].detail.contains(QStringLiteral("Admin")));
    EXPECT_FALSE(rows[1].detail.contains(QStringLiteral("falsch")));
    // A name no login has may be a password typed into the name box.
    EXPECT_EQ(rows[2].kind, QStringLiteral("登录失败"));
    EXPECT_EQ(rows[2].recordId, -1);
    // The unknown name is left out, but the row still says something.
    EXPECT_FALSE(rows[2].detail.contains(QStringLiteral("niemand"))) << rows[2].detail.toStdString();
    EXPECT_FALSE(rows[2].detail.isEmpty());
    // The password tried is in no row, failed or not.
    for (const LogRow &row : rows)
        EXPECT_FALSE(row.detail.contains(QStringLiteral("pw"))) << row.detail.toStdString();
    EXPECT_EQ(rows[3].kind, QStringLiteral("登录"));
    EXPECT_EQ(rows[3].userId, info.UserId);
    EXPECT_EQ(rows[3].userName, info.UserName);
    EXPECT_EQ(rows[3].recordId, info.LoginUserId);
    EXPECT_FALSE(rows[3].computer.isEmpty());
    // A successful login makes its user the actor of the operations that follow.
    EXPECT_EQ(OperationLog::ActorId(), info.UserId);
}

// The first login on new books stores the delivered empty password as a
// hash: the log tells it apart from a change of the password.
TEST_P(OperationLogTest, StoringTheOldFormOfAPasswordAsAHashIsNotLoggedAsAChange)
{
    LUMORA_SKIP_WITHOUT_ENGINE(GetParam());
    TestDatabase tdb(GetParam());
    const qint64 mark = lastLogId(tdb.db());
    OperationLog::SetActor(-1, QString(), QString());
    LoginInfo info;
    // An empty password on Admin is the first login on new books. It rewrites the stored form as a
    // hash and logs that under its own kind, before the login row.
    ASSERT_EQ(SysDao(tdb.db()).CheckLogin(QStringLiteral("Admin"), QString(), info), SysDao::LoginOk);
    const QList<LogRow> rows = logRows(tdb.db(), mark);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].kind, QStringLiteral("密码改存为散列"));
    EXPECT_EQ(rows[0].table, QStringLiteral("LoginUser"));
    EXPECT_EQ(rows[0].recordId, info.LoginUserId);
    EXPECT_TRUE(rows[0].detail.contains(QStringLiteral("Admin"))) << rows[0].detail.toStdString();
    EXPECT_EQ(rows[1].kind, QStringLiteral("登录"));
}

TEST_P(OperationLogTest, AnEntryOnOrBeforeTheLockIsRefusedAndTheOverrideIsLogged)
{
    LUMORA_SKIP_WITHOUT_ENGINE(GetParam());
    TestDatabase tdb(GetParam());
    const qint64 mark = lastLogId(tdb.db());
    const QSqlDatabase db = tdb.db();
    const QDate lock(2026, 3, 31);
    // Saving the lock is itself logged. That is why `logged` is counted after it and serves as the
    // baseline.
    OperationLogDao(db).SaveLockDate(lock);
    ASSERT_EQ(OperationLogDao(db).LockDate(), lock);
    const qint64 codes = codesCount(db);
    const qint64 logged = logRows(db, mark).size();

    struct Case
    {
        QDate date;
        bool override;
        bool refused;
    };
    // Forty days before the lock and the lock day itself are refused. The day after passes. The
    // lock day also passes when LockOverride confirms it.
    const Case cases[] = {
        {lock.addDays(-40), false, true},
        {lock, false, true},
        {lock.addDays(1), false, false},
        {lock, true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.date.toString(Qt::ISODate).toStdString() + (c.override ? " override" : ""));
        Operation op{QStringLiteral("记账"), QStringLiteral("Codes")};
        op.BookedOn = c.date;
        op.LockOverride = c.override;
        const qint64 before = codesCount(db);
        // Wherever the refusal is thrown, the code count after the catch must show that the insert
        // did not stay.
        try {
            DbTransaction tx(db, op);
            insertCode(db, QStringLiteral("L"));
            tx.Commit();
            EXPECT_FALSE(c.refused);
        } catch (const PeriodLockedError &e) {
            EXPECT_TRUE(c.refused);
            EXPECT_EQ(e.Message(), QStringLiteral("该日期在账期锁定日 2026-03-31 之前或当天,不能记账"));
        }
        // Each case adds one code if accepted and none if refused.
        EXPECT_EQ(codesCount(db), before + (c.refused ? 0 : 1));
    }
    // Two of the four cases are accepted, so there are two more codes and two more log rows.
    EXPECT_EQ(codesCount(db), codes + 2);
    const QList<LogRow> rows = logRows(db, mark);
    ASSERT_EQ(rows.size(), logged + 2);
    // The plain entry after the lock says nothing of the lock. The overridden entry records that
    // it was confirmed.
    EXPECT_FALSE(rows[rows.size() - 2].detail.contains(QStringLiteral("锁定")));
    EXPECT_TRUE(rows.last().detail.contains(QStringLiteral("账期锁定日 2026-03-31 之前或当天记账(已确认)")))
        << rows.last().detail.toStdString();

    // Lifting the lock opens the period again.
    OperationLogDao(db).SaveLockDate(QDate());
    // An invalid date means no lock, so even the day refused above is open again.
    EXPECT_FALSE(OperationLogDao(db).LockDate().isValid());
    EXPECT_NO_THROW(OperationLogDao(db).CheckOpen(lock.addDays(-40)));
}

TEST_P(OperationLogTest, TheLogListsAPeriodByUserAndKind)
{
    LUMORA_SKIP_WITHOUT_ENGINE(GetParam());
    TestDatabase tdb(GetParam());
    const QSqlDatabase db = tdb.db();
    OperationLogDao dao(db);
    // Counts the rows of the DAO's own Query for a period, user and kind. Going by the calls
    // below, user -1 and an empty kind set no filter.
    auto count = [&](const QDate &begin, const QDate &end, int user, const QString &kind) {
        DbRows q = dao.Select(dao.Query(begin, end, user, kind));
        int n = 0;
        while (q.next())
            ++n;
        return n;
    };
    const QDate today = QDate::currentDate();
    // Rows already logged today, such as the making of the books, are counted first so the new
    // total is compared by difference.
    const int before = count(today.addDays(-1), today.addDays(1), -1, QString());
    for (const auto &[id, kind] : {qMakePair(70, QStringLiteral("销售")), qMakePair(80, QStringLiteral("销售")),
                                   qMakePair(70, QStringLiteral("进货"))}) {
        // Each operation runs as its own actor so the user filter has rows to tell apart: user 70
        // logs two, user 80 one.
        OperationLog::SetActor(id, QStringLiteral("用户%1").arg(id), QStringLiteral("pc"));
        DbTransaction tx(db, Operation{kind, QStringLiteral("Codes")});
        insertCode(db, kind);
        tx.Commit();
    }
    EXPECT_EQ(count(today.addDays(-1), today.addDays(1), -1, QString()), before + 3);
    EXPECT_EQ(count(today.addDays(-1), today.addDays(1), 70, QString()), 2);
    EXPECT_EQ(count(today.addDays(-1), today.addDays(1), -1, QStringLiteral("销售")), 2);
    EXPECT_EQ(count(today.addDays(-1), today.addDays(1), 80, QStringLiteral("进货")), 0);
    // A period from today to today still finds today's row, so both ends are inclusive.
    EXPECT_EQ(count(today, today, 80, QStringLiteral("销售")), 1);
    // A period ending two days ago finds none of today's rows.
    EXPECT_EQ(count(today.addDays(-10), today.addDays(-2), -1, QString()), 0);
}

TEST_P(OperationLogTest, BooksOfTheThirdVersionGainTheLogWhenOpened)
{
    LUMORA_SKIP_WITHOUT_ENGINE(GetParam());
    TestDatabase tdb(GetParam());
    {
        // Books of that version have no trail to write the making of the old state to.
        Operation old{QStringLiteral("旧版账套"), QString()};
        // Logged is false because this set-up drops the log table itself and must not write to it.
        old.Logged = false;
        DbTransaction tx(tdb.db(), old);
        BaseDao dao(tdb.db());
        dao.ExecSql(QStringLiteral("DROP TABLE OperationLog"));
        dao.ExecSql(QStringLiteral("DELETE FROM SchemaVersion"));
        // Leaves the books at schema version 3 with no log table.
        dao.InsertRow(QStringLiteral("SchemaVersion"), {QStringLiteral("Version")}, {3});
        tx.Commit();
    }
    // Reopening upgrades to the current version and recreates the log. The upgrade is the one row
    // it then holds, read with mark 0.
    EXPECT_EQ(tdb.versionAfterReopening(), Schema::CurrentVersion);
    const QList<LogRow> rows = logRows(tdb.db(), 0);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].kind, QStringLiteral("升级账套"));
}

// Runs every test on SQLite and on PostgreSQL, each instance named after its engine.
INSTANTIATE_TEST_SUITE_P(Engines, OperationLogTest, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         [](const auto &info) { return TestDatabase::EngineName(info.param).toStdString(); });

} // namespace

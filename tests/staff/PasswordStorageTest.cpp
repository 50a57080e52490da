/*
 * Checks how login passwords are kept in the LoginUser table on each engine. New administrator and
 * employee logins must be stored as salted hashes. A row that still holds the older enciphered
 * text, or an empty or "0" value, must let the right password in once and then be rewritten as a
 * hash. A table that refuses that rewrite must still admit a proven password. Rows are planted
 * directly with storeRaw, read back with storedPassword and exercised through the login helper
 * inherited from StaffTest.
 */
#include "PasswordHash.h"
#include "StaffFixture.h"
#include "TextCipher.h"

namespace {

class PasswordStorageTest : public StaffTest
{
protected:
    // Writes the given text verbatim into the LoginPass column of the LoginUser row with that Id,
    // without hashing, so a test can plant an older stored form.
    static void storeRaw(int loginUserId, const QString &stored)
    {
        BaseDao().UpdateByKeyId("LoginUser", {"LoginPass"}, {stored}, "Id", loginUserId);
    }
};

TEST_P(PasswordStorageTest, LoginRowsHoldSaltedHashesNeverThePassword)
{
    // Both accounts get the same password, so any difference between their stored texts must come
    // from the salt.
    const AdminInfo boss = admin("老板", "boss", QStringLiteral("same password"));
    const EmployeeInfo e = employee("小王");
    const EmployeeAuthInfo wang = employeeLogin(e, "wang", QStringLiteral("same password"), 2);
    const QString a = storedPassword(boss.LoginUserId);
    const QString b = storedPassword(wang.LoginUserId);
    for (const QString &stored : {a, b}) {
        EXPECT_TRUE(PasswordHash::IsHashed(stored)) << stored.toStdString();
        EXPECT_FALSE(stored.contains(QStringLiteral("same")));
        // Not the old reversible form either.
        EXPECT_NE(TextCipher::TryDecryptText(stored), std::optional<QString>(QStringLiteral("same password")));
    }
    EXPECT_NE(a, b);
    // The stored text splits on '$' as scheme, iterations, salt and hash, so part 2 is the salt;
    // the salts must differ, not just the whole texts.
    EXPECT_NE(a.split('$').value(2), b.split('$').value(2));
    // The hashes still verify: both logins succeed with the shared password.
    EXPECT_EQ(login("boss", "same password"), SysDao::LoginOk);
    EXPECT_EQ(login("wang", "same password"), SysDao::LoginOk);
    // Logging in leaves a hash alone.
    EXPECT_EQ(storedPassword(boss.LoginUserId), a);
}

TEST_P(PasswordStorageTest, AnOldEncipheredPasswordLogsInOnceAndIsThenStoredAsAHash)
{
    const AdminInfo boss = admin("老板", "boss", QString());
    // The last two cases store an empty password as an empty value and as "0"; both must accept
    // the empty password and be converted.
    const struct
    {
        const char *password;
        QString stored;
    } cases[] = {
        {"旧密码'%\\", TextCipher::EncryptText(QStringLiteral("旧密码'%\\"))},
        {" spaced ", TextCipher::EncryptText(QStringLiteral(" spaced "))},
        {"", QString()},
        {"", QStringLiteral("0")},
    };
    for (const auto &c : cases) {
        const QString password = QString::fromUtf8(c.password);
        // Each case plants its own old form first, so the hash written by the previous case does
        // not carry over.
        storeRaw(boss.LoginUserId, c.stored);
        // A wrong password does not touch the row.
        EXPECT_EQ(login("boss", password + 'x'), SysDao::LoginWrongPassword);
        EXPECT_EQ(storedPassword(boss.LoginUserId), c.stored);
        // For a password with surrounding blanks, the trimmed variant must be refused, because the
        // comparison keeps the blanks.
        if (!password.isEmpty() && password.trimmed() != password) {
            EXPECT_EQ(login("boss", password.trimmed()), SysDao::LoginWrongPassword);
        }
        LoginInfo info;
        // The correct password succeeds and rewrites the row as a hash that verifies for that
        // password; the second login below must leave this new hash unchanged.
        ASSERT_EQ(login("boss", password, &info), SysDao::LoginOk) << c.password;
        EXPECT_EQ(info.LoginUserId, boss.LoginUserId);
        const QString rewritten = storedPassword(boss.LoginUserId);
        EXPECT_TRUE(PasswordHash::IsHashed(rewritten)) << c.password;
        EXPECT_TRUE(PasswordHash::Verify(password, rewritten));
        EXPECT_EQ(login("boss", password), SysDao::LoginOk);
        EXPECT_EQ(storedPassword(boss.LoginUserId), rewritten);
    }
    // Digits that do not decipher admit nobody, the empty password neither.
    storeRaw(boss.LoginUserId, QStringLiteral("12"));
    EXPECT_EQ(login("boss", "12"), SysDao::LoginWrongPassword);
    storeRaw(boss.LoginUserId, QStringLiteral("999999999999999999999999"));
    EXPECT_EQ(login("boss", ""), SysDao::LoginWrongPassword);
}

TEST_P(PasswordStorageTest, TheDeliveredAdministratorGetsAHashAtHisFirstLogin)
{
    // Account 1, named Admin, starts with an empty stored value and logs in with the empty
    // password, which converts the row to a hash.
    EXPECT_EQ(storedPassword(1), QString());
    LoginInfo info;
    ASSERT_EQ(login("Admin", "", &info), SysDao::LoginOk);
    EXPECT_EQ(info.LoginUserId, 1);
    EXPECT_TRUE(PasswordHash::IsHashed(storedPassword(1)));
    EXPECT_EQ(login("Admin", ""), SysDao::LoginOk);
    // A single blank is not the empty password, and once SetLoginPassword replaces the password
    // the empty one stops working.
    EXPECT_EQ(login("Admin", " "), SysDao::LoginWrongPassword);
    SysDao().SetLoginPassword(1, QStringLiteral("new one"));
    EXPECT_EQ(login("Admin", ""), SysDao::LoginWrongPassword);
    EXPECT_EQ(login("Admin", "new one"), SysDao::LoginOk);
}

TEST_P(PasswordStorageTest, BooksThatCannotTakeTheHashStillLetAProvenPasswordIn)
{
    const AdminInfo boss = admin("老板", "boss", QString());
    const QString old = TextCipher::EncryptText(QStringLiteral("旧密码"));
    storeRaw(boss.LoginUserId, old);
    BaseDao dao;
    // A trigger that aborts every update of LoginUser makes the rewrite to a hash fail. SQLite
    // raises inside the trigger body, while PostgreSQL needs a plpgsql function that the trigger
    // calls.
    if (GetParam() == SqlDialect::Engine::SQLite) {
        dao.ExecSql("CREATE TRIGGER keep_pass BEFORE UPDATE ON LoginUser BEGIN SELECT RAISE(ABORT, 'read only'); END");
    } else {
        dao.ExecSql("CREATE FUNCTION keep_pass() RETURNS trigger LANGUAGE plpgsql AS "
                    "$$ BEGIN RAISE EXCEPTION 'read only'; END $$");
        dao.ExecSql("CREATE TRIGGER keep_pass BEFORE UPDATE ON LoginUser FOR EACH ROW EXECUTE FUNCTION keep_pass()");
    }
    // The login still succeeds, and the row keeps its old enciphered text because the update was
    // refused.
    EXPECT_EQ(login("boss", "旧密码"), SysDao::LoginOk);
    EXPECT_EQ(storedPassword(boss.LoginUserId), old);
    EXPECT_EQ(login("boss", "旧密码x"), SysDao::LoginWrongPassword);
    // PostgreSQL's DROP TRIGGER needs the table name; SQLite's does not.
    dao.ExecSql("DROP TRIGGER keep_pass" + QString(GetParam() == SqlDialect::Engine::SQLite ? "" : " ON LoginUser"));
    // With the trigger gone, the next good login performs the rewrite.
    EXPECT_EQ(login("boss", "旧密码"), SysDao::LoginOk);
    EXPECT_TRUE(PasswordHash::IsHashed(storedPassword(boss.LoginUserId)));
}

// Instantiates these parameterised tests over the engines given by LUMORA_STAFF_ENGINES;
// GetParam() yields the SqlDialect engine compared above.
LUMORA_STAFF_ENGINES(PasswordStorageTest);

} // namespace

/*
 * Checks logins and keeps the key/value rows of SysSetting. CheckLogin calls checkLogin, which
 * joins LoginUser, SysUser and AuthGroup, checks the password against a hash or the old enciphered
 * form, and rewrites the old form as a hash. CheckLogin then logs the attempt and, on success,
 * sets the log's actor. Each SaveXxx builds key/value pairs for saveSettings. saveSettings reads
 * the stored values to describe the change, then upserts every pair in one logged DbTransaction.
 * Each LoadXxx reads the whole table into a hash and converts each key, falling back to a default.
 */
#include "SysDao.h"

#include "DbError.h"
#include "DbTransaction.h"
#include "PasswordHash.h"
#include "Schema.h"
#include "SqlValue.h"
#include "TextCipher.h"

#include <QDebug>
#include <QSysInfo>

namespace {
// The inner join needs the SysUser and AuthGroup rows as well, so a login whose user or group is
// missing reads as no such user. When several logins share a name, only the lowest Id is read.
const QString kCheckLogin = QStringLiteral(
    "select a.Id as LoginUserId, a.LoginPass, a.UserId, b.AuthGroupId, b.UserIdInGroup, b.UserName, "
    "c.AuthString, c.AuthGroupName from LoginUser a, SysUser b, AuthGroup c "
    "where a.LoginName = %1 and a.UserId = b.Id and b.AuthGroupId = c.Id order by a.Id");
const QString kSysUsers = QStringLiteral("select * from SysUser order by Id;");

// A password stored before hashing: empty or "0" for the empty password,
// else the enciphered digits. Digits that do not decipher admit nobody.
bool matchesOldForm(const QString &stored, const QString &password)
{
    // Digits that do not decipher give no value, so the stored password then matches no password
    // at all.
    const std::optional<QString> clear = TextCipher::TryDecryptText(stored);
    return clear && *clear == password;
}

// A login, good or failed, is an event of its own in the audit trail; books
// that cannot be written still let a proven user in.
void logLogin(QSqlDatabase db, const QString &kind, qint64 loginUserId, const QString &detail)
{
    // Only DbError is caught here; any other exception still leaves the login call.
    try {
        OperationLog::LogEvent(db, Operation{kind, QStringLiteral("LoginUser"), loginUserId, detail});
    } catch (const DbError &e) {
        qWarning().noquote() << "the login could not be logged:" << e.what();
    }
}
} // namespace

int SysDao::CheckLogin(const QString &loginName, const QString &password, LoginInfo &info)
{
    int loginUserId = -1;
    const int result = checkLogin(loginName, password, info, loginUserId);
    if (result == LoginOk) {
        // The actor is set only on LoginOk, so failed attempts leave the previous actor in place.
        OperationLog::SetActor(info.UserId, info.UserName, QSysInfo::machineHostName());
        logLogin(m_db, QStringLiteral("登录"), info.LoginUserId, QStringLiteral("登录名: %1").arg(loginName));
    } else if (result == LoginWrongPassword) {
        // checkLogin filled loginUserId before it checked the password, so a wrong password is
        // logged against that login's row.
        logLogin(m_db, QStringLiteral("登录失败"), loginUserId, QStringLiteral("登录名: %1, 密码错误").arg(loginName));
    } else {
        // A name no login has may be a password typed into the wrong box:
        // it is not kept.
        logLogin(m_db, QStringLiteral("登录失败"), -1, QStringLiteral("没有这个登录名"));
    }
    return result;
}

int SysDao::checkLogin(const QString &loginName, const QString &password, LoginInfo &info, int &loginUserId)
{
    // The name is used exactly as typed, untrimmed, and Quote doubles any quotes in it.
    DbRows q = Select(kCheckLogin.arg(SqlText::Quote(loginName)));
    if (!q.next())
        return LoginNoSuchUser;
    const QString stored = q.value(QStringLiteral("LoginPass")).toString();
    LoginInfo found;
    found.UserId = q.value(QStringLiteral("UserId")).toInt();
    found.LoginUserId = q.value(QStringLiteral("LoginUserId")).toInt();
    // The out parameter gets its value before the password check so that CheckLogin can log a
    // failure under this row.
    loginUserId = found.LoginUserId;
    found.UserName = q.value(QStringLiteral("UserName")).toString();
    found.AuthGroupId = q.value(QStringLiteral("AuthGroupId")).toInt();
    found.UserIdInGroup = q.value(QStringLiteral("UserIdInGroup")).toInt();
    found.AuthGroupName = q.value(QStringLiteral("AuthGroupName")).toString();
    found.ApplyAuthString(q.value(QStringLiteral("AuthString")).toString());
    // The result set is released here, before storePassword may write through the same connection.
    q.finish();
    if (PasswordHash::IsHashed(stored)) {
        if (!PasswordHash::Verify(password, stored))
            return LoginWrongPassword;
    } else {
        if (!matchesOldForm(stored, password))
            return LoginWrongPassword;
        // The old form can be read back: replace it by a hash at once. The
        // password is proven either way, so books that cannot be written
        // (read-only, busy) still let the user in; the next login tries again.
        try {
            // Not a change of the password: the same one, stored as a hash.
            storePassword(Operation{QStringLiteral("密码改存为散列"), QStringLiteral("LoginUser"), found.LoginUserId,
                                    QStringLiteral("登录名 %1 登录时,原来的密码改存为散列,密码未改").arg(loginName)},
                          password);
        } catch (const DbError &e) {
            qWarning().noquote() << "the password of login" << found.LoginUserId
                                 << "stays in its old form for now:" << e.what();
        }
    }
    // The caller's info is replaced only here, so on both failure results it keeps whatever it
    // held.
    info = found;
    return LoginOk;
}

QList<SysUserInfo> SysDao::GetSysUsers()
{
    QList<SysUserInfo> users;
    DbRows q = Select(kSysUsers);
    while (q.next()) {
        SysUserInfo u;
        u.Id = q.value(QStringLiteral("Id")).toInt();
        // AuthGroupId is read as text here, while UserIdInGroup is read as an int.
        u.AuthGroupId = q.value(QStringLiteral("AuthGroupId")).toString();
        u.UserIdInGroup = q.value(QStringLiteral("UserIdInGroup")).toInt();
        u.UserName = q.value(QStringLiteral("UserName")).toString();
        users << u;
    }
    return users;
}

namespace {
const QString kCodesOfList = QStringLiteral("select * from Codes where code =%1 order by Id;");
const QString kAllSettings = QStringLiteral("select SettingType, SettingValue from SysSetting order by Id;");
const QString kOneSetting = QStringLiteral("select SettingValue from SysSetting where SettingType = ?");
// WHERE 1 = 0 matches no row, so this update changes nothing but still needs the right to write;
// BooksWritable relies on that.
const QString kChangeNothing = QStringLiteral("update SysSetting set SettingValue = SettingValue where 1 = 0");
// An upsert inserts a missing key or replaces its value. It needs a unique constraint or index on
// SettingType in both engines.
const QString kSaveSetting = QStringLiteral(
    "insert into SysSetting(SettingType, SettingValue) values(%1, %2) "
    "on conflict (SettingType) do update set SettingValue = excluded.SettingValue");

// A missing key falls back without a warning. A stored value that does not parse warns and then
// falls back. For example, " 12 " gives 12 once trimmed, while "1.5" gives the fallback.
int toInt(const QHash<QString, QString> &s, const QString &key, int fallback)
{
    if (!s.contains(key))
        return fallback;
    bool ok = false;
    const int v = s.value(key).trimmed().toInt(&ok);
    if (!ok)
        qWarning().noquote() << "setting" << key << "does not hold an integer:" << s.value(key);
    return ok ? v : fallback;
}

double toDouble(const QHash<QString, QString> &s, const QString &key, double fallback)
{
    if (!s.contains(key))
        return fallback;
    bool ok = false;
    const double v = s.value(key).trimmed().toDouble(&ok);
    if (!ok)
        qWarning().noquote() << "setting" << key << "does not hold a number:" << s.value(key);
    return ok ? v : fallback;
}

// The formats are tried in order and the first valid parse wins. When none parses, a warning is
// logged and the fallback is used.
QTime toTime(const QHash<QString, QString> &s, const QString &key, const QTime &fallback)
{
    if (!s.contains(key))
        return fallback;
    const QString text = s.value(key).trimmed();
    // Written as HH:mm:ss; older forms without the leading zero are read too.
    for (const char *format : {"HH:mm:ss", "H:mm:ss", "H:mm", "HH:mm"}) {
        const QTime t = QTime::fromString(text, QLatin1String(format));
        if (t.isValid())
            return t;
    }
    qWarning().noquote() << "setting" << key << "does not hold a time of day:" << text;
    return fallback;
}

bool unset(const QString &text)
{
    // Empty text and "0" both count as no mail password, when saving and when loading.
    return text.isEmpty() || text == QLatin1String("0");
}
} // namespace

QList<CodeInfo> SysDao::GetCodes(const QString &code, const QString &sql)
{
    // Only the literal "0" means "the list named by code"; any other text is run as the statement
    // itself.
    DbRows q = Select(sql == QLatin1String("0") ? kCodesOfList.arg(SqlText::Quote(code)) : sql);
    QList<CodeInfo> codes;
    while (q.next()) {
        CodeInfo c;
        c.Id = q.value(QStringLiteral("Id")).toInt();
        c.Code = q.value(QStringLiteral("Code")).toString();
        c.ShortName = q.value(QStringLiteral("ShortName")).toString();
        c.FullName = q.value(QStringLiteral("FullName")).toString();
        codes << c;
    }
    return codes;
}

void SysDao::saveSettings(const QList<QPair<QString, QString>> &settings)
{
    // One save is one decision of the user: a new mail account must never
    // end up beside the old server, so all keys are written or none.
    const QHash<QString, QString> stored = loadSettings();
    // The log names each setting as its window does.
    QStringList names, before, after, secret;
    // Each key adds its caption and its before and after values, and keys containing Pass or Pwd
    // in any case (MailPass, for one) are also listed by caption in `secret` for
    // OperationLog::Changes.
    for (const auto &[key, value] : settings) {
        names << Schema::SettingCaption(key);
        before << stored.value(key);
        after << value;
        if (key.contains(QStringLiteral("Pass"), Qt::CaseInsensitive) || key.contains(QStringLiteral("Pwd"), Qt::CaseInsensitive))
            secret << names.last();
    }
    QString changes = OperationLog::Changes(names, before, after, secret);
    // Saved again as they were: the row still says which settings.
    if (changes.isEmpty())
        changes = QStringLiteral("未改动: %1").arg(names.join(QStringLiteral(", ")));
    // The transaction carries the operation and its log text. An ExecSql that throws leaves before
    // Commit, which the header promises stores none of the keys.
    DbTransaction tx(m_db, Operation{QStringLiteral("修改设置"), QStringLiteral("SysSetting"), -1, changes});
    for (const auto &[key, value] : settings)
        ExecSql(kSaveSetting.arg(SqlText::Quote(key), SqlText::Quote(value)));
    tx.Commit();
}

QString SysDao::LoadSetting(const QString &key, const QString &fallback)
{
    // One row by its key: every save reads the marker of replaced books this way.
    const QList<QVariantList> rows = SelectBound(kOneSetting, {key});
    // A row whose value is NULL gives empty text, not the fallback; only a missing row gives the
    // fallback.
    return rows.isEmpty() ? fallback : rows.first().value(0).toString();
}

void SysDao::SaveSetting(const QString &key, const QString &value)
{
    // A single key still goes through the logged, transactional save.
    saveSettings({{key, value}});
}

bool SysDao::BooksWritable()
{
    try {
        // Never committed: the rollback leaves no log row either.
        DbTransaction tx(m_db, Operation{QStringLiteral("检查写入权限"), QStringLiteral("SysSetting")});
        ExecSql(kChangeNothing);
    } catch (const DbError &e) {
        // Only the ReadOnly kind means "not writable"; every other failure is thrown on.
        if (e.ErrorKind() == DbError::Kind::ReadOnly)
            return false;
        throw;
    }
    return true;
}

QHash<QString, QString> SysDao::loadSettings()
{
    QHash<QString, QString> settings;
    DbRows q = Select(kAllSettings);
    while (q.next())
        settings.insert(q.value(0).toString(), q.value(1).toString());
    return settings;
}

void SysDao::SavePdtDirSettings(const PdtDirInfo &info)
{
    // The -1 defaults are stored as "-1" and read back as -1.
    saveSettings({
        {QStringLiteral("PdtRootDir"), info.PdtRootDir},
        {QStringLiteral("PdtCreateFlg"), QString::number(info.PdtCreateFlg)},
        {QStringLiteral("PdtRootDirType"), QString::number(info.PdtRootDirType)},
    });
}

PdtDirInfo SysDao::LoadPdtDirSettings()
{
    const auto s = loadSettings();
    PdtDirInfo info;
    info.PdtRootDir = s.value(QStringLiteral("PdtRootDir"));
    info.PdtCreateFlg = toInt(s, QStringLiteral("PdtCreateFlg"), -1);
    info.PdtRootDirType = toInt(s, QStringLiteral("PdtRootDirType"), -1);
    return info;
}

void SysDao::SaveSalarySettings(const EmployeeSettingInfo &info)
{
    saveSettings({
        {QStringLiteral("SalaryAddType"), QString::number(info.SalaryAddType)},
        {QStringLiteral("SalaryAddRate"), SqlText::Number(info.SalaryAddRate)},
        {QStringLiteral("SalaryAddAmount"), SqlText::Number(info.SalaryAddAmount)},
    });
}

void SysDao::LoadSalarySettings(EmployeeSettingInfo &info)
{
    const auto s = loadSettings();
    info.SalaryAddType = toInt(s, QStringLiteral("SalaryAddType"), 0);
    info.SalaryAddRate = toDouble(s, QStringLiteral("SalaryAddRate"), 0);
    info.SalaryAddAmount = toDouble(s, QStringLiteral("SalaryAddAmount"), 0);
}

void SysDao::SaveWorkTimeSettings(const EmployeeSettingInfo &info)
{
    // SqlText::Time writes HH:mm:ss, which is the first format toTime tries.
    saveSettings({
        {QStringLiteral("WorkTime"), SqlText::Time(info.WorkTime)},
        {QStringLiteral("OffWorkTime"), SqlText::Time(info.OffWorkTime)},
    });
}

void SysDao::LoadWorkTimeSettings(EmployeeSettingInfo &info)
{
    const auto s = loadSettings();
    info.WorkTime = toTime(s, QStringLiteral("WorkTime"), QTime(9, 0, 0));
    info.OffWorkTime = toTime(s, QStringLiteral("OffWorkTime"), QTime(18, 0, 0));
}

void SysDao::SaveMailSettings(const SendMailInfo &info)
{
    saveSettings({
        {QStringLiteral("MailUserName"), info.MailUserName},
        {QStringLiteral("MailPass"), unset(info.MailPass) ? QString() : TextCipher::EncryptText(info.MailPass)},
        {QStringLiteral("SendServerAddr"), info.SendServerAddr},
        {QStringLiteral("SendServerPort"), QString::number(info.SendServerPort)},
        {QStringLiteral("MailAddr"), info.MailAddr},
    });
}

SendMailInfo SysDao::LoadMailSettings()
{
    const auto s = loadSettings();
    SendMailInfo info;
    info.MailAddr = s.value(QStringLiteral("MailAddr"));
    info.MailUserName = s.value(QStringLiteral("MailUserName"));
    const QString pass = s.value(QStringLiteral("MailPass"));
    // Empty or "0" reads as no password; any other stored text is deciphered.
    info.MailPass = unset(pass) ? QString() : TextCipher::DecryptText(pass);
    info.SendServerAddr = s.value(QStringLiteral("SendServerAddr"));
    // A missing or non-numeric port reads as 0.
    info.SendServerPort = toInt(s, QStringLiteral("SendServerPort"), 0);
    return info;
}


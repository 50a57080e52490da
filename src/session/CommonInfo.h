#pragma once

#include "SysUserInfo.h"
#include "TextCipher.h"

#include <QList>
#include <QString>
#include <functional>
#include <memory>

struct LoginInfo;
class ProductTree;
struct StyleInfo;

// The session object of the running program, reached through GetInstance.
// It lives until Destroy (when the login or find-database window closes).
class CommonInfo
{
public:
    static CommonInfo &GetInstance();
    static void Destroy();

    // The logged-in user; owned by the login window, null before login.
    LoginInfo *GetLoginInfo() const { return m_loginInfo; }
    void SetLoginInfo(LoginInfo *info) { m_loginInfo = info; }
    // False before login.
    bool HasPermission(int k) const;
    // True when the logged-in user belongs to the administrators' group;
    // false before login.
    bool IsAdministrator() const;

    QString DataPath;
    QString BakDataPath;
    bool IsClientInstallation = false;
    QString SharedDataFolder;
    // True from creation: the main window backs the books up on exit.
    const bool ExitBackup = true;

    const TextCipher::Key &CipherKey() const { return m_key; }

    // Every SysUser row, read on first use and kept for the run; read again
    // after this program's staff operations changed users or logins
    // (SysDao::UsersVersion moved) or after InvalidateSysUsers.
    const QList<SysUserInfo> &SysUsers();
    // Drops the cached users.
    void InvalidateSysUsers();

    // The master product tree, created at login.
    std::shared_ptr<ProductTree> ProductTreeMaster() const { return m_productTree; }
    void SetProductTreeMaster(std::shared_ptr<ProductTree> tree) { m_productTree = std::move(tree); }

    // The cached style groups, read through the loader on first request and
    // again after RebuildStyleGroups.
    using StyleGroupList = QList<std::shared_ptr<StyleInfo>>;
    void SetStyleGroupLoader(std::function<StyleGroupList()> loader);
    const StyleGroupList &StyleGroups();
    void RebuildStyleGroups() { m_styleGroupsStale = true; }

private:
    CommonInfo();

    LoginInfo *m_loginInfo = nullptr;
    TextCipher::Key m_key;
    bool m_sysUsersLoaded = false;
    quint64 m_sysUsersVersion = 0;
    QList<SysUserInfo> m_sysUsers;
    std::shared_ptr<ProductTree> m_productTree;
    std::function<StyleGroupList()> m_styleGroupLoader;
    StyleGroupList m_styleGroups;
    bool m_styleGroupsStale = true;
};

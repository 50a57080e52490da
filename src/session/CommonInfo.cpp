/*
 * Keeps the one session object in a function-local unique_ptr. GetInstance creates it on first
 * call, and Destroy deletes it so that the next GetInstance starts a fresh one. The user list and
 * the style-group list each keep their own cache with its own reload check.
 */
#include "CommonInfo.h"

#include "DeliveredRows.h"
#include "LoginInfo.h"
#include "SysDao.h"

namespace {
std::unique_ptr<CommonInfo> &instance()
{
    static std::unique_ptr<CommonInfo> p;
    return p;
}
} // namespace

CommonInfo::CommonInfo() : m_key(TextCipher::DefaultKey()) {}

CommonInfo &CommonInfo::GetInstance()
{
    if (!instance())
        instance().reset(new CommonInfo());
    return *instance();
}

void CommonInfo::Destroy()
{
    instance().reset();
}

bool CommonInfo::HasPermission(int k) const
{
    return m_loginInfo && m_loginInfo->HasPermission(k);
}

bool CommonInfo::IsAdministrator() const
{
    return m_loginInfo && m_loginInfo->AuthGroupId == DeliveredRows::AdminGroupId;
}

const QList<SysUserInfo> &CommonInfo::SysUsers()
{
    if (!m_sysUsersLoaded || m_sysUsersVersion != SysDao::UsersVersion()) {
        SysDao dao;
        m_sysUsersVersion = SysDao::UsersVersion();
        m_sysUsers = dao.GetSysUsers();
        m_sysUsersLoaded = true;
    }
    return m_sysUsers;
}

void CommonInfo::InvalidateSysUsers()
{
    m_sysUsersLoaded = false;
    m_sysUsers.clear();
}

void CommonInfo::SetStyleGroupLoader(std::function<StyleGroupList()> loader)
{
    m_styleGroupLoader = std::move(loader);
    m_styleGroupsStale = true;
}

const CommonInfo::StyleGroupList &CommonInfo::StyleGroups()
{
    if (m_styleGroupsStale) {
        // Without a loader the list is empty, and it still counts as fresh until
        // SetStyleGroupLoader or RebuildStyleGroups marks it stale.
        m_styleGroups = m_styleGroupLoader ? m_styleGroupLoader() : StyleGroupList();
        m_styleGroupsStale = false;
    }
    return m_styleGroups;
}

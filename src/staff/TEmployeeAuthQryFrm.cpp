#include "TEmployeeAuthQryFrm.h"

#include "ErrorGuard.h"
#include "FollowMinimise.h"
#include "GridLayouts.h"
#include "MessageSeam.h"
#include "PictureToolbar.h"
#include "ResultGrid.h"
#include "SysDao.h"
#include "TEmployeeAuthEditFrm.h"

#include <QShowEvent>

namespace {
constexpr int kSysUserColumn = 6;
constexpr int kLoginUserColumn = 7;
constexpr int kGridWidth = 440;
constexpr int kWindowHeight = 420;
} // namespace

TEmployeeAuthQryFrm::TEmployeeAuthQryFrm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TEmployeeAuthQryFrm"));
    setWindowTitle(QStringLiteral("客服权限维护"));
    setWindowFlag(Qt::WindowMinimizeButtonHint, true);
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    auto *toolbar = new PictureToolbar(this);
    using Art = PictureToolbar::Art;
    QAbstractButton *edit = toolbar->AddPicture(Art::Edit, QStringLiteral("修改"), QStringLiteral("tbEdit"));
    QAbstractButton *remove = toolbar->AddPicture(Art::Delete, QStringLiteral("删除"), QStringLiteral("tbDelete"));
    QAbstractButton *close = toolbar->AddPicture(Art::Close, QStringLiteral("退出"), QStringLiteral("tbClose"));

    m_grid = new ResultGrid(this);
    m_grid->setObjectName(QStringLiteral("grdLogins"));
    m_grid->resize(kGridWidth, 300);
    resize(kGridWidth + 4, kWindowHeight);
    LayoutToolbarGrid(toolbar, m_grid, this);

    m_editor = new TEmployeeAuthEditFrm(this);

    auto guarded = [this](void (TEmployeeAuthQryFrm::*action)()) {
        return [this, action] { GuardAction(this, [this, action] { (this->*action)(); }); };
    };
    connect(edit, &QAbstractButton::clicked, this, guarded(&TEmployeeAuthQryFrm::editLogin));
    connect(m_grid, &QAbstractItemView::doubleClicked, this, guarded(&TEmployeeAuthQryFrm::editLogin));
    connect(remove, &QAbstractButton::clicked, this, guarded(&TEmployeeAuthQryFrm::deleteLogin));
    connect(close, &QAbstractButton::clicked, this, &QDialog::reject);
}

void TEmployeeAuthQryFrm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Restoring a minimised window shows it again; only opening it starts afresh.
    if (!event->spontaneous())
        GuardAction(this, [this] { RefreshList(); });
}

void TEmployeeAuthQryFrm::changeEvent(QEvent *event)
{
    FollowMinimise(this, event);
    QDialog::changeEvent(event);
}

void TEmployeeAuthQryFrm::RefreshList()
{
    m_grid->Close();
    m_grid->Open(SysDao::GetEmployeeLoginListSql());
    SetGridColumns(m_grid, {QStringLiteral("客服名称"), QStringLiteral("所属权限组名称"), QStringLiteral("系统登录名称")},
                   {100, 150, 150}, 3);
    m_grid->HideColumns({3, 4, 5, 6, 7});
}

void TEmployeeAuthQryFrm::editLogin()
{
    if (m_grid->RowCount() == 0 || m_grid->CurrentRow() < 0)
        return;
    m_editor->ShowFor(m_grid);
    RefreshList();
}

void TEmployeeAuthQryFrm::deleteLogin()
{
    if (m_grid->RowCount() == 0 || m_grid->CurrentRow() < 0)
        return;
    if (!MessageSeam::Current().Question(this, QStringLiteral("确认删除此客服使用系统权限吗？"),
                                         QStringLiteral("确认删除")))
        return;
    // An employee without a login has no ids here: nothing is deleted.
    const int sysUserId = m_grid->CurrentValue(kSysUserColumn).toInt();
    const int loginUserId = m_grid->CurrentValue(kLoginUserColumn).toInt();
    SysDao dao;
    dao.DeleteEmployeeLogin(sysUserId, loginUserId);
    RefreshList();
}

/*
 * Lists every employee with his permission group and login name in the shared grid list window,
 * and hands each edit to one login dialog created with the window and reused for every row. The
 * key column 6 and column 7, both hidden, carry the two ids the delete step needs, so they depend
 * on the column order of the rows the list query returns.
 */
#include "TEmployeeAuthQryFrm.h"

#include "ResultGrid.h"
#include "SysDao.h"
#include "TEmployeeAuthEditFrm.h"

namespace {
constexpr int kSysUserColumn = 6;
constexpr int kLoginUserColumn = 7;
constexpr int kGridWidth = 440;
constexpr int kWindowHeight = 420;
constexpr int kGridHeight = 300;

GridListWindow::Texts loginTexts()
{
    GridListWindow::Texts t;
    t.caption = QStringLiteral("客服权限维护");
    t.deleteQuestion = QStringLiteral("确认删除此客服使用系统权限吗？");
    t.titles = {QStringLiteral("客服名称"), QStringLiteral("所属权限组名称"), QStringLiteral("系统登录名称")};
    t.widths = {100, 150, 150};
    t.keyColumn = kSysUserColumn;
    // Only the three titled columns are visible; columns 3 to 5 and both id columns stay hidden
    // but can still be read from the current row.
    t.hiddenColumns = {3, 4, 5, kLoginUserColumn};
    t.addPicture = false;
    t.exportPicture = false;
    return t;
}
} // namespace

TEmployeeAuthQryFrm::TEmployeeAuthQryFrm(QWidget *parent)
    : GridListWindow(parent, QStringLiteral("TEmployeeAuthQryFrm"), loginTexts(), nullptr)
{
    Grid()->setObjectName(QStringLiteral("grdLogins"));
    FinishLayout(nullptr, kGridWidth, kWindowHeight, kGridHeight);
    m_editor = new TEmployeeAuthEditFrm(this);
}

QString TEmployeeAuthQryFrm::ListSql() const
{
    return SysDao::GetEmployeeLoginListSql();
}

void TEmployeeAuthQryFrm::OpenEditor(ResultGrid *grid)
{
    m_editor->ShowFor(grid);
}

bool TEmployeeAuthQryFrm::DeleteRecord(int sysUserId)
{
    // An employee without a login has no ids here: nothing is deleted.
    SysDao dao;
    // The sys-user id comes from the key column and the login id from column 7 of the same row;
    // true reports the deletion as done.
    dao.DeleteEmployeeLogin(sysUserId, Grid()->CurrentValue(kLoginUserColumn).toInt());
    return true;
}

/*
 * Shows the employee list in the shared grid window, with TEmployeeInfoEditFrm as its add and edit
 * dialog, and decides at deletion whether the employee's login goes too. The key column is the
 * public KeyColumn constant, which the editor dialog also uses to find the edited row's Id, so
 * both must move together if the column order changes.
 */
#include "TEmployeeEditFrm.h"

#include "EmployeeDao.h"
#include "MessageSeam.h"
#include "SysDao.h"
#include "TEmployeeInfoEditFrm.h"

namespace {
constexpr int kGridWidth = 680;
constexpr int kWindowHeight = 460;

GridListWindow::Texts employeeTexts()
{
    GridListWindow::Texts t;
    t.caption = QStringLiteral("员工信息维护");
    t.deleteQuestion = QStringLiteral("确认删除此供客服信息吗？");
    t.titles = {QStringLiteral("客服名称"), QStringLiteral("电子邮箱"), QStringLiteral("MSN号"),
                QStringLiteral("QQ号"),     QStringLiteral("旺旺号"),   QStringLiteral("手机号"),
                QStringLiteral("底薪"),     QStringLiteral("备注")};
    t.widths = {100, 60, 60, 60, 60, 60, 60, 150};
    t.figureColumns = {6};
    t.keyColumn = TEmployeeEditFrm::KeyColumn;
    return t;
}
} // namespace

TEmployeeEditFrm::TEmployeeEditFrm(QWidget *parent)
    : GridListWindow(parent, QStringLiteral("TEmployeeEditFrm"), employeeTexts(), new TEmployeeInfoEditFrm)
{
    FinishLayout(nullptr, kGridWidth, kWindowHeight);
}

TEmployeeInfoEditFrm *TEmployeeEditFrm::EmployeeEditor() const
{
    return static_cast<TEmployeeInfoEditFrm *>(Editor());
}

QString TEmployeeEditFrm::ListSql() const
{
    return EmployeeDao::GetEmployeeListSql();
}

bool TEmployeeEditFrm::DeleteRecord(int id)
{
    EmployeeDao employees;
    // A negative result means no login is assigned, so the employee alone is deleted without a
    // second question; 0 or above takes the path that asks again.
    if (SysDao().FindEmployeeSysUser(id) < 0) {
        employees.DeleteEmployee(id);
        return true;
    }
    if (!MessageSeam::Current().Question(
            this, QStringLiteral("此客服已分配系统使用权限,确认删除此客服并删除此客服权限和登录信息吗？"),
            QStringLiteral("确认删除")))
        return false;
    // Returning false above leaves both the employee and the login untouched.
    employees.DeleteEmployeeAndLogin(id);
    return true;
}

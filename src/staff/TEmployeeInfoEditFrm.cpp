/*
 * Describes the eight fields of the employee dialog to GridEditorDialog and supplies its save
 * step. The save reads the boxes by index, applies the entry checks, then the name check, and only
 * then adds or updates. The row order of employeeRows must match the Text(0) to Text(7) indexes
 * used in CheckAndSave.
 */
#include "TEmployeeInfoEditFrm.h"

#include "EmployeeChecks.h"
#include "EmployeeDao.h"
#include "TEmployeeEditFrm.h"

namespace {
using Kind = GridEditorDialog::RowKind;

QList<GridEditorDialog::Row> employeeRows()
{
    return {
        {QStringLiteral("客服名称"), QStringLiteral("edtName"), Kind::Text, nullptr, {}},
        {QStringLiteral("电子邮箱"), QStringLiteral("edtEMail"), Kind::Text, InputChecks::EmailKeyFilter, {}},
        {QStringLiteral("MSN号"), QStringLiteral("edtMSN"), Kind::Text, InputChecks::EmailKeyFilter, {}},
        {QStringLiteral("QQ号"), QStringLiteral("edtQQ"), Kind::Text, InputChecks::DigitKeyFilter, {}},
        {QStringLiteral("旺旺号"), QStringLiteral("edtWangWang"), Kind::Text, nullptr, {}},
        {QStringLiteral("手机号"), QStringLiteral("edtPhone"), Kind::Text, InputChecks::DigitKeyFilter, {}},
        {QStringLiteral("底薪"), QStringLiteral("edtSalary"), Kind::Text, InputChecks::DecimalKeyFilter, {}},
        {QStringLiteral("备注"), QStringLiteral("memRem"), Kind::Memo, nullptr, {}},
    };
}
} // namespace

TEmployeeInfoEditFrm::TEmployeeInfoEditFrm(QWidget *parent)
    : GridEditorDialog(parent, QStringLiteral("TEmployeeInfoEditFrm"), employeeRows(),
                       {QStringLiteral("增加客服信息"), QStringLiteral("修改客服信息"), TEmployeeEditFrm::KeyColumn})
{
}

QString TEmployeeInfoEditFrm::CheckAndSave(int id)
{
    EmployeeInfo e;
    e.Id = id;
    e.EmployeeName = Text(0);
    e.EMail = Text(1);
    e.MSN = Text(2);
    e.QQ = Text(3);
    e.WangWang = Text(4);
    e.Phone = Text(5);
    bool isNumber = false;
    e.Salary = Text(6).toDouble(&isNumber);
    if (!isNumber)
        e.Salary = 0;
    e.Rem = Text(7);
    // The entry rules run before any database access, so a refused entry never reaches the name
    // lookup.
    const QString refusal = EmployeeChecks::CheckEmployee(e);
    if (!refusal.isEmpty())
        return refusal;
    EmployeeDao dao;
    // When adding, -1 excludes no row, so every existing employee counts; when editing, the
    // employee's own row is excluded, so keeping his own name is not a clash.
    if (dao.EmployeeNameTaken(e.EmployeeName, IsAdding() ? -1 : id))
        return EmployeeChecks::NameTaken();
    if (IsAdding())
        dao.AddEmployee(e);
    else
        dao.UpdateEmployee(e);
    // The empty string marks success, as opposed to the refusal texts returned above.
    return QString();
}

/*
 * Reads and writes the EmployeeInfo register through BaseDao's Select, InsertRowReturningId and
 * UpdateByKeyId on the connection m_db. Every write runs inside a DbTransaction that carries an
 * Operation (action text, table, row Id and, on insert, the name), and it is committed only after
 * all its statements have run. Work on the employee's login goes through a SysDao on the same
 * connection and receives the same transaction. Deletion only sets DeleteFlg to 1, and every query
 * here reads rows with DeleteFlg = 0.
 */
#include "EmployeeDao.h"

#include "DbTransaction.h"
#include "SysDao.h"

namespace {
// Nine columns in the order name, e-mail, MSN, QQ, WangWang, phone, salary, remark, Id, sorted by
// Id.
const QString kEmployeeList = QStringLiteral(
    "select a.EmployeeName, a.EMail, a.MSN, a.QQ, a.WangWang, a.Phone, a.Salary, a.Rem, a.Id "
    "from EmployeeInfo a where a.DeleteFlg = 0 order by a.Id");
const QString kEmployees =
    QStringLiteral("select Id, EmployeeName, Salary from EmployeeInfo where DeleteFlg = 0 order by Id;");

// %1 takes the name already quoted and %2 the Id to leave out; trimming the column as well matches
// stored names that carry blanks.
const QString kNameTaken =
    QStringLiteral("select count(*) from EmployeeInfo where DeleteFlg = 0 and trim(EmployeeName) = %1 and Id <> %2");

// Insert and update both write these columns, and editedValues pairs its values with them by
// position, so the two lists must keep the same order.
const QStringList kEditedFields = {
    QStringLiteral("EmployeeName"), QStringLiteral("EMail"),  QStringLiteral("MSN"),
    QStringLiteral("QQ"),           QStringLiteral("WangWang"), QStringLiteral("Phone"),
    QStringLiteral("Salary"),       QStringLiteral("Rem")};

SqlValues editedValues(const EmployeeInfo &e)
{
    return {e.EmployeeName, e.EMail, e.MSN, e.QQ, e.WangWang, e.Phone, e.Salary, e.Rem};
}
} // namespace

QString EmployeeDao::GetEmployeeListSql()
{
    return kEmployeeList;
}

QList<EmployeeInfo> EmployeeDao::GetEmployeeList()
{
    QList<EmployeeInfo> list;
    DbRows q = Select(kEmployees);
    while (q.next()) {
        EmployeeInfo e;
        e.Id = q.value(QStringLiteral("Id")).toInt();
        e.EmployeeName = q.value(QStringLiteral("EmployeeName")).toString();
        e.Salary = q.value(QStringLiteral("Salary")).toDouble();
        list << e;
    }
    return list;
}

int EmployeeDao::AddEmployee(EmployeeInfo &info)
{
    QStringList fields = kEditedFields;
    SqlValues values = editedValues(info);
    fields << QStringLiteral("EmployeeType") << QStringLiteral("DeleteFlg");
    values << info.EmployeeType << 0;
    // The Operation gets row Id -1 because the new Id is known only after the insert.
    DbTransaction tx(m_db, Operation{QStringLiteral("新增员工"), QStringLiteral("EmployeeInfo"), -1, info.EmployeeName});
    // info.Id is set only once the insert has succeeded; if it throws, the transaction is never
    // committed.
    info.Id = static_cast<int>(InsertRowReturningId(QStringLiteral("EmployeeInfo"), fields, values));
    tx.Commit();
    return info.Id;
}

void EmployeeDao::UpdateEmployee(const EmployeeInfo &info)
{
    // The login's user carries a copy of the name (the operator lists and
    // the sales records show it), so both change together.
    DbTransaction tx(m_db, Operation{QStringLiteral("修改员工"), QStringLiteral("EmployeeInfo"), info.Id});
    UpdateByKeyId(QStringLiteral("EmployeeInfo"), kEditedFields, editedValues(info), QStringLiteral("Id"), info.Id);
    // The rename runs in tx, so the employee row and the login's name are committed together or
    // not at all.
    SysDao(m_db).RenameEmployeeUser(tx, info.Id, info.EmployeeName);
    tx.Commit();
}

bool EmployeeDao::EmployeeNameTaken(const QString &name, int exceptId)
{
    // The name is trimmed before quoting, so " Li " and "Li" count as the same name; exceptId
    // keeps the record being edited from clashing with itself.
    DbRows q = Select(kNameTaken.arg(SqlText::Quote(name.trimmed()), QString::number(exceptId)));
    // An empty result and a count of 0 both give false.
    return q.next() && q.value(0).toInt() > 0;
}

void EmployeeDao::DeleteEmployee(int id)
{
    DbTransaction tx(m_db, Operation{QStringLiteral("删除员工"), QStringLiteral("EmployeeInfo"), id});
    markDeleted(id);
    tx.Commit();
}

// markDeleted opens no transaction of its own and relies on the one its caller holds.
void EmployeeDao::markDeleted(int id)
{
    UpdateByKeyId(QStringLiteral("EmployeeInfo"), {QStringLiteral("DeleteFlg")}, {1}, QStringLiteral("Id"), id);
}

bool EmployeeDao::DeleteEmployeeAndLogin(int id)
{
    DbTransaction tx(m_db, Operation{QStringLiteral("删除员工"), QStringLiteral("EmployeeInfo"), id});
    markDeleted(id);
    SysDao sys(m_db);
    // -1 means the employee has no login, and nothing but the employee row is then changed.
    const int sysUserId = sys.FindEmployeeSysUser(id);
    if (sysUserId != -1)
        sys.DeleteSysUserAndLogins(tx, sysUserId);
    tx.Commit();
    return sysUserId != -1;
}

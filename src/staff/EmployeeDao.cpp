#include "EmployeeDao.h"

#include <stdexcept>

QString EmployeeDao::GetEmployeeListSql() { throw std::logic_error("not yet"); }
QList<EmployeeInfo> EmployeeDao::GetEmployeeList() { throw std::logic_error("not yet"); }
int EmployeeDao::AddEmployee(EmployeeInfo &) { throw std::logic_error("not yet"); }
void EmployeeDao::UpdateEmployee(const EmployeeInfo &) { throw std::logic_error("not yet"); }
void EmployeeDao::DeleteEmployee(int) { throw std::logic_error("not yet"); }
bool EmployeeDao::DeleteEmployeeAndLogin(int) { throw std::logic_error("not yet"); }

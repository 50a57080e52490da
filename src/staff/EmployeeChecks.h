#pragma once

#include "StaffInfo.h"

#include <QString>

// The entry rules of the employee dialog, in the order they are checked:
// the name (not empty, blank or "0"), then the e-mail, the MSN account (an
// address as well) and the mobile number, each only when given, then the
// base salary (at least 0 and below the bound of every typed figure).
// Returns the message of the first rule the record breaks, or an empty text
// when it may be saved.
namespace EmployeeChecks {

QString CheckEmployee(const EmployeeInfo &employee);
// The refusal of a name another employee (not deleted) already has: two
// people of one name could not be told apart in the pay and attendance lists.
QString NameTaken();

} // namespace EmployeeChecks

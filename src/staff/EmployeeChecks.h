#pragma once

#include "StaffInfo.h"

#include <QString>

// The entry rules of the employee dialog, in the order they are checked:
// the name (not empty, blank or "0"), then the e-mail, the MSN account (an
// address as well) and the mobile number, each only when given. Returns the
// message of the first rule the record breaks, or an empty text when it may
// be saved.
namespace EmployeeChecks {

QString CheckEmployee(const EmployeeInfo &employee);

} // namespace EmployeeChecks

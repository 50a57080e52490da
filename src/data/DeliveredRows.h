#pragma once

class BaseDao;

// The rows every new database is delivered with: the code lists with their
// fixed ids, the built-in permission groups, the administrator "Admin" with an
// empty password, every SysSetting key with its default and the twelve
// MonthInc rows.
namespace DeliveredRows {

// Ids of the code rows that the program relies on.
namespace CodeId {
constexpr int EmployeePay = 10;
constexpr int SalaryByPdtCount = 25;
constexpr int SalaryBySellAmount = 26;
constexpr int SalaryNone = 27;
constexpr int ClientReturn = 39;
constexpr int Purchase = 40;
constexpr int Sale = 42;
constexpr int SupplierReturn = 43;
} // namespace CodeId

constexpr int AdminGroupId = 1;
constexpr int AdminGroupMarker = 71;

void Insert(BaseDao &dao);

} // namespace DeliveredRows

#pragma once

// How a statistics query groups its rows: one row per record, per day, per
// month or per year. The values are the ones the period panel reports.
enum class StatMode { PerRecord = 0, PerDay = 1, PerMonth = 2, PerYear = 3 };

#pragma once

// A small shop for the chart tests: a catalogue with a sub-category and a
// product whose code begins with a category's code, stock rows with and
// without style names, and sales of 2024 around its edges.

#include "BaseDao.h"
#include "PdtStockDao.h"

#include <QDate>

namespace ChartShop {

inline void AddProduct(BaseDao &b, const char *code, const char *parent, bool category, const QString &name)
{
    b.InsertRow("ProductDefine", {"PdtCode", "ParentCode", "SortFlg", "Pdt_Name", "Pdt_FullName"},
                {code, parent, category ? 1 : 0, name, name});
}

inline void AddStock(BaseDao &b, const QString &code, const char *style, double count, double price)
{
    b.InsertRow("PdtCount", {"PdtCode", "PdtStyleString", "PdtCount", "PdtPrice"}, {code, style, count, price});
}

inline void Book()
{
    BaseDao b;
    AddProduct(b, "P10", "P", true, "服装");
    AddProduct(b, "P1001", "P10", false, "T恤");
    AddProduct(b, "P1002", "P10", false, "袜子");
    AddProduct(b, "P10A", "P10", true, "裤装");
    AddProduct(b, "P10A01", "P10A", false, "牛仔裤");
    AddProduct(b, "P100", "P", false, "帽子");   // not below P10
    AddProduct(b, "P20", "P", false, "围巾");

    PdtStockDao ledger;
    // Sales in 2024: March 100 (T恤, 淘宝网) + 30 (帽子, 实体店) + 40 (a code
    // without a catalogue row, a source without a code row); May 60; the
    // last day of December 10; outside the year on both sides.
    ledger.SavePurchase("P1001", "", 10, 20, 0, 0, "", -1, 1, QDate(2024, 1, 2), "", {}, {});
    ledger.SavePurchase("P100", "", 10, 10, 0, 0, "", -1, 1, QDate(2024, 1, 2), "", {}, {});
    ledger.SaveSale("P1001", "", 2, 50, 0, 100, "", 1, QDate(2024, 3, 5), 1, -1, "", {}, {});
    ledger.SaveSale("P100", "", 1, 30, 0, 30, "", 1, QDate(2024, 3, 20), 3, -1, "", {}, {});
    ledger.SaveSale("X99", "", 1, 40, 0, 40, "", 1, QDate(2024, 3, 31), 99, -1, "", {}, {});
    ledger.SaveSale("P1001", "", 1, 60, 0, 60, "", 1, QDate(2024, 5, 10), 1, -1, "", {}, {});
    ledger.SaveSale("P20", "", 1, 10, 0, 10, "", 1, QDate(2024, 12, 31), 1, -1, "", {}, {});
    ledger.SaveSale("P20", "", 1, 1000, 0, 1000, "", 1, QDate(2025, 1, 1), 1, -1, "", {}, {});
    ledger.SaveSale("P20", "", 1, 2000, 0, 2000, "", 1, QDate(2023, 12, 31), 1, -1, "", {}, {});

    // The stock as it stands, written over what the ledger left: T恤 6 at 20
    // (no style groups), 袜子 -2, 牛仔裤 in three variants (one without a
    // name, one with nothing left), 帽子 7, 围巾 1.
    b.ExecSql("delete from PdtCount");
    AddStock(b, "P1001", "", 6, 20);
    AddStock(b, "P1002", "", -2, 3);
    AddStock(b, "P10A01", "1-5", 3, 80);
    AddStock(b, "P10A01", "1-6", 2, 80);
    AddStock(b, "P10A01", "2-5", 0, 80);
    AddStock(b, "P10A01", "2-6", 1, 90);
    AddStock(b, "P100", "", 7, 10);
    AddStock(b, "P20", "", 1, 5);
    b.InsertRow("PdtStyleStringMap", {"PdtStyleString", "PdtStyleStringName"}, {"1-5", "蓝色 S"});
    b.InsertRow("PdtStyleStringMap", {"PdtStyleString", "PdtStyleStringName"}, {"1-6", "蓝色 M"});
    b.InsertRow("PdtStyleStringMap", {"PdtStyleString", "PdtStyleStringName"}, {"2-5", "黑色 S"});
}

} // namespace ChartShop

#pragma once

#include <QString>

// One row of SupplierInfo. SupplierType and SupplierLevel are Ids of Codes
// rows (code lists "ComeFrom" and "SupplierLevel"). Phone is the fixed-line
// telephone, MobilePhone the mobile number.
struct SupplierInfo
{
    int Id = 0;
    QString SupplierName;
    QString Addr;
    int SupplierType = 0;
    int SupplierLevel = 0;
    QString Phone;
    QString MobilePhone;
    QString EMail;
    QString QQ;
    QString WangWang;
    QString Rem;
};

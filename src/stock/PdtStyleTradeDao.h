#pragma once

#include "BaseDao.h"

// Whether a product has been traded under a style string. Throws DbError.
class PdtStyleTradeDao : public BaseDao
{
public:
    using BaseDao::BaseDao;

    // True when any purchase, supplier return, sale or client return of the
    // product carries exactly this style string; the tables are asked in
    // that order and the first one with a record answers.
    bool HasTradeRecords(const QString &code, const QString &style);
};

#pragma once

#include "BaseDao.h"
#include "PartyInfo.h"

#include <QList>

// The client and supplier lists of the choosers, in the order the rows were
// added. Throws DbError.
class PartyListDao : public BaseDao
{
public:
    using BaseDao::BaseDao;

    QList<PartyInfo> Clients();
    QList<PartyInfo> Suppliers();

private:
    QList<PartyInfo> list(const QString &sql);
};

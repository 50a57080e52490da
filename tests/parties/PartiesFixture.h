#pragma once

#include "ClientDao.h"
#include "SupplierDao.h"
#include "WindowTestKit.h"

#include <QStringList>

// A fresh database per test on each engine and the recording message seam.
// Code Ids of the delivered lists: sources 1..5 (淘宝网, 拍拍网, 实体店,
// 朋友介绍, 其他来源), client levels 11..14, supplier levels 15..18.
class PartiesTest : public EngineSeamTest
{
protected:
    static int addClient(const QString &name, int source = 1, int level = 11, const QString &email = QString())
    {
        ClientInfo c;
        c.ClientName = name;
        c.ClientType = source;
        c.ClientLevel = level;
        c.EMail = email;
        ClientDao dao;
        return dao.AddClient(c);
    }
    static int addSupplier(const QString &name, int source = 1, int level = 15, const QString &email = QString())
    {
        SupplierInfo s;
        s.SupplierName = name;
        s.SupplierType = source;
        s.SupplierLevel = level;
        s.EMail = email;
        SupplierDao dao;
        return dao.AddSupplier(s);
    }

    // The first column of every row.
    static QStringList names(const QString &sql)
    {
        QStringList out;
        for (const QString &row : rows(sql))
            out << row.section(QLatin1Char('|'), 0, 0);
        return out;
    }
};

#pragma once

#include <QString>

// One row of ClientInfo. ClientType and ClientLevel are Ids of Codes rows
// (code lists "ComeFrom" and "ClientLevel").
struct ClientInfo
{
    int Id = 0;
    int ClientType = 0;
    QString ClientName;
    QString Phone;
    QString EMail;
    QString QQ;
    QString MSN;
    QString WangWang;
    int ClientLevel = 0;
    QString Addr;
    QString Rem;
};

#pragma once

#include <QString>
#include <QTime>

// One row of Codes, a member of a code list.
struct CodeInfo
{
    int Id = -1;
    QString Code;
    QString ShortName;
    QString FullName;
};

// Product picture folders.
struct PdtDirInfo
{
    QString PdtRootDir;
    int PdtCreateFlg = -1;
    int PdtRootDirType = -1;
};

// Commission and working hours.
struct EmployeeSettingInfo
{
    int SalaryAddType = 0;
    double SalaryAddRate = 0;
    double SalaryAddAmount = 0;
    QTime WorkTime = QTime(9, 0, 0);
    QTime OffWorkTime = QTime(18, 0, 0);
};

// The shop's outgoing mail server; MailPass in clear.
struct SendMailInfo
{
    QString MailAddr;
    QString MailUserName;
    QString MailPass;
    QString SendServerAddr;
    int SendServerPort = 0;
};

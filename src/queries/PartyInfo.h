#pragma once

#include <QMetaType>
#include <QString>

// One entry of a client or supplier chooser: the row's Id and its name.
struct PartyInfo
{
    int Id = -1;
    QString Name;
};

Q_DECLARE_METATYPE(PartyInfo)

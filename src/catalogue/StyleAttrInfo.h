#pragma once

#include <QString>

// One value of a style group (a row of AllStyle), for example one colour.
struct StyleAttrInfo
{
    int Id = -1;
    QString ItemName;

    friend bool operator==(const StyleAttrInfo &, const StyleAttrInfo &) = default;
};

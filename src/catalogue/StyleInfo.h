#pragma once

#include <QString>

// One style group of the catalogue (a row of StyleDefine), for example a
// colour. StyleCode is kept for the bindings but written empty by this program.
struct StyleInfo
{
    QString StyleCode;
    QString StyleName;
    int Id = -1;

    friend bool operator==(const StyleInfo &, const StyleInfo &) = default;
};

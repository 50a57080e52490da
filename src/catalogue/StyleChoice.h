#pragma once

#include "StyleAttrInfo.h"
#include "StyleInfo.h"

#include <QList>
#include <optional>

// One bound group of a product with the value chosen in it, or none.
struct StyleChoice
{
    StyleInfo Group;
    std::optional<StyleAttrInfo> Value;
};

// A selection: one choice per bound group, in the product's binding order.
using StyleSelection = QList<StyleChoice>;

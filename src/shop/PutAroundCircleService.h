#pragma once
// An authoring tool: lays the object's direct children out on a circle of `_radius` around it,
// in the xy plane, sorted by name. The first child stands at the top and the others follow
// clockwise (seen with x to the right and y up): child i of n stands at 90 - 360 / n * i degrees
// round the circle, and its local z angle becomes 360 / n * i (its x and y angles stay).

#include <string_view>

#include "engine/core/Component.h"

class PutAroundCircleService : public engine::Component {
public:
    float _radius = 1;

    void PutAround();

    // The order of names that people expect from a list: letters compared without regard to
    // case first, so "apple" comes before "Banana"; names differing only in case put the
    // lowercase one first.
    static bool NameLess(std::string_view a, std::string_view b);
};

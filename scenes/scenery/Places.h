#pragma once
// Landmarks built as a whole around a point and a heading: a farm with its
// house, barn, silos, fenced paddock and hay; a port quay with gantry
// cranes, container stacks and a warehouse; a quarry with gravel heaps,
// rock and a crusher shed; a sawmill; a fuel station; a truck depot; a row
// of wind turbines; a campsite; a jetty; a lighthouse; a town square. A
// part that would stand on a road, a zone or water is left out, so a place
// fits itself to the level around it.
#include "scenes/scenery/SceneryData.h"

namespace scenery {

class Dressing;

class Places {
public:
    static void place(Dressing& dressing, const SceneryFile& file);
};

}  // namespace scenery

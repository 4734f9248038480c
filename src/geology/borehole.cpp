#include "geology/borehole.h"

Borehole* bhFirstBorehole = nullptr;
Solid* slFirstSolid = nullptr;
int slSolidCount = 0;

int bhCountBoreholes(const Borehole* first) {
    int count = 0;
    for (const Borehole* b = first; b; b = b->next) ++count;
    return count;
}

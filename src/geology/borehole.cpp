/*
 * Holds the head of the global borehole list and counts records.
 */
#include "geology/borehole.h"

Borehole* bhFirstBorehole = nullptr;

int bhCountBoreholes(const Borehole* first) {
    int count = 0;
    for (const Borehole* b = first; b; b = b->next) ++count;
    return count;
}

// Boreholes: their global list.
#pragma once

#include <cstdint>

struct Borehole;

// The record through which the selected-borehole list refers to a borehole.
struct BoreholeSelection {
    Borehole* borehole;
};

struct Borehole {
    Borehole* next;
    char name[256];
    BoreholeSelection selection;
};

extern Borehole* bhFirstBorehole;

// The number of records along `next` from `first` (0 for none).
int bhCountBoreholes(const Borehole* first);

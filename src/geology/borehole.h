// Boreholes and solids: their global lists.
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

struct Solid {
    Solid* next;
    char name[31];  // up to 30 characters
};

extern Borehole* bhFirstBorehole;
extern Solid* slFirstSolid;
extern int slSolidCount;

// The number of records along `next` from `first` (0 for none).
int bhCountBoreholes(const Borehole* first);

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

struct Material;

// What selection reads of a solid: its name, whether it is shown, the point
// its icon and marker are drawn at and the material that colours the icon.
struct Solid {
    Solid* next;
    char name[31];  // up to 30 characters
    std::uint8_t visible;
    double centroid[3];
    Material* material;
};

extern Borehole* bhFirstBorehole;
extern Solid* slFirstSolid;
extern int slSolidCount;

// The number of records along `next` from `first` (0 for none).
int bhCountBoreholes(const Borehole* first);

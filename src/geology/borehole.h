// Solids: their global list. (Boreholes live in geology/boreholes/.)
#pragma once

#include <cstdint>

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

extern Solid* slFirstSolid;
extern int slSolidCount;

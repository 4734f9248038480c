// Solids: their global list. (Boreholes live in geology/boreholes/.)
#pragma once

#include <cstdint>

struct Solid {
    Solid* next;
    char name[31];  // up to 30 characters
};

extern Solid* slFirstSolid;
extern int slSolidCount;

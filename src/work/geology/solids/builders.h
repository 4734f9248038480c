// Solids built from shapes: the caps of planar polygons and TINs extruded
// to a base or filled between. Each builder writes a closed list whose
// triangles face outward and whose kind holds the free-edge count the set
// operations read.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/types.h"

struct Tin;
struct TriList;
struct Solid;

// The name typed in the creation dialogs; each dialog writes its default
// into it before it opens.
extern char solidNameBuffer[30];

// Clears the shared name buffer (a fresh start).
void spInitPrimitiveDefaults();

// ---- Caps ------------------------------------------------------------------------------------

// Appends the exact triangulation of a planar polygon of the list's
// vertices (room for n - 2 more triangles; the polygon's order is the
// side it faces), each triangle with its free-edge count. The n - 2
// triangles written, or -1 with nothing written when the polygon cannot
// be capped (an edge of no length, no area, an outline crossing itself).
int spiAppendCap(TriList* list, const std::vector<std::int32_t>& polygon);

// ---- TIN extrusion ---------------------------------------------------------------------------

// The TIN extruded to the base elevation (below when the base is under
// it): a new solid in the solid list named after the TIN with its
// material; the TIN is hidden and its vertex ids run from 0. Null when the
// TIN has no triangles, its rim cannot be capped (after a Stop message
// naming the TIN) or memory ran out.
Solid* spiExtrudeTin(Tin* tin, double base, int below);
// As spiExtrudeTin, for a TIN whose boundary has several loops: the outer
// loop's extrusion with the region of every other loop taken out.
Solid* spiExtrudeTinWithHoles(Tin* tin, double base, int below);
// The solid between the TINs, highest first: each extruded down to base and
// taken away from the running result in turn. Null (nothing made) when the
// result is empty, *failed set when an extrusion or the engine failed.
Solid* spiFillBetween(Tin* const* tins, int count, double base, bool* failed);
// Ascending insertion sort.
void spiSortDoubles(int count, double* values);

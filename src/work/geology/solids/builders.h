// Solids built from shapes: the cube, sphere and cylinder of the Solids
// menu, prisms drawn in plan view, and TINs extruded to a base or filled
// between. Each builder writes a closed list whose triangles face outward
// and whose kind holds the free-edge count the set operations read.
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

// ---- Primitives ------------------------------------------------------------------------------

// The parallelepiped with the origin corner and the three corners next to
// it, tessellated; null when the tessellation failed.
TriList* spMakeCubeTriList(const double origin[3], const double cornerA[3], const double cornerB[3],
                           const double cornerC[3]);
// The sphere and the cylinder (base centre to top centre) at a division
// index 0..3 (4, 8, 12 or 16 divisions); null when the tessellation failed.
TriList* spiMakeSphereTriList(const double centre[3], double radius, int divisionIndex);
TriList* spiMakeCylinderTriList(const double base[3], const double top[3], double radius, int divisionIndex);
// A new solid named from solidNameBuffer around a finished list; null (the
// list freed) when the record cannot be had.
Solid* spiSolidFromList(TriList* list);

// The commands: each sets *cancelled to 1 when the user cancels or no
// solid was made.
void spCreateCube(std::uint8_t* cancelled);
void spCreateSphere(std::uint8_t* cancelled);
void spCreateCylinder(std::uint8_t* cancelled);
void spCubeDialog(double centre[3], double size[3], std::uint8_t* cancelled);
void spSphereDialog(double centre[3], double* radius, std::uint8_t* cancelled);
void spCylinderDialog(double base[3], double top[3], double* radius, std::uint8_t* cancelled);

// Appends the exact triangulation of a planar polygon of the list's
// vertices (room for n - 2 more triangles; the polygon's order is the
// side it faces), each triangle with its free-edge count. The n - 2
// triangles written, or -1 with nothing written when the polygon cannot
// be capped (an edge of no length, no area, an outline crossing itself).
int spiAppendCap(TriList* list, const std::vector<std::int32_t>& polygon);

// ---- Prisms ----------------------------------------------------------------------------------

// The vertical prism over a plan polygon of n corners (x, y pairs, either
// orientation, not closed) between the two elevations; null when bottom is
// not below top, fewer than three corners are left, the outline crosses
// itself (after a Stop message) or memory ran out.
TriList* spiMakePrismTriList(const double* xy, int n, double bottom, double top);
// The Prism command: polygon input in plan view, the dialog, the solid.
void spMakeAPrism(std::uint8_t* cancelled);
void spPrismDialog(double* bottom, double* top, std::uint8_t* cancelled);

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
// The Build TIN commands Extrude TIN -> Solid and Fill Between TINs -> Solid.
void spTinToSolid(std::uint8_t* cancelled);
void spTinToSolidDialog(double* base, std::uint8_t* cancelled, int* below);
void spFillBetweenTins(std::uint8_t* cancelled);
// The solid between the TINs, highest first: each extruded down to base and
// taken away from the running result in turn. Null (nothing made) when the
// result is empty, *failed set when an extrusion or the engine failed.
Solid* spiFillBetween(Tin* const* tins, int count, double base, bool* failed);
// Ascending insertion sort.
void spiSortDoubles(int count, double* values);

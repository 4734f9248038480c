// The Solids menu's builders: the cube, sphere and cylinder and their
// dialogs, prisms drawn in plan view, the TIN to solid commands, and the
// tessellations of the shapes.
#pragma once

#include <cstdint>

#include "work/geology/solids/builders.h"

struct Solid;
struct TriList;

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

// The Build TIN commands Extrude TIN -> Solid and Fill Between TINs -> Solid.
void spTinToSolid(std::uint8_t* cancelled);
void spTinToSolidDialog(double* base, std::uint8_t* cancelled, int* below);
void spFillBetweenTins(std::uint8_t* cancelled);

// Solids: named closed triangulated surfaces, each bounding a volume of one
// material. A solid's display list is at the same time its geometry: the
// set operations, the cross sections and the material assignment of mesh
// elements read its triangles and vertices directly.
#pragma once

#include <cstdint>

struct Material;
struct TriList;

struct Solid {
    Solid* next;              // the next (older) solid of solidList
    char name[30];            // at most 29 characters; "new solid" at creation
    std::uint8_t visible;     // 1 shown
    double centroid[3];       // mean of the list's vertices: where icon, name and marker are drawn
    double volume;            // soComputeVolume of the list
    double surfaceArea;       // soComputeSurfaceArea of the list
    TriList* trilist;         // owned; null until the creator attaches one
    Material* material;       // never owned
};

// The solids, newest first, and how many there are.
extern Solid* solidList;
extern std::int32_t solidCount;

// A new solid in front of solidList: visible, "new solid", no list, the
// current material. Null after the out-of-memory report.
Solid* soNewSolid();
// Unlinks a solid of solidList, takes it out of the solid selection (its
// marker left for the caller's redraw), frees it with its list and clears
// *solid.
void soDeleteSolid(Solid** solid);
// Empties the solid selection without touching the screen (the caller
// redraws) and deletes every solid.
void soDeleteAllSolids();
// Copies a name into the record, cut to 29 characters.
void soSetSolidName(Solid* solid, const char* name);
// Attaches a finished list and sets the centroid (recomputing the list's
// bounds and normals), volume, surface area and the current material.
void soFinishSolid(Solid* solid, TriList* list);

// Heron's formula on triangle i of the list; 0 for a triangle that is
// degenerate within rounding.
double soComputeTriangleArea(const TriList* list, int i);
// The sum of soComputeTriangleArea over the list's triangles.
double soComputeSurfaceArea(const TriList* list);
// The signed enclosed volume: plan area times mean z summed over the
// triangles; positive for a closed surface facing outward, 0 for null.
double soComputeVolume(const TriList* list);

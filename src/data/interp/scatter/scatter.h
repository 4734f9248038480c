// Scatter point sets: named clouds of points with their data sets, the raw
// material of every interpolation, and the two global lists of 2D and 3D
// sets that the scatter modules work on.
#pragma once

#include <cstdint>

#include "data/mesh/tetra.h"
#include "foundation/display_style.h"
#include "data/tin/tin.h"

struct ScatterSet {
    ScatterSet* next;
    VertexList vertices;   // the points, with the set's data set lists
    TriangleList triangles;  // only while a 2D interpolation runs
    TetraList tetrahedra;    // only while a 3D interpolation runs
    char name[80];
    std::uint32_t id;       // never 0; unique within its list; files tie data sets to it
    DisplayStyle style;     // the symbol of the set's points (kind 4)
    double center[3];       // centre of the points' bounding box: where the "A" mark goes
    std::uint8_t selected;  // non-zero while the set is selected
    std::uint8_t visible;   // the set is drawn
    double defaultElevation;  // z of the points of a 2D set read without one
};

struct ScatterSetList {
    ScatterSet* first = nullptr;   // new sets go in front
    ScatterSet* active = nullptr;  // null only when the list is empty
    std::int32_t count = 0;
};

extern ScatterSetList sc2DScatterSets;
extern ScatterSetList sc3DScatterSets;
// Picks the colour and symbol of each new set; shared by both lists and
// never reset, so sets made after File New keep cycling.
extern int setCounter;

// The list of the module: 8 the 2D sets, any other module the 3D sets.
ScatterSetList* scListOfModule(int module);

// A new set first in the list, made its active set; null after the
// out-of-memory report.
ScatterSet* scNewScatteredDataSet(ScatterSetList* list);
// The bounding box of the list's active set widened by 10 % on every side;
// false (outputs untouched) when the list has no active set.
bool scGetScatterSetExtents(const ScatterSetList* list, double* xmin, double* ymin, double* zmin, double* xmax,
                            double* ymax, double* zmax);
// Recomputes the centre of the set's points; returns the set.
ScatterSet* scUpdateScatterSetExtents(ScatterSet* set);
// Unlinks and frees *set and clears the reference; a set that is not in
// the list gets a warning and nothing changes.
void scDeleteScatteredDataSet(ScatterSetList* list, ScatterSet** set);
void scDeleteSelectedScatteredDataSets(ScatterSetList* list);
ScatterSetList* scDeleteAllScatteredDataSets(ScatterSetList* list);
// The set of the list with the id, or null.
ScatterSet* scFindScatterSetById(const ScatterSetList* list, std::uint32_t id);
// A fresh id that no other set of the list has.
std::uint32_t scUniqueScatterSetId(const ScatterSetList* list, const ScatterSet* except);

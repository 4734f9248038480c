// The active data set's values on the objects: loading a step onto mesh and
// grid nodes and cells, the ranges of what is shown, and the refresh that
// follows every change of an object's active data set or time step.
#pragma once

#include <cstdint>

struct NodeList;
struct ElementList;
struct GridCell;

// What the data sets ask of the contouring and the transport model, filled
// by their connect functions (cnConnectContours, mtConnectDisplay). An
// empty entry (a test's program without them) is skipped.
struct FnRefreshHooks {
    // The data minimum and maximum last used for element contouring; left
    // as the caller set them before the first such pass.
    void (*mcGetContourDataRange)(double* maximum, double* minimum) = nullptr;
    // The MT3D option "Display Active/Inactive using ICBUND array"; ICBUND
    // decides while the transport display is not there to say otherwise.
    bool (*mtActiveByIcbund)() = nullptr;
};
extern FnRefreshHooks fnRefreshHooks;

// 1 or 0 when the 3D grid's models decide whether the cell is active
// (ICBUND or IBOUND), -1 when there is no model.
int fniModelCellActivity(const GridCell* cell);

// ---- Grid ranges over active cells ---------------------------------------------------

float fnVectorMagnitude(float x, float y, float z);
// The range of the grid's (module 7 or 10) active scalar step over its
// active part, stored in the step and widening the data set. values: the
// step of a cell-centred 3D grid when the caller has it; minimum and
// maximum: the range of a cell-centred grid when the caller knows it.
void fnUpdateGridScalarRange(const float* values, int module, const double* minimum, const double* maximum);
// The same for the active vector step's magnitudes.
void fnUpdateGridVectorRange(const float* vectors, int module);

// ---- Loading values onto the nodes ---------------------------------------------------

void noLoadNodeScalarValues(NodeList* nodes, ElementList* elements);
void noLoadNodeVectorValues(NodeList* nodes, ElementList* elements);
// The grid loaders keep the step's cell flags as what the data set shows of
// the cells (gdCellShowsScalars); the cells' own activity never changes.
void noLoad2DGridScalarValues();
void noLoad2DGridVectorValues();
void noLoad3DGridScalarValues();
void noLoad3DGridVectorValues();
// Fills result with copies of the node list's data sets that keep only the
// nodes whose mark is 0, renumbered densely in node-list order; the nodes
// themselves are shared. module 6 the 2D mesh, 9 the 3D mesh.
NodeList* noStripNodelistFunctions(NodeList* result, NodeList* nodes, int module);

// ---- Values on cross sections and iso-surfaces ---------------------------------------

// The node values interpolated at every vertex of the cross sections cut
// from the 3D mesh or grid, and the vectors at the 3D mesh iso-surfaces.
void fnMapFunctionToMeshXSections();
void fnMapFunctionToGridXSections();
void fnMapVectorFunctionToMeshIsosurfaces();

// ---- Ranges and refresh ---------------------------------------------------------------

void fnRefreshActiveFunction(bool isVector, int moduleCode);
// Group 0 contours, 1 colour fringes, 2 all objects with data. True when
// nothing contributed and the defaults (1, 0) were used. With nothing
// contributing but an active data set on the 3D grid: the range of the last
// element contouring pass (before any, that of the data set's active step),
// and false.
bool fnGetActiveScalarRange(double* maximum, double* minimum, int group);
bool fnGetActiveVectorRange(double* maximum, double* minimum);
// Module 8 or 11; true when there is no active set with data (1, 0).
bool fnGetActiveScatterRange(double* maximum, double* minimum, int moduleCode);
void fnUpdateMappedFunctionRange();
void fnExtendMappedFunctionRange(double value);
// The caller starts maximum at -1e37 and minimum at 1e37; true when a step
// lies in [t1, t2].
bool fnGetScalarRangeInTimeWindow(double* maximum, double* minimum, int moduleCode, double t1, double t2);
bool fnGetVectorRangeInTimeWindow(double* maximum, double* minimum, int moduleCode, double t1, double t2);

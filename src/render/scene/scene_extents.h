// The box of what is displayed, in world coordinates and in view space at
// once, from one walk over every object of every module; the same walk in
// the local frame of a grid for the plot axes; and framing the view on
// the scene.
//
// The walk takes what the display options draw, so hidden parts of the
// model do not widen the view. The objects enter through the steps of the
// walk's registry, in a fixed order, each filled by the interface of the
// subsystem that holds them when it is connected (app/wiring.cpp); an empty
// step takes nothing. The plot axes, between the map's drawing objects and
// the grid frame, are the core's own step.
#pragma once

#include "foundation/types.h"
#include "platform/types.h"

struct TriList;

// The world box of the displayed scene, with its first byte (1: no point
// taken yet); the same box in view space; the box in a grid's frame (it
// shares worldExtentsFirst); the centre of the world box. They keep their
// values between walks: a walk that takes no point leaves them as they were.
extern BoundingBox worldExtents;
extern BYTE worldExtentsFirst;
extern BoundingBox viewExtents;
extern BoundingBox gridFrameExtents;
extern double sceneCentre[3];

// One walk in progress: the scene walk (world and view space) or the
// grid-frame walk (the frame of the 3D grid when gridFlag is set, else
// of the 2D grid).
struct VwExtentsWalk {
    bool gridFrame = false;
    int gridFlag = 0;
    BYTE viewFirst = 1;  // the view extents' first byte of this walk
    // Only the world box is wanted: points skip the view transform.
    bool worldOnly = false;
    // The drawing objects of the map are left out of the scene walk.
    BYTE skipDrawing = 0;
};

// The steps of the walk in their order.
enum VwExtentsStep {
    VW_STEP_TINS,
    VW_STEP_SOLIDS,
    VW_STEP_CROSS_SECTIONS,
    VW_STEP_BOREHOLES,
    VW_STEP_GRID_2D,
    VW_STEP_MESH_2D,
    VW_STEP_GRID_3D,
    VW_STEP_MESH_3D,
    VW_STEP_ISO_SURFACES,
    VW_STEP_SCATTER_2D,
    VW_STEP_SCATTER_3D,
    VW_STEP_PARTICLES,
    VW_STEP_DXF,
    VW_STEP_IMAGE,  // walked in plan view only: the map image on the plane z = 0
    VW_STEP_MAP_COVERAGE,
    VW_STEP_MAP_DRAWING,
    VW_STEP_GRID_FRAME,  // after the plot axes
    VW_STEP_COUNT
};

// One step: takes its objects into the walk with vwWalkPoint, vwWalkBox,
// vwWalkTextCorners and vwWalkFramePoint, and returns whether they count as
// found (the scene is then not empty).
using VwExtentsStepFn = bool (*)(VwExtentsWalk* walk);

extern VwExtentsStepFn vwExtentsSteps[VW_STEP_COUNT];

// The step's name, for the wiring test.
const char* vwExtentsStepName(int step);

// Takes one point into a set of extents: the first point sets all six
// bounds and clears first; later points widen each axis on its own.
void vwExtendExtents(double x, double y, double z, double* xMin, double* xMax, double* yMin, double* yMax,
                     double* zMin, double* zMax, BYTE* first);
// The eight corners of the list's box as points of the scene walk.
void vwExtendExtentsByBox(const TriList* list, BYTE* viewFirst);
// The list's bmax and then its bmin, mapped into the grid's frame.
void vwExtendGridFrameExtentsByBox(const TriList* list, int gridFlag);

// One world point into the walk: into worldExtents and, through the view
// matrix, into viewExtents; in the grid-frame walk, mapped into the grid's
// frame and into gridFrameExtents.
void vwWalkPoint(VwExtentsWalk* walk, double x, double y, double z);
// A list's box into the walk: eight corners, or two in the grid-frame walk.
void vwWalkBox(VwExtentsWalk* walk, const TriList* list);
// The same for a list that may be missing: false without one.
bool vwWalkListBox(VwExtentsWalk* walk, const TriList* list);
// The four corners of a text anchored at (x, y, z) whose width, ascent and
// descent in pixels are given, laid in the plane the view shows.
void vwWalkTextCorners(VwExtentsWalk* walk, double x, double y, double z, int width, int ascent, int descent);
// A point already in the grid's frame into the grid-frame walk; nothing in
// the scene walk.
void vwWalkFramePoint(VwExtentsWalk* walk, double x, double y, double z);

// The scene walk; empty is 1 when no displayed object was found. Then
// the view's z range, the global tolerances and the scene centre follow
// the extents. Drawing objects of the map are left out when skipDrawing
// is non-zero.
void vwComputeSceneExtents(BYTE* empty, BYTE skipDrawing);
void vwGetSceneExtents(double* minimum, double* maximum);
// The world box of the same walk, without the view-space box; every
// extent, the view's z range, the tolerances and the scene centre are
// left as they were. false when no displayed object was found.
bool vwComputeWorldSceneExtents(double* minimum, double* maximum, BYTE skipDrawing);
// The grid-frame walk in the frame of the 3D grid (gridFlag set) or the
// 2D grid.
void vwComputeGridFrameExtents(BYTE* empty, int gridFlag);
void vwGetGridFrameExtents(double* minimum, double* maximum);

// Frames the view on the scene with a margin of 5 % on each side; 1 when
// the scene was empty and the view was left as it was, else 0. The
// redraw is the caller's.
int vwFrameImage();
// The diagonal of the world box of the last walk, its z divided by the
// view's z magnification; 0 before a walk took a point (or for a box of no
// finite size).
double vwSceneDiagonal();

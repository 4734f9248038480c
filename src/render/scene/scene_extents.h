// The box of what is displayed, in world coordinates and in view space at
// once, from one walk over every object of every module; the same walk in
// the local frame of a grid for the plot axes; and framing the view on
// the scene.
//
// The walk takes what the display options draw, so hidden parts of the
// model do not widen the view. Objects of other subsystems enter through
// their steps in rdHooks (render_hooks.h).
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
};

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
// The four corners of a text anchored at (x, y, z) whose width, ascent and
// descent in pixels are given, laid in the plane the view shows.
void vwWalkTextCorners(VwExtentsWalk* walk, double x, double y, double z, int width, int ascent, int descent);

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

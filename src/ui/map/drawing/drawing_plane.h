// Where a pixel of the graphics window lands in the world: on the drawing
// plane, a plane facing the viewer at the drawing depth. In plan, front and
// side view the plane is z, y or x = depth; in any other view it is
// n . p + depth = 0 with n the viewing direction.
#pragma once

// -999 means automatic: the middle of the displayed scene.
extern double mwDrawingDepth;
constexpr double mwAutomaticDepth = -999.0;

// The view-space direction (0, 0, -1) in world space, unit length.
void mwGetViewingDirection(double* n);
// The world point under the pixel on the drawing plane, and the depth used.
void mwGetWorldPointAtDepth(int sx, int sy, double* point, double* depth);
// The world point under the pixel on the plane facing the viewer through
// `through`: in plan, front and side view the pixel gives two coordinates
// and through gives the third. Moving and reshaping keep an object in its
// own plane this way, whatever the drawing depth is now.
void mwGetWorldPointOnPlaneThrough(int sx, int sy, const double* through, double* point);
// The depth through the centre of the displayed scene in the current view.
void mwComputeAutomaticDepth(double* depth);
// The Drawing Depth dialog (dialog 215).
void mwDrawingDepthDialog();

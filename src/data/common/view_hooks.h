// What the readers and the geometry of the records need of the view, which
// the render core holds: framing it on the scene after a read, the scene's
// extents and size, the view's rotation and its z magnification, and the
// ortho mode's view and controls after a 3D grid came or went. The shell's
// wiring fills daViewHooks when it connects (zuvConnectUpkeep). Without a
// view (programs of the data alone) there is nothing to frame, the scene has
// no size, and the records are seen in plan view without magnification.
#pragma once

#include "platform/types.h"

struct DaViewHooks {
    int (*vwFrameImage)() = nullptr;
    void (*vwComputeSceneExtents)(BYTE* empty, BYTE skipDrawing) = nullptr;
    double (*vwSceneDiagonal)() = nullptr;
    void (*vwRotateNormal)(double* normal) = nullptr;
    void (*vwTransformPoint)(double* point) = nullptr;
    double (*zMagnification)() = nullptr;
    void (*orEnterOrthoMode)() = nullptr;
    void (*orUpdateOrthoControls)(int reset) = nullptr;
};
extern DaViewHooks daViewHooks;

// Frames the view on the scene (render/scene/scene_extents.h): 1 when there
// was nothing to frame, the view as it was.
int daFrameImage();
// The scene walk; *empty is 1 when nothing was walked.
void daComputeSceneExtents(BYTE* empty, BYTE skipDrawing);
// The diagonal of the displayed scene's box, its height as the view
// magnifies it undone; 0 before anything framed the view.
double daSceneDiagonal();
// A normal turned into view space by the view's two angles (unchanged in
// plan view).
void daRotateNormal(double* normal);
// A world point into view space (render/view/view.h); unchanged without a
// view.
void daTransformPoint(double* point);
// The view's z magnification; 1 for none (or none set).
double daZMagnification();
// The view turned down the slice axis of the 3D grid (ui/grid/ortho); and
// the menu item, palette buttons and slice icon brought up to date (reset:
// the slice counts taken anew). Without the interfaces there is neither.
void daEnterOrthoMode();
void daUpdateOrthoControls(int reset);

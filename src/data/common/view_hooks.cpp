/*
 * Passes questions about the view to the function pointers in daViewHooks, and gives a neutral
 * answer or leaves the argument alone while an entry is null.
 */
#include "data/common/view_hooks.h"

DaViewHooks daViewHooks;

int daFrameImage() { return daViewHooks.vwFrameImage ? daViewHooks.vwFrameImage() : 1; }

// Without a hook *empty still gets an answer; empty itself may be null then.
void daComputeSceneExtents(BYTE* empty, BYTE skipDrawing) {
    if (daViewHooks.vwComputeSceneExtents)
        daViewHooks.vwComputeSceneExtents(empty, skipDrawing);
    else if (empty)
        *empty = 1;
}

double daSceneDiagonal() { return daViewHooks.vwSceneDiagonal ? daViewHooks.vwSceneDiagonal() : 0.0; }

void daRotateNormal(double* normal) {
    if (daViewHooks.vwRotateNormal) daViewHooks.vwRotateNormal(normal);
}

void daTransformPoint(double* point) {
    if (daViewHooks.vwTransformPoint) daViewHooks.vwTransformPoint(point);
}

// A magnification of 0 is answered as 1, so callers may divide by it.
double daZMagnification() {
    const double z = daViewHooks.zMagnification ? daViewHooks.zMagnification() : 1.0;
    return z != 0.0 ? z : 1.0;
}

void daEnterOrthoMode() {
    if (daViewHooks.orEnterOrthoMode) daViewHooks.orEnterOrthoMode();
}

void daUpdateOrthoControls(int reset) {
    if (daViewHooks.orUpdateOrthoControls) daViewHooks.orUpdateOrthoControls(reset);
}

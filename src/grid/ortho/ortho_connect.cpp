// The ortho mode's entries in the tables of the scene, the view, the shared
// menus and the deleters.
#include "app/shared_menus.h"
#include "files/new_project.h"
#include "grid/ortho/ortho.h"
#include "render/render_hooks.h"
#include "render/scene/scene_hooks.h"

void orConnectOrthoMode() {
    dpHooks.orDrawOrthoSlice = [] { return !orDrawOrthoSlice(1); };
    rdHooks.orBuildOrthoSlice = orBuildOrthoSlice;
    rdHooks.orGetOrthoSliceBox = [](double* minimum, double* maximum) {
        return orGetOrthoSliceExtents(&minimum[0], &minimum[1], &minimum[2], &maximum[0], &maximum[1], &maximum[2]);
    };
    rdHooks.orGetPreviousOrthoPlane = orGetPreviousSliceAxis;
    rdHooks.orSetOrthoDirection = orStepOrthoSlice;
    gsSharedMenuHooks.orEnterOrthoMode = orEnterOrthoMode;
    gsSharedMenuHooks.orUpdateOrthoControls = orUpdateOrthoControls;
    gsSharedMenuHooks.invalidateOrthoSlice = orInvalidateOrthoSlice;
    // Only the deletion of the 3D grid frees the slice through this entry.
    daDeleteHooks.orFreeOrthoSliceBuffer = [] {
        orFreeOrthoSliceBuffer();
        orForgetSliceNumbers();
    };
    daDeleteHooks.orUpdateOrthoControls = orUpdateOrthoControls;
}

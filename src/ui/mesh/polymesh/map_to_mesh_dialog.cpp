// Feature Objects > Map -> 2D Mesh: the meshing options dialog; the
// conversion itself is the mesh generator's.
#include <cstdint>

#include "toolkit/controls/dialog_loop.h"
#include "ui/mesh/polymesh/mesh_generation_ui.h"
#include "work/map/togrid/map_to_grid.h"
#include "ui/map/togrid/map_to_grid_ui.h"
#include "work/mesh/polymesh/polymesh.h"
#include "work/mesh/triangulate/mesh_triangulate.h"

namespace {

constexpr int kMapToMeshDialog = 243;
constexpr double kSmallestMergeAngle = 1.0, kLargestMergeAngle = 89.0;
constexpr int kBiasScroll = 5, kBiasEdit = 6, kAngleEdit = 7, kAngleLabel = 8, kMergeCheck = 9, kDisplayCheck = 10;

std::int8_t* myiFlag(std::uint8_t* b) { return reinterpret_cast<std::int8_t*>(b); }

// The angle matters only to the merge.
void myiEnableMergeAngle() {
    std::int8_t merge = 0;
    tkGetCheck(kMapToMeshDialog, kMergeCheck, &merge);
    tkSetControlEnabled(kMapToMeshDialog, kAngleEdit, merge != 0);
    tkSetControlEnabled(kMapToMeshDialog, kAngleLabel, merge != 0);
}

}  // namespace

bool myMapToMeshDialog() {
    MeshingSettings& s = myMeshingSettings;
    const int n = kMapToMeshDialog;
    tkFindWindow(n, 1, 1);
    tkBindReal(n, kBiasScroll, &s.sizeBias, 2);
    tkSetRealLimits(n, kBiasScroll, 0.0, 1.0);
    tkBindReal(n, kBiasEdit, &s.sizeBias, 2);
    tkSetRealLimits(n, kBiasEdit, 0.0, 1.0);
    tkLinkScrollEdit(n, kBiasScroll, kBiasEdit);
    tkLinkScrollEdit(n, kBiasEdit, kBiasScroll);
    tkBindCheck(n, kMergeCheck, myiFlag(&s.mergeAfterMeshing));
    tkBindReal(n, kAngleEdit, &s.minInteriorAngle, 2);
    // A quadrilateral's smallest angle lies between 0 and 90 degrees: 0 or
    // below lets the merge make non-convex quadrilaterals, 90 or above
    // leaves it nothing to step down through.
    tkSetRealLimits(n, kAngleEdit, kSmallestMergeAngle, kLargestMergeAngle);
    tkBindCheck(n, kDisplayCheck, myiFlag(&s.displayMeshingProcess));
    myiEnableMergeAngle();
    tkSetFocusEdit(n, kBiasEdit);
    const bool ok = tkRunDialog(n, [](int code) {
        if (code == kMergeCheck) myiEnableMergeAngle();
    });
    if (!ok) tkRestoreBoundValues(n);
    tkCloseWindow(n);
    return ok;
}

void myConnectMapToMesh() {
    feMeshHooks.myMapToMeshDialog = myMapToMeshDialog;
    feMeshHooks.myConvertMapToMesh = myConvertMapToMesh;
}

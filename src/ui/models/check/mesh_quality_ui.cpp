/*
 * Edits the mesh quality checker's options in a modal dialog and leads from a finding to its
 * element in the 3D mesh. The dialog edits a local copy of meshQualityOptions, so the shared
 * options change in one assignment after OK. The go-to filters on the record's code, looks the
 * element up by the record's first id and adds it to the selection once module and tool are
 * current.
 */
#include "ui/models/check/mesh_quality_ui.h"

#include "data/common/module_codes.h"
#include "data/mesh/element_topology.h"
#include "data/mesh/mesh.h"
#include "data/models/check/mesh_quality.h"
#include "toolkit/controls/controls.h"
#include "toolkit/controls/dialog_loop.h"
#include "toolkit/toolkit.h"
#include "ui/models/checker/checker_goto.h"
#include "ui/select/selection/element_selection.h"
#include "work/models/checker/checker.h"

namespace {

constexpr int kOptionsDialog = 192;
constexpr int kRepeatGroup = 21, kMaximumEdit = 24, kMaximumLabel = 25;
constexpr int kSelectElementsTool = 38;

}  // namespace

void cmCheckerOptionsDialog() {
    MeshQualityCheckerOptions copy = meshQualityOptions;
    const int n = kOptionsDialog;
    tkFindWindow(n, 1, 1);
    // The flag and value pointers aim into the local copy, so this table must not outlive it.
    // Binding and the event handler both walk it, which keeps a box paired with its limit.
    const struct {
        int box, limit;
        std::uint8_t* flag;
        double* value;
    } rows[] = {
        {3, 30, &copy.checkTetrahedra, &copy.tetrahedronAlphaLimit},
        {4, 31, &copy.checkPyramids, &copy.pyramidAlphaLimit},
        {5, 32, &copy.checkWedges, &copy.wedgeAlphaLimit},
        {6, 33, &copy.checkHexahedra, &copy.hexahedronAlphaLimit},
    };
    for (const auto& r : rows) {
        tkBindCheck(n, r.box, reinterpret_cast<std::int8_t*>(r.flag));
        tkBindReal(n, r.limit, r.value, 2);
        tkSetRealLimits(n, r.limit, 1.0, 1e37);
        // The handler runs only on events, so the opening state of each limit edit is set here
        // from its flag.
        tkSetControlEnabled(n, r.limit, *r.flag != 0);
    }
    tkBindSelection(n, kRepeatGroup, &copy.displayMode);
    tkBindLong(n, kMaximumEdit, &copy.maximum);
    tkSetLongLimits(n, kMaximumEdit, 1, 1000);
    // Asks the radio group itself for the mode, not copy.displayMode; mode 1 enables both the edit
    // and its label.
    auto enableMaximum = [&] {
        std::int32_t mode = 0;
        tkGetSelection(n, kRepeatGroup, &mode);
        tkSetControlEnabled(n, kMaximumEdit, mode == 1);
        tkSetControlEnabled(n, kMaximumLabel, mode == 1);
    };
    enableMaximum();
    const bool ok = tkRunDialog(n, [&](int control) {
        for (const auto& r : rows)
            if (control == r.box) {
                std::int8_t on = 0;
                tkGetCheck(n, r.box, &on);
                tkSetControlEnabled(n, r.limit, on != 0);
                return;
            }
        enableMaximum();
    });
    tkCloseWindow(n);
    if (ok) meshQualityOptions = copy;
}

// Codes 1 to 3 and 11 to 14 pass; code 4 or a negative heading code returns 0 before module or
// tool changes.
int gnGoToMeshQualityError(const CheckerError* record) {
    // The element findings: the shape measures and the elements a model
    // cannot use.
    if (!record || !((record->code >= 1 && record->code <= 3) || (record->code >= 11 && record->code <= 14))) return 0;
    Element* e = elFindElementById(&me3DMesh.elements, record->firstId);
    gnGoToModuleTool(MODULE_3DMESH, kSelectElementsTool);
    // Tested after the switch: for an element that is gone, the module and tool are current but
    // nothing is selected.
    if (!e) return 0;
    seInsertElementIntoSelecteds(e, 0);
    return 1;
}

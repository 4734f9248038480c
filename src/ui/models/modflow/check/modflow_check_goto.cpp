/*
 * Turns the findings of the MODFLOW check into text lines and a finding's code into a selection in
 * the 3D grid. The codes fall into cell codes, layer codes and the barrier code 71; the rest
 * select nothing. modflowCheckOptions is shared by both ends: it chooses the packages before a run
 * and the repeat limit when the lines are built.
 */
#include "ui/models/modflow/check/modflow_check_goto.h"

#include "data/grid/grid.h"
#include "ui/models/checker/checker_goto.h"
#include "ui/models/modflow/dialogs/check_options_dialog.h"
#include "ui/select/selection/grid_selection.h"
#include "work/models/modflow/check/modflow_check.h"

namespace {

// For these codes firstId is a cell id, for those of mfiIsLayerCode a layer. The two lists share
// no code, and a new code in neither makes the go-to return 0.
bool mfiIsCellCode(int code) {
    switch (code) {
        case 1: case 3: case 5: case 7: case 9: case 11: case 13: case 15: case 17: case 19: case 21: case 23:
        case 25: case 27: case 32: case 33: case 34: case 35: case 36: case 42: case 44: case 47: case 50: case 53:
        case 54: case 58: case 61: case 62: case 63: case 64: case 67: case 68: case 69: case 70: case 72: case 73:
        case 74: case 75: case 76: case 77: case 79: case 82: return true;
        default: return false;
    }
}

bool mfiIsLayerCode(int code) {
    switch (code) {
        case 2: case 4: case 6: case 8: case 12: case 14: case 16: case 18: case 20: case 22: case 24: case 26:
        case 28: case 37: case 83: return true;
        default: return false;
    }
}

// Ids count from 1, so with 200 cells 1 and 200 pass while 0 and 201 fail. The node count is
// fetched only because the call delivers both.
bool mfiGridHasCell(int id) {
    int cells = 0, nodes = 0;
    gdGet3DGridCellAndNodeCounts(&cells, &nodes);
    return gd3DGrid.cells && id >= 1 && id <= cells;
}

}  // namespace

int mfBuildModflowCheck(const std::vector<CheckerError>& records, int count, std::vector<std::string>& lines,
                        std::vector<const CheckerError*>& recordPointers) {
    const ModflowCheckOptions& o = modflowCheckOptions;
    return gnBuildCheckerLines(records, count, lines, recordPointers, o.repeatedErrorMode == 1, o.maxRepeatedErrors,
                               gnGetModflowErrorText, "mfBuildModflowCheck");
}

int gnGoToModflowError(const CheckerError* record) {
    if (!record || record->code < 1) return 0;
    if (mfiIsCellCode(record->code)) return gnGoTo3DGridCell(record->firstId) ? 1 : 0;
    if (mfiIsLayerCode(record->code)) return gnGoTo3DGridLayer(record->firstId) ? 1 : 0;
    // Both ids are checked before either cell is selected, so a barrier that has lost one side
    // leaves the selection untouched.
    if (record->code == 71) {
        // Both sides of the barrier, whatever tool is current.
        if (!mfiGridHasCell(record->firstId) || !mfiGridHasCell(record->secondId)) return 0;
        seSelect3DGridCellByIndex(record->firstId, 0);
        seSelect3DGridCellByIndex(record->secondId, 0);
        return 1;
    }
    return 0;
}

int mfRunModflowCheck(std::vector<CheckerError>& records) {
    const ModflowCheckOptions& o = modflowCheckOptions;
    // Each option is handed over one by one, so a package added to the scope also needs its
    // assignment here.
    ModflowCheckScope scope;
    scope.basic = o.checkBasic, scope.output = o.checkOutput, scope.bcf = o.checkBCF;
    scope.recharge = o.checkRecharge, scope.et = o.checkET, scope.river = o.checkRiver;
    scope.stream = o.checkStream, scope.drain = o.checkDrain, scope.generalHead = o.checkGeneralHead;
    scope.specHead = o.checkSpecHead, scope.well = o.checkWell, scope.barrier = o.checkBarrier;
    scope.suppressWarnings = o.suppressWarnings;
    return mfCheckModflowModel(records, scope);
}

/*
 * Turns a checker record into a jump to the 3D grid module, where the finding's code decides the
 * tool and whether firstId is taken as a layer or as a cell.
 */
#include "ui/models/modpath/modpath_check_goto.h"

#include "data/common/module_codes.h"
#include "ui/models/checker/checker_goto.h"
#include "work/models/checker/checker.h"

namespace {

constexpr int kSelectCellsTool = 42;
constexpr int kSelectLayerTool = 46;

}  // namespace

int gnGoToModpathError(const CheckerError* record) {
    if (!record || record->code < 0) return 0;
    switch (record->code) {
        case 8:
        case 9:
        case 10:
        case 11: return 0;
        case 1:
        case 3:
        case 5:
        case 7:
        case 13:
        case 15:
        case 16:
        case 18:
        case 23:
            // For these codes firstId is a layer; in the default branch it is a cell, so a new
            // layer finding needs its own case here.
            gnGoToModuleTool(MODULE_3DGRID, kSelectLayerTool);
            gnGoTo3DGridLayer(record->firstId);
            return 1;
        default:
            gnGoToModuleTool(MODULE_3DGRID, kSelectCellsTool);
            gnGoTo3DGridCell(record->firstId);
            return 1;
    }
}

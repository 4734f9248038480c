/*
 * Turns the code of a transport checker finding into a selection in the 3D grid, reading firstId
 * as a layer for the first group of codes and as a cell for the second, and returns 1 or 0 as the
 * go-to function reports.
 */
#include "ui/models/mt3d/mt3d_check_goto.h"

#include "ui/models/checker/checker_goto.h"
#include "work/models/checker/checker.h"

int gnGoToMt3dError(const CheckerError* record) {
    if (!record) return 0;
    switch (record->code) {
        case 1:
        case 3:
        case 5:
        case 8:
        case 10:
        case 13:
        case 15: return gnGoTo3DGridLayer(record->firstId) ? 1 : 0;
        case 0:
        case 2:
        case 4:
        case 7:
        case 9:
        case 12:
        case 14:
        case 17:
        case 18:
        case 20:
        case 21:
        case 23:
        case 24:
        case 26:
        case 27: return gnGoTo3DGridCell(record->firstId) ? 1 : 0;
        // The package-wide findings (6, 11, 16, 19, 22, 25), the period
        // findings above 27 and the headings name nothing to select.
        default: return 0;
    }
}

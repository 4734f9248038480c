// The Boreholes popup of the borehole module.
#include "ui/common/shared_menu_hooks.h"
#include "work/display/contour/contour.h"
#include "data/geology/boreholes/borehole.h"
#include "ui/geology/boreholes/borehole_editor.h"
#include "ui/geology/boreholes/borehole_match.h"
#include "ui/geology/boreholes/borehole_scatter.h"
#include "ui/geology/boreholes/borehole_tins.h"
#include "ui/geology/boreholes/borehole_tools.h"
#include "ui/geology/sampledata/sample_dialogs.h"
#include "ui/select/selection/borehole_selection.h"
#include "ui/select/selection/selection_lists.h"
#include "foundation/messages.h"
#include "foundation/progress.h"
#include "ui/common/module_state.h"
#include "ui/mesh/build/mesh_build_commands.h"

namespace {
constexpr int kBoreholesMenu = 5;
// Compared with currentTool to decide what item 4 works on.
constexpr int kSelectContactsTool = 10, kSelectRegionsTool = 11;
}  // namespace

// Runs one command of the popup. The case numbers are the items' positions in the menu, so moving
// an item means changing its case too; 3, 5, 10, 14 and 16 have no case and do nothing.
void gsiDoBoreholesMenu(int item) {
    // Asked before the switch, so an item that is not built gets its answer here and never reaches
    // a command.
    if (!gsCommandBuilt(currentMenuIndex, kBoreholesMenu, item)) {
        gsCommandNotBuilt();
        return;
    }
    switch (item) {
        case 0: bhBoreholeEditorDialog(); break;
        case 1: bhCopyBoreholesCommand(); break;
        case 2: bhToggleBoreholeLock(); break;
        case 4:
            // One menu item serves two selections, chosen by the current tool; with any other tool
            // it does nothing.
            if (currentTool == kSelectContactsTool) {
                if (!seSelectedInterfaces.first) {
                    gnMessage(mkWarning, "You must select a contact first.");
                    return;
                }
                bhAutoSelectMatchingContacts();
            } else if (currentTool == kSelectRegionsTool) {
                if (!seSelectedBhRegions.first) {
                    gnMessage(mkWarning, "You must select a region first.");
                    return;
                }
                seSelectSimilarBhRegions(1);
            }
            break;
        case 6:
            bhMakeTinFromContacts();
            tkRequestRedraw(0);
            break;
        case 7:
            bhMakeTinAtWatertable();
            tkRequestRedraw(0);
            break;
        case 8:
            bhAddContactsToTin(false);
            // Contours computed before the contacts were added no longer fit the TIN.
            cnInvalidateTinContours();
            break;
        // No redraw is requested here, since it would wipe out the marks just drawn.
        case 9: bhIntersectBoreholesWithTins(); break;
        case 11:
            // Each scatter point carries its hole's id, so two contacts on one hole would give two
            // points with the same id. The check comes first, and nothing is made when it fails.
            if (bhiSeveralContactsOnOneBorehole()) {
                tkBeep();
                gnMessage(mkStop,
                          "There are multiple contacts selected on the same borehole.  Unable to make scatter point set.");
                return;
            }
            bhMakeDataSetFromInterfaces();
            tkRequestRedraw(0);
            break;
        case 12: bhSampleDataToScatterPoints(); break;
        case 13:
            bhMakeDataSetFromWatertable();
            tkRequestRedraw(0);
            break;
        case 15: bhSampleDataToStratigraphy(); break;
        case 17: bmRegionsTo3DMeshCommand(); break;
        default: break;
    }
}

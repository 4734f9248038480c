// The SEEP2D menu of the 2D mesh module and its enabling.
#include "ui/models/checker/model_runs_window.h"
#include "ui/common/shell_services.h"
#include "platform/types.h"
#include "ui/common/shared_menu_hooks.h"
#include "ui/datasets/material_dialogs.h"
#include "data/mesh/mesh.h"
#include "work/models/seep2d/files/seep2d_files.h"
#include "ui/models/seep2d/seep2d.h"
#include "ui/models/seep2d/seep2d_check.h"
#include "ui/models/checker/checker_window.h"
#include "ui/models/seep2d/seep2d_display.h"
#include "render/scene/scene_extents.h"
#include "ui/select/selection/selection_lists.h"
#include "foundation/messages.h"
#include "ui/common/module_state.h"

namespace {

// The SEEP2D popup of the 2D mesh module's menu bar.
constexpr int kSeep2DPopup = 7;
// The handler and the menu update both pass this index, with the popup and item numbers, to
// gsCommandBuilt, so they ask about the same command.
constexpr int k2DMeshMenuIndex = 3;

}  // namespace

// Runs one command and collects its outcome in `unchanged`. It starts true, so a command that
// assigns nothing, or a refused deletion, leaves the graphics window without the redraw at the
// end.
void gsiDoSeep2DMenu(int item) {
    if (!gsCommandBuilt(k2DMeshMenuIndex, kSeep2DPopup, item)) {
        gsCommandNotBuilt();
        return;
    }
    bool unchanged = true;
    switch (item) {
        case 0:
            unchanged = spOpenSeep2DFile();
            if (!unchanged) {
                gnCloseModelCheckerOf({mckSeep2D});
                vwFrameImage();
            }
            break;
        case 1: spWriteSeep2DSimulation(); break;
        case 2: {
            // With no mesh nodes the deletion goes ahead without a question. `ok` starts at 0, so
            // anything but a yes leaves the switch with nothing deleted.
            if (me2DMesh.nodes.first) {
                unsigned char ok = 0;
                gnInquiry(mkInquiry, "Warning: This will delete all existing Seep2D data.", &ok);
                if (!ok) break;
            }
            seClearAllSelections(1);
            spDeleteSeep2DData();
            gnCloseModelCheckerOf({mckSeep2D});
            unchanged = false;
            break;
        }
        case 3: gnCheckSimulation(mckSeep2D); break;
        case 4: gnRunModelProgram(4); break;
        case 5:
            spReadSeep2DSolution();
            vwFrameImage();
            unchanged = false;
            break;
        case 7: unchanged = spAnalysisOptionsDialog(); break;
        case 8: unchanged = mlSeep2DMaterialsDialog(); break;
        case 10: {
            // The dialog clears this on OK and sets it on Cancel; starting at 1 means that an
            // untouched flag counts as a cancel, without a redraw.
            BYTE cancelled = 1;
            spBCDisplayOptionsDialog(&cancelled);
            unchanged = cancelled != 0;
            break;
        }
        case 11: unchanged = spAssignSeep2DNodeBC(); break;
        case 12: unchanged = spCreateSeep2DFluxBC(); break;
        case 13: unchanged = spDeleteSeep2DBC(); break;
        default: gsCommandNotBuilt(); break;
    }
    if (!unchanged) gsRedrawGraphicsWindow(0);
}

// Items 0, 4 and 5 are wanted even without a mesh; the others need at least one node or element.
// Numbers 6 and 9 have no command in the handler and are left out.
void spUpdateMenu() {
    const bool hasMesh = me2DMesh.nodes.first || me2DMesh.elements.first;
    for (int item : {0, 1, 2, 3, 4, 5, 7, 8, 10, 11, 12, 13}) {
        // One checker window at a time, whatever its model.
        const bool wanted = item == 3 ? hasMesh && modelCheckerKind == mckNone : item == 0 || item == 4 || item == 5 || hasMesh;
        const bool enable = wanted && gsCommandBuilt(k2DMeshMenuIndex, kSeep2DPopup, item);
        // The menu is touched just where its state differs from the wanted one.
        if (enable != gsMenuItemEnabled(kSeep2DPopup, item)) gsEnableMenuItem(kSeep2DPopup, item, enable);
    }
}

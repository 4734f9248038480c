// The Images menu's own commands: the display options and the greying of
// the menu.
#include <cstdint>

#include "data/common/module_codes.h"
#include "data/grid/grid.h"
#include "data/grid/grid_display_options.h"
#include "data/mesh/display/mesh_display.h"
#include "data/mesh/mesh.h"
#include "data/tin/tin.h"
#include "toolkit/controls/controls.h"
#include "toolkit/controls/dialog_loop.h"
#include "toolkit/toolkit.h"
#include "ui/common/module_state.h"
#include "ui/common/object_dialogs.h"
#include "ui/common/shell_services.h"
#include "ui/grid/display/grid_display.h"
#include "ui/media/image/map_image.h"
#include "ui/select/selection/selection_lists.h"
#include "work/media/image_options.h"

namespace {

constexpr int kImageCommandsDialog = 206;
constexpr int kShow = 4, kModes = 5, kBehind = 6, kGrid = 7, kMesh = 8, kTin = 9, kSelectTin = 15, kTinName = 16;
// The Images popup of the map module's menu bar.
constexpr int kImagesMenu = 6;

bool tmiTinUsable() { return tnFirstTin && tnFirstTin->triangles.count > 0; }

void tmiShowTinName() {
    const Tin* tin = tmMapImage.mappingTin;
    tkSetText(kImageCommandsDialog, kTinName, tin ? tin->name : "");
}

void tmiEnableTinChoice() {
    const bool on = imageDisplayFlag && tmiTinUsable() && tmMapImage.drapeMode == 3;
    tkSetControlEnabled(kImageCommandsDialog, kSelectTin, on);
    tkSetControlEnabled(kImageCommandsDialog, kTinName, on);
}

// A choice whose surface is missing is greyed and, when chosen, falls
// back to drawing behind the scene.
void tmiEnableChoices() {
    MapImage& m = tmMapImage;
    if (!imageDisplayFlag) {
        tkDisableControls(kImageCommandsDialog, kBehind, kTin);
        tkDisableControl(kImageCommandsDialog, kSelectTin);
        tkDisableControl(kImageCommandsDialog, kTinName);
        return;
    }
    tkEnableControl(kImageCommandsDialog, kBehind);
    auto offer = [&](int id, bool exists, int mode) {
        tkSetControlEnabled(kImageCommandsDialog, id, exists);
        if (!exists && m.drapeMode == mode) {
            m.drapeMode = 0;
            tkSetSelection(kImageCommandsDialog, kModes, 0);
        }
    };
    offer(kMesh, me2DMesh.elements.first != nullptr, 2);
    if (tmiTinUsable()) {
        tkEnableControl(kImageCommandsDialog, kTin);
        m.mappingTin = tnFirstTin;
        tmiShowTinName();
    } else {
        offer(kTin, false, 3);
    }
    tmiEnableTinChoice();
    offer(kGrid, gd2DGrid.cells != nullptr, 1);
}

void tmiSelectTin() {
    MapImage& m = tmMapImage;
    seClearSelectedTins(0);
    // The list shows the current module's objects: the TINs for now.
    const int module = ModuleCode;
    ModuleCode = 3;
    unsigned char cancelled = 1;
    gnWinListDialog(&cancelled, 0);
    ModuleCode = module;
    Tin* chosen = seSelectedTins.first ? static_cast<Tin*>(seSelectedTins.first->item) : nullptr;
    m.mappingTin = chosen ? chosen : tnFirstTin;
    if (chosen) seClearSelectedTins(0);
    tmiShowTinName();
}

}  // namespace

int tmImageDisplayOptionsDialog() {
    MapImage& m = tmMapImage;
    tkFindWindow(kImageCommandsDialog, 1, 1);
    tkBindCheck(kImageCommandsDialog, kShow, reinterpret_cast<std::int8_t*>(&imageDisplayFlag));
    tkBindSelection(kImageCommandsDialog, kModes, &m.drapeMode);
    tmiEnableChoices();
    const bool ok = tkRunDialog(kImageCommandsDialog, [&](int code) {
        switch (code) {
            case kShow:
                tkGetCheck(kImageCommandsDialog, kShow, reinterpret_cast<std::int8_t*>(&imageDisplayFlag));
                tmiEnableChoices();
                break;
            case kModes:
            case kBehind:
            case kGrid:
            case kMesh:
            case kTin:
                tkGetSelection(kImageCommandsDialog, kModes, &m.drapeMode);
                tmiEnableTinChoice();
                break;
            case kSelectTin: tmiSelectTin(); break;
            default: break;
        }
    });
    if (ok) {
        tkGetCheck(kImageCommandsDialog, kShow, reinterpret_cast<std::int8_t*>(&imageDisplayFlag));
        tkGetSelection(kImageCommandsDialog, kModes, &m.drapeMode);
        // The draped surfaces take their texture coordinates again.
        gd2DGridZoneListsValid = 0;
        bd2DMeshListsValid = 0;
    }
    tkCloseWindow(kImageCommandsDialog);
    tkRequestRedraw(0);
    return ok ? 1 : 0;
}

void tmUpdateImagesMenu() {
    const bool image = tmMapImage.image != nullptr;
    for (int item : {0, 1, 2, 4, 5, 6, 7}) {
        // Items whose command the menu does not dispatch yet stay greyed.
        const bool on = (item == 1 || image) && gsCommandBuilt(currentMenuIndex, kImagesMenu, item);
        if (on != gsMenuItemEnabled(kImagesMenu, item)) gsEnableMenuItem(kImagesMenu, item, on);
    }
}

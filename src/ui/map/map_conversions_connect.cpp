#include "ui/map/map_conversions_connect.h"

#include "ui/common/delete_hooks.h"
#include "data/map/drawing/drawing_objects.h"
#include "ui/map/drawing/drawing_order.h"
#include "work/map/togrid/map_to_grid.h"
#include "ui/map/togrid/map_to_grid_ui.h"
#include "ui/common/shared_menu_hooks.h"
#include "data/common/module_codes.h"
#include "ui/common/module_state.h"
#include "platform/types.h"
#include "ui/files/new_project.h"
#include "data/grid/grid_frame.h"

void mapConversionsConnect() {
    // The grids read the map through their map source.
    feConnectMapToGrid();
    // Drawing objects: the Delete command's rows.
    GsExtraDeleteRow* extras = gsDeleteHooks.extras;
    extras[GS_DELETE_LINE_VERTICES] = {[] { return mwCheckLineVerticesSelected(nullptr); },
                                       mwDeleteSelectedLineVertices};
    extras[GS_DELETE_LINES] = {[] { return mwCheckLinesSelected(nullptr); }, mwDeleteSelectedMapLines};
    extras[GS_DELETE_SHAPES] = {[] { return mwCheckShapesSelected(nullptr); }, mwDeleteSelectedMapShapes};
    extras[GS_DELETE_TEXTS] = {[] { return mwCheckTextsSelected(nullptr); }, mwDeleteSelectedMapTexts};
    // Delete All of the map: everything the map module shows but the DXF
    // drawing, which has a delete command of its own.
    gsSharedMenuHooks.deleteAll[MODULE_MAP - 3] = [] {
        daDeleteAllCoverages();
        mwDeleteAllMapObjects();
        if (daDeleteHooks.obDeleteAllGageData) daDeleteHooks.obDeleteAllGageData();
        gdDeleteGridFrame();
        if (daDeleteHooks.tmDeleteImage) daDeleteHooks.tmDeleteImage();
    };
}

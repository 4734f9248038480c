#include "ui/map/map_conversions_connect.h"

#include "app/delete_selection.h"
#include "ui/map/drawing/drawing_objects.h"
#include "ui/map/drawing/drawing_order.h"
#include "work/map/togrid/map_to_grid.h"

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
}

/*
 * Fills global hook tables with function pointers, through which the shared Delete command and
 * Select All reach the map's drawing objects.
 */
#include "map/map_conversions_connect.h"

#include "app/delete_selection.h"
#include "app/shared_menus.h"
#include "map/drawing/drawing_objects.h"
#include "map/drawing/drawing_order.h"

void mapConversionsConnect() {
    // Drawing objects: the Delete command's rows and Select All of the
    // drawing-object select tool.
    GsExtraDeleteRow* extras = gsDeleteHooks.extras;
    // A row pairs a selection test with its delete function; the lambda fixes the test's argument
    // to null.
    extras[GS_DELETE_LINE_VERTICES] = {[] { return mwCheckLineVerticesSelected(nullptr); },
                                       mwDeleteSelectedLineVertices};
    extras[GS_DELETE_LINES] = {[] { return mwCheckLinesSelected(nullptr); }, mwDeleteSelectedMapLines};
    extras[GS_DELETE_SHAPES] = {[] { return mwCheckShapesSelected(nullptr); }, mwDeleteSelectedMapShapes};
    extras[GS_DELETE_TEXTS] = {[] { return mwCheckTextsSelected(nullptr); }, mwDeleteSelectedMapTexts};
    gsSharedMenuHooks.selectAll[73] = mwSelectAllMapObjects;
}

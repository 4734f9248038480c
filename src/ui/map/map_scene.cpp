// The map's part of the scene: the DXF drawing, the coverages' features
// and the drawing objects in the scene pass, their steps of the extents
// walk, and the map's symbol legend.
#include "ui/map/map_scene.h"

#include "data/map/dxf/dxf.h"
#include "ui/map/dxf/dxf_ui.h"
#include "data/map/feature_display_options.h"
#include "data/series/observation_options.h"
#include "render/scene/legends.h"
#include "render/scene/scene_extents.h"
#include "render/scene/scene_hooks.h"
#include "ui/map/coverage/map_menus.h"
#include "data/map/drawing/drawing_objects.h"
#include "ui/map/drawing/drawing_render.h"
#include "ui/map/featuredisplay/feature_display.h"
#include "ui/map/legend/map_legend.h"

namespace {

// ---- The scene pass -------------------------------------------------------------------------

bool dxfDrawingExists() { return dxDXFDrawingExists(); }

// An imported drawing keeps its own layers (the drawer sets them).
bool drawDxf(DpScenePass*) {
    dxDisplayDXF();
    return true;
}

// The features of the coverages, then the drawing objects by kind.
bool drawMap(DpScenePass* pass) {
    DpScenePass& p = *pass;
    const FeatureDisplayOptions& f = featureDisplayOptions;
    // Each kind of feature on a layer of its own in a DXF export.
    dpSetBaseLayer("zuv_map");
    if (f.displayPoly) {
        dpSetLayer("_polygons");
        dpDisplayFeaturePolygons(&p.interrupt);
        if (f.displayId) {
            dpSetLayer("_polygon_ids");
            dpDisplayFeaturePolygonIds(&p.interrupt);
        }
    }
    if (f.displayArc || f.displayVertex) {
        dpSetLayer("_arcs");
        dpDisplayFeatureArcs(&p.interrupt);
        if (f.displayId) {
            dpSetLayer("_arc_ids");
            dpDisplayFeatureArcIds(&p.interrupt);
            if (!f.displayPoly) {
                dpSetLayer("_polygon_ids");
                dpDisplayFeaturePolygonIds(&p.interrupt);
            }
        }
    }
    const ObservationDisplayOptions& o = obDisplayOptions;
    if (f.displayPoint || f.displayNode || o.pointSymbols.display) {
        dpSetLayer("_points");
        dpDisplayFeaturePoints(&p.interrupt);
        if (f.displayId || o.pointIds.display || o.pointNames.display) {
            dpSetLayer("_point_ids");
            dpDisplayFeaturePointIds(&p.interrupt);
        }
    }
    // Whatever the map drawers reported stops only their own loops.
    p.interrupt = 0;
    dpSetBaseLayer("zuv_map_tools");
    static const char* const suffixes[3] = {"_rects", "_lines", "_text"};
    for (int kind = 0; kind < 3; ++kind) {
        if (!mwMapObjectsShown(kind)) continue;
        dpSetLayer(suffixes[kind]);
        BYTE own = 0;
        mwDrawMapObjects(kind, &own);
    }
    return true;
}

// ---- The extents walk -----------------------------------------------------------------------

bool walkDxf(VwExtentsWalk* walk) { return dxfDrawing && dxExtendSceneExtents(walk); }

// The drawing objects, in the scene walk only; shown lines and texts and
// every shape, or none of them when the walk leaves the drawing out.
bool walkDrawing(VwExtentsWalk* walk) {
    if (walk->gridFrame) return false;
    const bool enter = !walk->skipDrawing;
    bool found = false;
    found |= mwWalkMapLineExtents(walk, enter && mwShowLines);
    found |= mwWalkMapShapeExtents(walk, enter);
    found |= mwWalkMapTextExtents(walk, enter && mwShowTexts);
    return found;
}

// ---- The symbol legend ------------------------------------------------------------------------

void symbolLegendTexts(DpLegendText text, void* context) {
    text("Specified Conc.", false, context);
    text("Map Symbols", true, context);
}

}  // namespace

void feConnectScene() {
    dpSceneDrawers[DP_SLOT_DXF].shown = dxfDrawingExists;
    dpSceneDrawers[DP_SLOT_DXF].draw = drawDxf;
    dpSceneDrawers[DP_SLOT_MAP].draw = drawMap;
    vwExtentsSteps[VW_STEP_DXF] = walkDxf;
    vwExtentsSteps[VW_STEP_MAP_COVERAGE] = feWalkCoverageExtents;
    vwExtentsSteps[VW_STEP_MAP_DRAWING] = walkDrawing;
    DpSymbolLegend& legend = dpSymbolLegends[DP_LEGEND_MAP];
    legend.shown = [] { return featureDisplayOptions.displayLegend != 0; };
    legend.shownOverRendered = [] { return true; };
    legend.texts = symbolLegendTexts;
    legend.draw = feDrawMapSymbolLegend;
}

#include "app/shared_menus.h"
#include "map/feature_display_options.h"
#include "map/featuredisplay/feature_display.h"
#include "render/scene/scene_hooks.h"
#include "series/observation_options.h"

void dpConnectFeatureDisplay() {
    dpHooks.dpDisplayFeaturePolygons = dpDisplayFeaturePolygons;
    dpHooks.dpDisplayFeaturePolygonIds = dpDisplayFeaturePolygonIds;
    dpHooks.dpDisplayFeatureArcs = dpDisplayFeatureArcs;
    dpHooks.dpDisplayFeatureArcIds = dpDisplayFeatureArcIds;
    dpHooks.dpDisplayFeaturePoints = dpDisplayFeaturePoints;
    dpHooks.dpDisplayFeaturePointIds = dpDisplayFeaturePointIds;
    dpHooks.observationPointsShown = [] { return obDisplayOptions.pointSymbols.display != 0; };
    gsSharedMenuHooks.displayOptions[9] = feDisplayOptionsDialog;
    dpHooks.observationLabelsShown = [] {
        return obDisplayOptions.pointIds.display != 0 || obDisplayOptions.pointNames.display != 0;
    };
}

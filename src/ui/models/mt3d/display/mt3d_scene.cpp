// MT3D's part of the scene: the symbol legend of the transport symbols.
// The symbols themselves are drawn with the 3D grid.
#include "ui/models/mt3d/display/mt3d_scene.h"

#include "render/scene/legends.h"
#include "ui/models/mt3d/display/transport_symbols.h"

void mtConnectScene() {
    DpSymbolLegend& legend = dpSymbolLegends[DP_LEGEND_MT3D];
    legend.shown = mtLegendShown;
    legend.texts = mtLegendTexts;
    legend.draw = mtDrawLegend;
}

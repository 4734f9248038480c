// FEMWATER's part of the scene: the symbol legend of the boundary
// conditions. The conditions and canals are drawn with the 3D mesh.
#include "ui/models/femwater/display/femwater_scene.h"

#include "render/scene/legends.h"
#include "ui/models/femwater/display/bc_display.h"

void fwConnectScene() {
    DpSymbolLegend& legend = dpSymbolLegends[DP_LEGEND_FEMWATER];
    legend.shown = fwBCLegendShown;
    legend.texts = fwBCLegendTexts;
    legend.draw = fwDrawBCLegend;
}

// MODFLOW's part of the scene: the symbol legend of the boundary
// conditions. The conditions themselves are drawn with the 3D grid.
#include "ui/models/modflow/display/modflow_scene.h"

#include "data/models/modflow/modflow_options.h"
#include "render/scene/legends.h"
#include "ui/models/modflow/display/bc_display.h"

void mfConnectScene() {
    DpSymbolLegend& legend = dpSymbolLegends[DP_LEGEND_MODFLOW];
    legend.shown = [] { return mfDisplay.showSymbolLegend != 0; };
    legend.texts = mfBCLegendTexts;
    legend.draw = mfDrawBCLegend;
}

// The materials' part of the scene: their symbol legend, which is also
// drawn over a rendered picture unless fringes are shown there.
#include "ui/datasets/material_scene.h"

#include "data/datasets/material.h"
#include "ui/datasets/material_dialogs.h"
#include "data/datasets/material_options.h"
#include "data/display/contour_options.h"
#include "render/scene/legends.h"

namespace {

void legendTexts(DpLegendText text, void* context) {
    if (!mlMaterialList) return;
    for (const Material* m = mlMaterialList->first; m; m = m->next) text(m->name, false, context);
    text("Materials", true, context);
}

}  // namespace

void mlConnectScene() {
    DpSymbolLegend& legend = dpSymbolLegends[DP_LEGEND_MATERIALS];
    legend.shown = [] { return mlDisplayMaterialLegend != 0; };
    legend.shownOverRendered = [] { return !fringeOptions.displayFringes; };
    legend.texts = legendTexts;
    legend.draw = mlDrawMaterialLegend;
}

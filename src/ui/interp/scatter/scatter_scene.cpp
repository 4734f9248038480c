// What the scene asks of the scatter sets: their drawing, their points for
// the scene's extents, the range of the active set's values, and their
// symbol and colour legends.
#include "ui/interp/scatter/scatter_scene.h"

#include <cstdio>
#include <cstring>

#include "data/datasets/dataset.h"
#include "data/display/contour_options.h"
#include "data/interp/scatter/scatter.h"
#include "data/interp/scatter_options.h"
#include "render/scene/legends.h"
#include "render/scene/scene_extents.h"
#include "render/scene/scene_hooks.h"
#include "ui/interp/scatter/scatter_draw.h"
#include "toolkit/controls/controls.h"
#include "toolkit/drawing/draw.h"
#include "toolkit/pickers/pickers.h"

bool scWalkScatterExtents(VwExtentsWalk* walk, int is3D) {
    bool found = false;
    for (const ScatterSet* s = (is3D ? sc3DScatterSets : sc2DScatterSets).first; s; s = s->next) {
        if (!s->visible || !s->vertices.first) continue;
        found = true;
        for (const TinVertex* v = s->vertices.first; v; v = v->next) vwWalkPoint(walk, v->x, v->y, v->z);
    }
    return found;
}

bool scScatterActiveRange(int module, double* minimum, double* maximum, const char** title) {
    const ScatterSet* set = scListOfModule(module)->active;
    if (!set) return false;
    const DataSet* d = set->vertices.scalarDataSets.active;
    if (!d) return false;
    const DataSetTimeStep* step = d->activeTimeStep;
    *minimum = step ? step->min : d->min;
    *maximum = step ? step->max : d->max;
    if (title) *title = d->name.c_str();
    return true;
}

namespace {

constexpr FontValue kLegendFont = 2;

bool anyVisible(const ScatterSetList& list) {
    for (const ScatterSet* s = list.first; s; s = s->next)
        if (s->visible) return true;
    return false;
}

void drawBlock(const ScatterSetList& list, const char* title, int x0, int* y, int color) {
    *y -= 15;
    for (const ScatterSet* s = list.first; s; s = s->next) {
        if (!s->visible) continue;
        drSetColor(color);
        drSetLineStyle(0, 1);
        drDrawRectangle(x0, *y - 20, 24, 24);
        drDrawTextInColor(s->name, x0 + 29, *y, kLegendFont, 0, color);
        apDrawSymbol(x0 + 12, *y - 8, &s->style);
        *y -= 24;
    }
    drDrawTextInColor(title, x0, *y, kLegendFont, 0, color);
    int width = 0, ascent = 0, descent = 0;
    tkMeasureText(title, reinterpret_cast<const void*>(kLegendFont), &width, &ascent, &descent);
    *y -= ascent;
}

}  // namespace

void scDrawScatterSymbolLegend(int x, int* y) {
    const bool show3D = scatter3DDisplay.displayPointSymbolsLegend && anyVisible(sc3DScatterSets);
    const bool show2D = scatter2DDisplay.displayPointSymbolsLegend && anyVisible(sc2DScatterSets);
    if (!show3D && !show2D) return;
    drSelectCanvas(0, -1);
    // The frames and texts stand out from the window's background.
    const int color = backgroundColor == 1 ? 0 : 1;
    if (show3D) drawBlock(sc3DScatterSets, "3D Scatter Pt Symbols", x, y, color);
    if (show2D) drawBlock(sc2DScatterSets, "2D Scatter Pt Symbols", x, y, color);
}

namespace {

// ---- The scene pass -------------------------------------------------------------------------

// A set's name as a terminated string, whatever its buffer holds.
const char* scatterName(const ScatterSet* s, char (&out)[sizeof ScatterSet::name + 1]) {
    std::memcpy(out, s->name, sizeof s->name);
    out[sizeof s->name] = '\0';
    return out;
}

// The symbols, numbers and values of the visible sets of one kind, each
// set on its own layers.
void drawScatterKind(ScatterSet* first, const ScatterDisplayOptions& o, const char* prefix, int module) {
    if (!first) return;
    char name[sizeof ScatterSet::name + 1];
    if (o.displayPointSymbols)
        for (ScatterSet* s = first; s; s = s->next) {
            if (!s->visible) continue;
            dpSetFullLayer(prefix, scatterName(s, name), "_nodes");
            dpDrawScatterSymbols(s->vertices, &s->style, module);
        }
    if (o.pointNumbers.display)
        for (ScatterSet* s = first; s; s = s->next) {
            if (!s->visible) continue;
            dpSetFullLayer(prefix, scatterName(s, name), "_nodenums");
            dpDrawScatterPointNumbers(s->vertices, &o.pointNumbers);
        }
    if (o.scalarValues.display)
        for (ScatterSet* s = first; s; s = s->next) {
            if (!s->visible) continue;
            dpSetFullLayer(prefix, scatterName(s, name), "_nodescal");
            dpDrawScatterPointValues(s->vertices, &o.scalarValues);
        }
}

bool draw3DScatter(DpScenePass*) {
    drawScatterKind(sc3DScatterSets.first, scatter3DDisplay, "zuv_3dscat_", 11);
    return true;
}

bool draw2DScatter(DpScenePass*) {
    drawScatterKind(sc2DScatterSets.first, scatter2DDisplay, "zuv_2dscat_", 8);
    return true;
}

// ---- The extents walk -----------------------------------------------------------------------

bool walk2DScatter(VwExtentsWalk* walk) {
    if (!(scatter2DDisplay.displayPointSymbols || scatter2DDisplay.pointNumbers.display)) return false;
    return scWalkScatterExtents(walk, 0);
}

bool walk3DScatter(VwExtentsWalk* walk) {
    if (!(scatter3DDisplay.displayPointSymbols || scatter3DDisplay.pointNumbers.display)) return false;
    return scWalkScatterExtents(walk, 1);
}

// ---- Legends ----------------------------------------------------------------------------------

bool symbolLegendShown() {
    return scatter2DDisplay.displayPointSymbolsLegend || scatter3DDisplay.displayPointSymbolsLegend;
}

void symbolLegendTexts(DpLegendText text, void* context) {
    const struct {
        ScatterSet* first;
        BYTE shown;
        const char* title;
    } kinds[2] = {{sc2DScatterSets.first, scatter2DDisplay.displayPointSymbolsLegend, "2D Scatter Pt Symbols"},
                  {sc3DScatterSets.first, scatter3DDisplay.displayPointSymbolsLegend, "3D Scatter Pt Symbols"}};
    for (const auto& k : kinds) {
        if (!k.shown) continue;
        for (ScatterSet* s = k.first; s; s = s->next)
            if (s->visible) text(s->name, false, context);
        text(k.title, true, context);
    }
}

// The data colours of the active set's values, in the user's interval
// while that is on.
bool colorLegend(int module, const DpLegendRequest& r, ColorLegendBox* box) {
    if (r.rendered) return false;
    const bool is3D = module == 11;
    const ScatterDisplayOptions& s = is3D ? scatter3DDisplay : scatter2DDisplay;
    const DataColorOptions& d = is3D ? dataColor3D : dataColor2D;
    if (!s.displayPointSymbols || !d.displayDataColors) return false;
    const char* title = nullptr;
    if (!scScatterActiveRange(module, &box->minimum, &box->maximum, &title)) return false;
    if (d.specifiedRange) {
        box->minimum = d.minimum;
        box->maximum = d.maximum;
    }
    std::snprintf(box->title, sizeof box->title, "%s", title ? title : "");
    box->exponent = dpiLegendNeedsExponent(box->minimum, box->maximum) ? 1 : 0;
    return true;
}

}  // namespace

void scConnectScene() {
    dpSceneDrawers[DP_SLOT_SCATTER_3D].draw = draw3DScatter;
    dpSceneDrawers[DP_SLOT_SCATTER_2D].draw = draw2DScatter;
    vwExtentsSteps[VW_STEP_SCATTER_2D] = walk2DScatter;
    vwExtentsSteps[VW_STEP_SCATTER_3D] = walk3DScatter;
    DpSymbolLegend& legend = dpSymbolLegends[DP_LEGEND_SCATTER];
    legend.shown = symbolLegendShown;
    legend.texts = symbolLegendTexts;
    legend.draw = scDrawScatterSymbolLegend;
    dpColorLegendSources[DP_RAMP_SCATTER_3D] = [](const DpLegendRequest& r, ColorLegendBox* box) {
        return colorLegend(11, r, box);
    };
    dpColorLegendSources[DP_RAMP_SCATTER_2D] = [](const DpLegendRequest& r, ColorLegendBox* box) {
        return colorLegend(8, r, box);
    };
}

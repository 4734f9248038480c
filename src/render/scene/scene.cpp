// The master display routine: one pass over the slots of the scene's
// registry in their fixed order, then the overlays that are the core's own.
#include "render/scene/scene.h"

#include <cstdio>
#include <set>
#include <string>

#include "render/axes/plot_axes.h"
#include "render/scene/drawing_grid.h"
#include "render/scene/drawing_grid_options.h"
#include "render/scene/legends.h"
#include "render/scene/scene_hooks.h"
#include "render/style/draw_calls.h"
#include "render/style/draw_calls_extra.h"

DpSceneDrawer dpSceneDrawers[DP_SLOT_COUNT];
DpSceneHooks dpHooks;

namespace {
std::set<std::string> emptyDrawersSaid;
}  // namespace

void dpNoteEmptyDrawer(const char* name) {
    if (emptyDrawersSaid.insert(name).second)
        std::fprintf(stderr, "scene: %s is not connected yet; the scene is drawn without it\n", name);
}

void dpForgetEmptyDrawerNotes() { emptyDrawersSaid.clear(); }

const char* dpSceneSlotName(int slot) {
    static const char* const names[DP_SLOT_COUNT] = {
        "image viewport", "boreholes", "TINs",      "2D grid",   "2D mesh",   "3D grid",
        "3D mesh",        "solids",    "cross sections", "iso-surfaces", "3D scatter sets", "2D scatter sets",
        "DXF drawing",    "map",       "grid frame", "particles", "plots",     "selection markers"};
    return slot >= 0 && slot < DP_SLOT_COUNT ? names[slot] : "";
}

namespace {

// Layer names: the object's base name and the current item's. Built in
// fixed buffers; names are cut, never overrun.
char baseLayer[256];
char itemLayer[256];

// Joins up to three parts into a 256-byte buffer, cutting what does not fit.
void join(char* out, const char* a, const char* b, const char* c) {
    std::size_t n = 0;
    for (const char* part : {a, b, c})
        for (const char* q = part; q && *q && n + 1 < sizeof baseLayer; ++q) out[n++] = *q;
    out[n] = '\0';
}

void useItemLayer() {
    if (dpHooks.setLayerName) dpHooks.setLayerName(itemLayer);
}

// The layer of a slot whose drawer names none of its own: in a DXF export
// each step after the map stays apart from the one before.
const char* defaultLayer(int slot) {
    switch (slot) {
        case DP_SLOT_GRID_FRAME: return "zuv_grid_frame";
        case DP_SLOT_PLOTS: return "zuv_plots";
        default: return nullptr;
    }
}

// One slot: false when the user stopped the pass in it.
bool drawSlot(int slot, DpScenePass& pass) {
    const DpSceneDrawer& d = dpSceneDrawers[slot];
    if (d.shown && !d.shown()) return true;
    if (const char* layer = defaultLayer(slot)) dpSetFullLayer(layer, "", "");
    if (!d.draw) {
        if (d.shown) dpNoteEmptyDrawer(dpSceneSlotName(slot));
        return true;
    }
    return d.draw(&pass);
}

// The whole pass; false when the user stopped it.
bool drawPass() {
    DpScenePass p;
    dpClearGraphicsWindow();
    for (int slot = 0; slot < DP_SLOT_SELECTION_MARKERS; ++slot)
        if (!drawSlot(slot, p)) return false;
    dpSetFullLayer("zuv_drawing_grid", "", "");
    if (drawingGrid.displayLines || drawingGrid.displayPoints) vwDrawSnapGrid();
    dpSetFullLayer("zuv_plot_axes", "", "");
    if (axPlotAxes.displayAxes) axDrawPlotAxes(0, -1);

    dpDrawLegends(p.legends.sampleRamp, p.legends.isoSurfaces, p.legends.contours, p.legends.vectors, 0, 0, 0, 0);
    dpDrawOrientationTriad(0, -1, 0);
    drawSlot(DP_SLOT_SELECTION_MARKERS, p);
    rdFlush();
    return true;
}

}  // namespace

void dpSetBaseLayer(const char* prefix, const char* name) { join(baseLayer, prefix, name, nullptr); }

void dpSetLayer(const char* suffix) {
    join(itemLayer, baseLayer, suffix, nullptr);
    useItemLayer();
}

void dpSetFullLayer(const char* prefix, const char* name, const char* suffix) {
    join(itemLayer, prefix, name, suffix);
    useItemLayer();
}

void dpDrawItem(bool shown, const char* suffix, void (*drawer)()) {
    if (!shown) return;
    dpSetLayer(suffix);
    drawer();
}

bool dpDrawCheckedItem(DpScenePass* pass, bool shown, const char* suffix, void (*drawer)(BYTE* interrupt)) {
    if (!shown) return true;
    dpSetLayer(suffix);
    drawer(&pass->interrupt);
    return !pass->interrupt;
}

const char* dpCurrentLayerName() { return itemLayer; }

void dpClearGraphicsWindow() { rdClearCanvas(); }

int dpDrawScene() {
    const bool drawn = drawPass();
    for (const DpSceneDrawer& d : dpSceneDrawers)
        if (d.afterPass) d.afterPass();
    // An export that the user stopped is cancelled, so that no half-written
    // file stays open.
    if (dpHooks.endPass) dpHooks.endPass(!drawn);
    return drawn ? 0 : 1;
}
